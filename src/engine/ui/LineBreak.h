// Line breaking: at spaces between words, between any two CJK characters
// (but never before closing punctuation or after opening), at '\n' always,
// and inside a word only when the word alone is wider than the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace td {

struct LineRange {
    uint32_t start = 0, end = 0;  // code points; end excludes the '\n'
    float width = 0;              // without trailing spaces
};

bool IsWideChar(char32_t c);    // ideographs, kana, hangul, full-width forms
bool IsBreakSpace(char32_t c);  // spaces a line may end at
bool IsCombiningMark(char32_t c);

// advances[i]: width of code point i (0 for marks and ligature tails).
void BreakLines(const char32_t* text, const float* advances, size_t n, float maxWidth, std::vector<LineRange>& out);

}  // namespace td
