// The mission and challenge records as the server sends them: fields
// separated by ";", numbers as plain digits, a challenge word whose every
// character is one letter to pick up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SplitText.h"
#include "protocol/GameProtocol.h"

namespace td {

inline constexpr size_t kMissionRecordFields = protocol::kMissionFields;
inline constexpr size_t kChallengeRecordFields = protocol::kChallengeFields;

// Every field of the record, empty ones included ("a;;b" has three).
inline std::vector<std::string> SplitRecordFields(std::string_view record) {
    return SplitFields(record, protocol::kFieldSeparator);
}
// The letters of a word, one character (UTF-8 sequence) each.
std::vector<std::string> WordLetters(std::string_view word);

}  // namespace td
