// Line breaking: where a line may end comes from libunibreak (the Unicode
// line breaking rules: spaces between words, between CJK characters, never
// before closing punctuation or after opening), kept to grapheme-cluster
// boundaries so no emoji sequence or letter with marks is split. '\n'
// always breaks; a word alone wider than the line is cut between clusters.
// A build without libunibreak (see scripts/build-web) keeps a short list of
// those rules instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace td {

struct LineRange {
    uint32_t start = 0, end = 0;  // code points; end excludes the '\n'
    float width = 0;              // without trailing spaces
};

bool IsWideChar(char32_t c);    // ideographs, kana, hangul, full-width forms (for width estimates)
bool IsBreakSpace(char32_t c);  // spaces a line may end at, not counted in its width

// breakBefore[i] is 1 where a line may break before text[i] (i > 0), from
// the line breaking rules and grapheme boundaries. language: a BCP 47 tag
// or nullptr (it tunes CJK punctuation).
void LineBreakOpportunities(const char32_t* text, size_t n, const char* language, std::vector<uint8_t>& breakBefore);

// advances[i]: width of code point i (0 for marks and ligature tails).
void BreakLines(const char32_t* text, const float* advances, size_t n, float maxWidth, std::vector<LineRange>& out,
                const char* language = nullptr);

}  // namespace td
