/*
 * Turns a paragraph of code points into embedding levels, and levels into left-to-right display
 * order. ResolveBidiLevels gives each code point a class, rewrites those classes in place through
 * a chain of passes and maps what is left to levels. The passes build on each other's results, so
 * their order is part of the algorithm. ReorderByLevels works on levels alone, whatever items they
 * belong to. Neither function keeps state between calls.
 */
#include "engine/ui/Bidi.h"

#include <algorithm>

#include "engine/ui/LineBreak.h"

namespace td {

// The first match wins, so the tests run from specific to general. Arabic digits, the comma 0x060C
// and 0xFEFF lie inside ranges that are tested later as AL; moving a range test up would change
// their class.
BidiClass GetBidiClass(char32_t c) {
    if (c >= '0' && c <= '9') return BidiClass::EN;
    if (c == '+' || c == '-') return BidiClass::ES;
    if (c == '#' || c == '$' || c == '%' || (c >= 0xA2 && c <= 0xA5) || c == 0xB0 || c == 0x20AC) return BidiClass::ET;
    if (c == ',' || c == '.' || c == '/' || c == ':' || c == 0xA0 || c == 0x060C) return BidiClass::CS;
    if (c == '\n' || c == 0x2029) return BidiClass::B;
    if (c == '\t') return BidiClass::S;
    if (c == ' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A)) return BidiClass::WS;
    if (c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF) return BidiClass::BN;
    if (c == 0x200F) return BidiClass::R;
    if (c == 0x200E) return BidiClass::L;
    if (c >= 0x0660 && c <= 0x0669) return BidiClass::AN;  // Arabic-Indic digits
    if (c >= 0x06F0 && c <= 0x06F9) return BidiClass::EN;  // extended Arabic-Indic
    if (c == 0x066B || c == 0x066C) return BidiClass::AN;
    // Comes before the script ranges, or a Hebrew or Arabic mark would count as a letter of its
    // own.
    if (IsCombiningMark(c)) return BidiClass::NSM;
    if (c >= 0x0590 && c <= 0x05FF) return BidiClass::R;  // Hebrew
    if ((c >= 0x0600 && c <= 0x07BF) || (c >= 0x0860 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF))
        return BidiClass::AL;
    if (c >= 0x07C0 && c <= 0x085F) return BidiClass::R;
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return BidiClass::L;
        return BidiClass::ON;
    }
    // General punctuation and symbols are neutral; everything else (Latin,
    // Cyrillic, CJK, hangul...) is a left-to-right letter.
    if ((c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x2190 && c <= 0x2BFF) ||
        (c >= 0xA1 && c <= 0xBF && c != 0xAA && c != 0xB5 && c != 0xBA) || c == 0xD7 || c == 0xF7)
        return BidiClass::ON;
    return BidiClass::L;
}

namespace {
bool IsStrongR(BidiClass c) { return c == BidiClass::R || c == BidiClass::AL; }
bool IsNeutral(BidiClass c) {
    return c == BidiClass::ON || c == BidiClass::WS || c == BidiClass::S || c == BidiClass::B || c == BidiClass::BN;
}
}  // namespace

int ResolveBidiLevels(const char32_t* text, size_t n, int paragraphLevel, std::vector<uint8_t>& levels) {
    levels.assign(n, 0);
    std::vector<BidiClass> t(n);
    for (size_t i = 0; i < n; ++i) t[i] = GetBidiClass(text[i]);
    int para = paragraphLevel;
    // Digits and punctuation do not decide: "12" followed by a Hebrew letter gives level 1.
    if (para < 0) {
        para = 0;
        for (size_t i = 0; i < n; ++i) {
            if (t[i] == BidiClass::L) break;
            if (IsStrongR(t[i])) {
                para = 1;
                break;
            }
        }
    }
    // Stands for the text beyond both ends. As there are no nested levels here, it is also the
    // direction that undecided neutrals fall back to.
    const BidiClass sos = (para & 1) ? BidiClass::R : BidiClass::L;

    // W1: marks take the class of what they sit on.
    for (size_t i = 0; i < n; ++i)
        if (t[i] == BidiClass::NSM) t[i] = i == 0 ? sos : (t[i - 1] == BidiClass::BN ? sos : t[i - 1]);
    // W2: numbers after Arabic letters are Arabic numbers; W3: AL is R.
    BidiClass lastStrong = sos;
    // AL must still differ from R here, so its rewrite to R waits for the next loop. A 5 after an
    // Arabic letter becomes AN; after a Hebrew letter it stays EN.
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == BidiClass::L || t[i] == BidiClass::R || t[i] == BidiClass::AL) lastStrong = t[i];
        if (t[i] == BidiClass::EN && lastStrong == BidiClass::AL) t[i] = BidiClass::AN;
    }
    for (auto& c : t)
        if (c == BidiClass::AL) c = BidiClass::R;
    // W4: one separator between two numbers of a kind joins them.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (t[i] == BidiClass::ES && t[i - 1] == BidiClass::EN && t[i + 1] == BidiClass::EN) t[i] = BidiClass::EN;
        // In "1,2" the comma becomes EN. In "1,,2" each comma has another comma beside it, so both
        // stay CS.
        if (t[i] == BidiClass::CS && t[i - 1] == t[i + 1] && (t[i - 1] == BidiClass::EN || t[i - 1] == BidiClass::AN))
            t[i] = t[i - 1];
    }
    // W5: terminators next to European numbers become numbers.
    for (size_t i = 0; i < n; ++i) {
        if (t[i] != BidiClass::ET) continue;
        size_t j = i;
        while (j < n && t[j] == BidiClass::ET) ++j;
        // A number on one side is enough for the whole run: in "$$5" both signs become EN, while
        // in "$ 5" the sign turns neutral.
        bool en = (i > 0 && t[i - 1] == BidiClass::EN) || (j < n && t[j] == BidiClass::EN);
        for (size_t k = i; k < j; ++k) t[k] = en ? BidiClass::EN : BidiClass::ON;
        // The loop's own increment then lands on j, the first class after the run.
        i = j - 1;
    }
    // W6: other separators and terminators are neutral.
    for (auto& c : t)
        if (c == BidiClass::ES || c == BidiClass::ET || c == BidiClass::CS) c = BidiClass::ON;
    // W7: European numbers after a left-to-right letter are left to right.
    lastStrong = sos;
    // An EN that survives this pass follows R, which lets dirOf count it as right to left. Digits
    // that open a left-to-right paragraph become L through sos.
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == BidiClass::L || t[i] == BidiClass::R) lastStrong = t[i];
        if (t[i] == BidiClass::EN && lastStrong == BidiClass::L) t[i] = BidiClass::L;
    }
    // N1/N2: neutrals between two of the same direction take it (numbers
    // count as right to left); others take the paragraph's.
    auto dirOf = [](BidiClass c) {
        return (c == BidiClass::R || c == BidiClass::EN || c == BidiClass::AN) ? BidiClass::R : BidiClass::L;
    };
    for (size_t i = 0; i < n; ++i) {
        if (!IsNeutral(t[i])) continue;
        size_t j = i;
        while (j < n && IsNeutral(t[j])) ++j;
        BidiClass before = i == 0 ? sos : dirOf(t[i - 1]);
        BidiClass after = j == n ? sos : dirOf(t[j]);
        // In a left-to-right paragraph, a space between a Hebrew letter and a digit becomes R,
        // since both sides count as R. Between a Latin and a Hebrew letter it becomes L from sos.
        BidiClass fill = before == after ? before : sos;
        for (size_t k = i; k < j; ++k) t[k] = fill;
        i = j - 1;
    }
    // I1/I2.
    for (size_t i = 0; i < n; ++i) {
        // At paragraph level 0, L stays at 0, R goes to 1 and numbers go to 2. At level 1, R stays
        // and L and numbers go to 2. Numbers so end on an even level and keep their digits left to
        // right inside right-to-left text.
        int lv = para;
        if ((para & 1) == 0) {
            if (t[i] == BidiClass::R) lv += 1;
            else if (t[i] == BidiClass::AN || t[i] == BidiClass::EN) lv += 2;
        } else if (t[i] == BidiClass::L || t[i] == BidiClass::EN || t[i] == BidiClass::AN) {
            lv += 1;
        }
        levels[i] = static_cast<uint8_t>(lv);
    }
    // L1: trailing white space goes back to the paragraph level.
    for (size_t i = n; i > 0 && (GetBidiClass(text[i - 1]) == BidiClass::WS || GetBidiClass(text[i - 1]) == BidiClass::S);
         --i)
        levels[i - 1] = static_cast<uint8_t>(para);
    return para;
}

// For levels 0 1 2 2, the pass for level 2 gives the order 0 1 3 2 and the pass for level 1 gives
// 0 2 3 1. The level 2 pair is reversed twice and reads left to right again.
void ReorderByLevels(const uint8_t* levels, size_t n, std::vector<uint32_t>& order) {
    order.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    if (n == 0) return;
    // 255 means that no odd level was found, so it cannot serve as a level itself.
    uint8_t hi = 0, loOdd = 255;
    for (size_t i = 0; i < n; ++i) {
        hi = std::max(hi, levels[i]);
        if (levels[i] & 1) loOdd = std::min(loOdd, levels[i]);
    }
    if (loOdd == 255) return;  // all left to right
    for (int lv = hi; lv >= loOdd; --lv) {
        size_t i = 0;
        while (i < n) {
            // Positions have moved in earlier passes, so the level is looked up through order.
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
