// UTF-8 to code points, keeping where each code point started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace td {

// Appends the code points of s to out (bad bytes become U+FFFD) and, when
// offsets is given, the byte offset each one started at.
inline void DecodeUtf8(std::string_view s, std::u32string& out, std::vector<uint32_t>* offsets = nullptr) {
    size_t i = 0, n = s.size();
    while (i < n) {
        // Stored in 32 bits, so the offsets hold for text shorter than 4 GiB.
        uint32_t start = static_cast<uint32_t>(i);
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            len = 0;  // stray continuation byte
        }
        if (len > 1) {
            // A sequence cut short by the end of s fails here, before its missing bytes would be
            // read.
            bool ok = i + len <= n;
            for (int k = 1; ok && k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (cc & 0x3F);
            }
            // A bad sequence gives up its lead byte alone, so the bytes after it are looked at
            // afresh. E2 82 41 yields U+FFFD at offset 0, U+FFFD at offset 1 for the stray 82, and
            // then 'A' at offset 2.
            if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                len = 1;
            }
        }
        // A stray byte still has to move i on by one, or the loop would not end.
        if (len == 0) {
            cp = 0xFFFD;
            len = 1;
        }
        out.push_back(cp);
        if (offsets) offsets->push_back(start);
        i += len;
    }
}

// Writes one to four bytes by the size of cp: the lead byte carries the length and the top bits,
// and the bytes after it six bits apiece. U+20AC takes the three-byte branch and becomes E2 82 AC,
// which DecodeUtf8 turns back into U+20AC.
inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace td
