// Decoding of application/x-www-form-urlencoded bodies, the only request
// format the game sends. Strict: a malformed body is refused as a whole
// rather than half-read.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace td::server {

using FormFields = std::map<std::string, std::string>;

// Up to maxFields fields; a field named twice keeps its first value (a second
// copy cannot override what the first one said). Returns nothing for bad
// percent escapes, too many fields or an empty field name.
std::optional<FormFields> ParseForm(std::string_view body, size_t maxFields = 32);

// The encoder the tests and tools use; letters, digits and -._~ stay as they are.
std::string EncodeFormValue(std::string_view value);
std::string EncodeForm(const FormFields& fields);

}  // namespace td::server
