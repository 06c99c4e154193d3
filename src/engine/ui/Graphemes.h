// Grapheme clusters: what a reader takes for one character (a letter with
// its marks, a Hangul syllable from its jamo, an emoji sequence with its
// skin tone, joiners and flags). Names are cut, wrapped and given a font
// one cluster at a time, never between the pieces of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace td {

// starts[i] is 1 where a cluster begins at text[i] (starts[0] is 1 for any
// non-empty text); sized n.
void GraphemeStarts(const char32_t* text, size_t n, std::vector<uint8_t>& starts);

// Index just past the cluster that begins at i (n at the end).
size_t NextGraphemeEnd(const char32_t* text, size_t n, size_t i);

// The first maxClusters clusters of a UTF-8 text, and no more than maxBytes
// bytes of them, cut only between clusters. Bytes that are not UTF-8 are
// taken as U+FFFD.
std::string TruncateGraphemes(std::string_view utf8, size_t maxClusters, size_t maxBytes);

// How many clusters a UTF-8 text has (bytes that are not UTF-8 count as
// U+FFFD).
size_t CountGraphemes(std::string_view utf8);

// Whether a code point is an emoji picture by default (Extended_Pictographic).
bool IsExtendedPictographic(char32_t c);

}  // namespace td
