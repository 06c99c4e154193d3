// Right-to-left text: the implicit part of the Unicode bidirectional
// algorithm, enough for Arabic sentences with numbers and Latin words in
// them (no explicit embedding controls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace td {

enum class BidiClass : uint8_t { L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON };

BidiClass GetBidiClass(char32_t c);

// Levels per code point for one paragraph (even: left to right). A
// paragraphLevel of -1 takes it from the first strong character (0 when
// there is none). Returns the paragraph level used.
int ResolveBidiLevels(const char32_t* text, size_t n, int paragraphLevel, std::vector<uint8_t>& levels);

// Visual order of items with these levels: order[k] is the logical index
// shown k-th from the left (reverses runs from the highest level down).
void ReorderByLevels(const uint8_t* levels, size_t n, std::vector<uint32_t>& order);

}  // namespace td
