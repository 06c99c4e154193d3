#include "engine/ui/LineBreak.h"

#if TD_HAVE_UNIBREAK
#include <linebreak.h>

#include <mutex>
#endif

#include "engine/ui/Graphemes.h"

namespace td {

bool IsWideChar(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // hangul jamo
           (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, punctuation
           (c >= 0x3041 && c <= 0x33FF) ||  // kana, CJK symbols
           (c >= 0x3400 && c <= 0x4DBF) ||  // ideographs ext A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // ideographs
           (c >= 0xA960 && c <= 0xA97F) ||  // hangul jamo ext A
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF01 && c <= 0xFF60) ||  // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsBreakSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x200B; }

#if TD_HAVE_UNIBREAK

void LineBreakOpportunities(const char32_t* t, size_t n, const char* language, std::vector<uint8_t>& out) {
    static std::once_flag once;
    std::call_once(once, [] { init_linebreak(); });
    thread_local std::vector<char> brks;
    thread_local std::vector<uint8_t> starts;
    out.assign(n, 0);
    if (n == 0) return;
    brks.resize(n);
    // Debian's libunibreak knows the regional indicators (flag letters) but
    // has no rules for them and aborts on one. A flag breaks like an
    // ideograph on either side, and its two letters stay together as one
    // grapheme cluster below, so the library sees an ideograph instead.
    thread_local std::vector<utf32_t> copy;
    copy.assign(t, t + n);
    for (utf32_t& c : copy)
        if (c >= 0x1F1E6 && c <= 0x1F1FF) c = 0x2E80;
    set_linebreaks_utf32(copy.data(), n, language, brks.data());
    GraphemeStarts(t, n, starts);
    // brks[i] tells about the place after t[i].
    for (size_t i = 1; i < n; ++i)
        out[i] = starts[i] && (brks[i - 1] == LINEBREAK_ALLOWBREAK || brks[i - 1] == LINEBREAK_MUSTBREAK) ? 1 : 0;
}

#else

namespace {

// Where libunibreak is not built (the browser, until its source package is
// at hand), the short list of the rules the game's own texts need: no line
// starts with closing punctuation or a small kana, none ends with opening
// punctuation, breaks after spaces and beside CJK characters.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1A:
        case 0xFF1B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0xFF09:
        case 0x3009:
        case 0x300B:
        case 0x30FC:
        case 0x3005:
        case 0x3063:
        case 0x30C3:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case '!':
        case '?':
        case ',':
        case '.':
        case ')':
        case ':':
        case ';':
        case '%':
            return true;
        default:
            return false;
    }
}
bool NoBreakAfter(char32_t c) {
    switch (c) {
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0xFF08:
        case 0x3008:
        case 0x300A:
        case '(':
            return true;
        default:
            return false;
    }
}

}  // namespace

void LineBreakOpportunities(const char32_t* t, size_t n, const char*, std::vector<uint8_t>& out) {
    thread_local std::vector<uint8_t> starts;
    out.assign(n, 0);
    GraphemeStarts(t, n, starts);
    size_t prev = 0;  // start of the cluster before i
    for (size_t i = 1; i < n; ++i) {
        if (!starts[i]) continue;
        const char32_t a = t[prev], b = t[i];
        prev = i;
        if (IsBreakSpace(b) || NoBreakBefore(b) || NoBreakAfter(a)) continue;
        out[i] = IsBreakSpace(a) || a == '\n' || IsWideChar(a) || IsWideChar(b);
    }
}

#endif

void BreakLines(const char32_t* t, const float* adv, size_t n, float maxWidth, std::vector<LineRange>& out,
                const char* language) {
    out.clear();
    thread_local std::vector<uint8_t> canBreak, starts;
    LineBreakOpportunities(t, n, language, canBreak);
    GraphemeStarts(t, n, starts);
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
                if (i > s && canBreak[i] && !IsBreakSpace(t[i])) {
                    lastBreak = i;
                    wAtBreak = w;
                }
                float nw = w + adv[i];
                if (maxWidth > 0 && nw > maxWidth + 0.01f && !IsBreakSpace(t[i]) && i > s) {
                    if (lastBreak > s) {
                        i = lastBreak;
                        w = wAtBreak;
                    } else {
                        // One word wider than the line: cut it here, but
                        // between whole clusters.
                        while (i > s && !starts[i]) --i;
                        if (i == s) i = NextGraphemeEnd(t, paraEnd, s);  // one cluster wider than the line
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
