/*
 * Turns logical text order into display order in two separate steps. ResolveBidiLevels asks
 * FriBiDi for one embedding level per character; ReorderByLevels turns levels into a permutation
 * and looks at levels alone, so its items need not be characters.
 */
#include "engine/ui/Bidi.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace td {

int ResolveBidiLevels(const char32_t* text, size_t n, int paragraphLevel, std::vector<uint8_t>& levels) {
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    FriBidiParType base = paragraphLevel < 0     ? FRIBIDI_PAR_ON
                          : (paragraphLevel & 1) ? FRIBIDI_PAR_RTL
                                                 : FRIBIDI_PAR_LTR;
    levels.assign(n, 0);
    if (n == 0) return paragraphLevel < 0 ? 0 : (paragraphLevel & 1);
    thread_local std::vector<FriBidiCharType> types;
    thread_local std::vector<FriBidiBracketType> brackets;
    thread_local std::vector<FriBidiLevel> lv;
    types.resize(n);
    brackets.resize(n);
    lv.resize(n);
    const auto* s = reinterpret_cast<const FriBidiChar*>(text);
    const auto len = static_cast<FriBidiStrIndex>(n);
    fribidi_get_bidi_types(s, len, types.data());
    fribidi_get_bracket_types(s, len, types.data(), brackets.data());
    // base is passed in and out: FRIBIDI_PAR_ON lets the text decide, and the direction found is
    // read back from base afterwards. The result is the highest level plus one, so plain
    // left-to-right text gives 1 and 0 means failure.
    FriBidiLevel max = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, lv.data());
    const int para = FRIBIDI_IS_RTL(base) ? 1 : 0;
    if (max == 0) {
        TD_LOG_WARN("text", "bidi levels failed for a text of %zu characters; shown left to right", n);
        std::fill(levels.begin(), levels.end(), static_cast<uint8_t>(para));
        return para;
    }
    for (size_t i = 0; i < n; ++i) levels[i] = static_cast<uint8_t>(lv[i]);
    return para;
}

void ReorderByLevels(const uint8_t* levels, size_t n, std::vector<uint32_t>& order) {
    order.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    if (n == 0) return;
    uint8_t hi = 0, loOdd = 255;
    for (size_t i = 0; i < n; ++i) {
        hi = std::max(hi, levels[i]);
        if (levels[i] & 1) loOdd = std::min(loOdd, levels[i]);
    }
    if (loOdd == 255) return;  // all left to right
    // Levels 0 1 1 2 2 start as order 0 1 2 3 4; level 2 makes it 0 1 2 4 3, then level 1 makes it
    // 0 3 4 2 1, where the inner run reads forward again. Runs are looked up through order, since
    // earlier reversals have moved the items.
    for (int lv = hi; lv >= loOdd; --lv) {
        size_t i = 0;
        while (i < n) {
            if (levels[order[i]] >= lv) {
                size_t j = i;
                while (j < n && levels[order[j]] >= lv) ++j;
                std::reverse(order.begin() + i, order.begin() + j);
                i = j;
            } else {
                ++i;
            }
        }
    }
}

}  // namespace td
