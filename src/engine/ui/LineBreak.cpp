#include "engine/ui/LineBreak.h"

namespace td {

bool IsWideChar(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||    // hangul jamo
           (c >= 0x2E80 && c <= 0x303E) ||    // CJK radicals, punctuation
           (c >= 0x3041 && c <= 0x33FF) ||    // kana, CJK symbols
           (c >= 0x3400 && c <= 0x4DBF) ||    // ideographs ext A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // ideographs
           (c >= 0xA960 && c <= 0xA97F) ||    // hangul jamo ext A
           (c >= 0xAC00 && c <= 0xD7AF) ||    // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFF01 && c <= 0xFF60) ||    // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsBreakSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x200B; }

bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || (c >= 0x06E7 && c <= 0x06ED) ||
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

namespace {

// Kinsoku, the short list: no line starts with these...
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
        case 0x300D: case 0x300F: case 0x3011: case 0xFF09: case 0x3009: case 0x300B: case 0x30FC: case 0x3005:
        case 0x3063: case 0x30C3: case 0x3083: case 0x3085: case 0x3087: case 0x30E3: case 0x30E5: case 0x30E7:
        case '!': case '?': case ',': case '.': case ')': case ':': case ';':
            return true;
        default:
            return IsCombiningMark(c);
    }
}
// ...and none ends with these.
bool NoBreakAfter(char32_t c) {
    switch (c) {
        case 0x300C: case 0x300E: case 0x3010: case 0xFF08: case 0x3008: case 0x300A: case '(':
            return true;
        default:
            return false;
    }
}

// May a line break between text[i-1] and text[i]?
bool CanBreakBefore(const char32_t* t, size_t i) {
    char32_t a = t[i - 1], b = t[i];
    if (IsBreakSpace(b) || NoBreakBefore(b) || NoBreakAfter(a)) return false;
    if (IsBreakSpace(a)) return true;
    return IsWideChar(a) || IsWideChar(b);
}

}  // namespace

void BreakLines(const char32_t* t, const float* adv, size_t n, float maxWidth, std::vector<LineRange>& out) {
    out.clear();
    size_t lineStart = 0;
    while (true) {
        // One paragraph at a time.
        size_t paraEnd = lineStart;
        while (paraEnd < n && t[paraEnd] != '\n') ++paraEnd;
        size_t s = lineStart;
        do {
            float w = 0, wAtBreak = 0;
            size_t lastBreak = 0;  // 0: none yet (a break at s is no break)
            size_t i = s;
            for (; i < paraEnd; ++i) {
                if (i > s && CanBreakBefore(t, i)) {
                    lastBreak = i;
                    wAtBreak = w;
                }
                float nw = w + adv[i];
                if (maxWidth > 0 && nw > maxWidth + 0.01f && !IsBreakSpace(t[i]) && i > s) {
                    if (lastBreak > s) {
                        i = lastBreak;
                        w = wAtBreak;
                    } else {
                        // One word wider than the line: cut it here, but keep
                        // marks with their base.
                        while (i > s + 1 && IsCombiningMark(t[i])) --i;
                        w = 0;
                        for (size_t k = s; k < i; ++k) w += adv[k];
                    }
                    break;
                }
                w = nw;
            }
            size_t e = i;
            // Trailing spaces belong to the line but not to its width.
            size_t vis = e;
            while (vis > s && IsBreakSpace(t[vis - 1])) {
                --vis;
                w -= adv[vis];
            }
            out.push_back({static_cast<uint32_t>(s), static_cast<uint32_t>(e), w < 0 ? 0 : w});
            s = e;
            while (s < paraEnd && IsBreakSpace(t[s])) ++s;  // spaces after a wrap vanish
        } while (s < paraEnd);
        if (paraEnd >= n) break;
        lineStart = paraEnd + 1;
        if (lineStart == n) {
            out.push_back({static_cast<uint32_t>(n), static_cast<uint32_t>(n), 0});  // text ends with '\n'
            break;
        }
    }
}

}  // namespace td
