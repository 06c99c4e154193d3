// Right-to-left text: the Unicode bidirectional algorithm, through FriBiDi
// (explicit embeddings and isolates, brackets and numbers included).
// Mirrored glyphs come from the shaper, which mirrors brackets in
// right-to-left runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace td {

// Levels per code point for one paragraph (even: left to right). A
// paragraphLevel of -1 takes it from the first strong character (0 when
// there is none). Returns the paragraph level used.
int ResolveBidiLevels(const char32_t* text, size_t n, int paragraphLevel, std::vector<uint8_t>& levels);

// Visual order of items with these levels: order[k] is the logical index
// shown k-th from the left (reverses runs from the highest level down).
void ReorderByLevels(const uint8_t* levels, size_t n, std::vector<uint32_t>& order);

}  // namespace td
