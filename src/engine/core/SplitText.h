// Every field of a separated list, empty ones included: "a;;b" has three
// fields and "" has one (empty). The game's saved lists, its records and
// the server's replies all read this way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace td {

inline std::vector<std::string> SplitFields(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(from));
            return out;
        }
        out.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace td
