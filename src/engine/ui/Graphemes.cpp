#include "engine/ui/Graphemes.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace td {

namespace {

enum class GB : uint8_t {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
    Pictographic,
};

struct Cell {
    char32_t lo, hi;
    GB prop;
};

constexpr Cell kCells[] = {
#include "engine/ui/GraphemeTable.inc"
};

GB PropertyOf(char32_t c) {
    const Cell* end = kCells + sizeof kCells / sizeof kCells[0];
    const Cell* it = std::upper_bound(kCells, end, c, [](char32_t v, const Cell& cell) { return v < cell.lo; });
    if (it == kCells) return GB::Other;
    --it;
    return c <= it->hi ? it->prop : GB::Other;
}

bool IsControlLike(GB p) { return p == GB::Control || p == GB::CR || p == GB::LF; }

// The state a left-to-right scan carries for the two rules that look past
// the pair: emoji joined by ZWJ (GB11) and flag pairs (GB12, GB13).
struct Scan {
    bool pictoThenExtends = false;  // ExtPict Extend* seen just before
    bool pictoExtendsZwj = false;   // ExtPict Extend* ZWJ seen just before
    int regionalRun = 0;            // regional indicators just before, in a row
};

// Is there a boundary between a (with the scan state up to it) and b?
bool BreakBetween(GB a, GB b, const Scan& s) {
    if (a == GB::CR && b == GB::LF) return false;                                                 // GB3
    if (IsControlLike(a) || IsControlLike(b)) return true;                                        // GB4, GB5
    if (a == GB::L && (b == GB::L || b == GB::V || b == GB::LV || b == GB::LVT)) return false;    // GB6
    if ((a == GB::LV || a == GB::V) && (b == GB::V || b == GB::T)) return false;                  // GB7
    if ((a == GB::LVT || a == GB::T) && b == GB::T) return false;                                 // GB8
    if (b == GB::Extend || b == GB::ZWJ) return false;                                            // GB9
    if (b == GB::SpacingMark) return false;                                                       // GB9a
    if (a == GB::Prepend) return false;                                                           // GB9b
    if (s.pictoExtendsZwj && b == GB::Pictographic) return false;                                 // GB11
    if (a == GB::RegionalIndicator && b == GB::RegionalIndicator) return s.regionalRun % 2 == 0;  // GB12, GB13
    return true;                                                                                  // GB999
}

void Advance(Scan& s, GB p) {
    const bool wasPicto = s.pictoThenExtends;
    s.pictoExtendsZwj = wasPicto && p == GB::ZWJ;
    s.pictoThenExtends = p == GB::Pictographic || (wasPicto && p == GB::Extend);
    s.regionalRun = p == GB::RegionalIndicator ? s.regionalRun + 1 : 0;
}

}  // namespace

bool IsExtendedPictographic(char32_t c) { return PropertyOf(c) == GB::Pictographic; }

void GraphemeStarts(const char32_t* text, size_t n, std::vector<uint8_t>& starts) {
    starts.assign(n, 0);
    if (n == 0) return;
    starts[0] = 1;
    Scan s;
    GB prev = PropertyOf(text[0]);
    Advance(s, prev);
    for (size_t i = 1; i < n; ++i) {
        GB p = PropertyOf(text[i]);
        starts[i] = BreakBetween(prev, p, s) ? 1 : 0;
        Advance(s, p);
        prev = p;
    }
}

size_t NextGraphemeEnd(const char32_t* text, size_t n, size_t i) {
    if (i >= n) return n;
    // Restart the scan at i: the rules' look-behind never reaches across
    // a boundary, and i is taken to be one.
    Scan s;
    GB prev = PropertyOf(text[i]);
    Advance(s, prev);
    size_t j = i + 1;
    for (; j < n; ++j) {
        GB p = PropertyOf(text[j]);
        if (BreakBetween(prev, p, s)) break;
        Advance(s, p);
        prev = p;
    }
    return j;
}

std::string TruncateGraphemes(std::string_view utf8, size_t maxClusters, size_t maxBytes) {
    std::u32string cps;
    DecodeUtf8(utf8, cps);
    std::string out, cluster;
    size_t clusters = 0;
    for (size_t i = 0; i < cps.size() && clusters < maxClusters;) {
        size_t e = NextGraphemeEnd(cps.data(), cps.size(), i);
        cluster.clear();
        for (size_t k = i; k < e; ++k) AppendUtf8(cluster, cps[k]);
        if (out.size() + cluster.size() > maxBytes) break;
        out += cluster;
        ++clusters;
        i = e;
    }
    return out;
}

size_t CountGraphemes(std::string_view utf8) {
    std::u32string cps;
    DecodeUtf8(utf8, cps);
    size_t clusters = 0;
    for (size_t i = 0; i < cps.size(); i = NextGraphemeEnd(cps.data(), cps.size(), i)) ++clusters;
    return clusters;
}

}  // namespace td
