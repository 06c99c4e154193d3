// Text from outside (a command-line value, a script line) as it may go into
// a message on the terminal: control bytes, DEL and bytes that are not part
// of well-formed UTF-8 become \xNN, and a backslash becomes \\, so a message
// can never move the cursor, change colours or hide part of itself.
#pragma once

#include <string>
#include <string_view>

namespace td {

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
inline size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xbf;
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;  // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xbf) return 0;
    return n;
}

inline std::string Printable(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f) {
            if (c == '\\') out += '\\';
            out += char(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const size_t n = Utf8SequenceLength(s, i)) {
                // C1 controls (U+0080..U+009F) are terminal commands too.
                if (!(c == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0)) {
                    out.append(s.substr(i, n));
                    i += n;
                    continue;
                }
            }
        }
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
        ++i;
    }
    return out;
}

}  // namespace td
