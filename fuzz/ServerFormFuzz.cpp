// The server's request bodies: form decoding and the field cleaners every
// board, mission and challenge handler runs. A body decodes whole or not at
// all, what decodes survives an encode and decode unchanged, and the
// cleaners keep their promises whatever they are given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Form.h"
#include "Sanitize.h"

using namespace td::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (auto fields = ParseForm(body)) {
        if (fields->size() > 32) __builtin_trap();
        const auto again = ParseForm(EncodeForm(*fields));
        if (!again || *again != *fields) __builtin_trap();
        for (const auto& [name, value] : *fields) {
            const std::string clean = CleanName(value);
            if (clean.find(';') != std::string::npos || clean.find('\n') != std::string::npos) __builtin_trap();
            if (const auto n = ParseCount(value, 1000000); n && (*n < 0 || *n > 1000000)) __builtin_trap();
            (void)ParseCountry(value);
            (void)IsValidDeviceId(value);
            (void)CleanAvatar(value, AvatarPolicy{});
            (void)name;
        }
    }
    (void)CleanName(body);
    (void)CleanAvatar(body, AvatarPolicy{});
    return 0;
}
