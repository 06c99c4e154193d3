// The colour tags of interface texts: "<color=green>…</color>", with names
// or "#rrggbb" / "#rrggbbaa" values, nestable. A closing tag with nothing
// open, or anything else that looks like a tag but is not one, stays in the
// text as written; a tag left open colours to the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace td {

struct ColorSpan {
    uint32_t start = 0, end = 0;  // byte offsets into the plain text
    Color color{};
};

struct RichText {
    std::string plain;
    std::vector<ColorSpan> spans;  // in order, not overlapping
    void Clear() {
        plain.clear();
        spans.clear();
    }
    // The tag colour at a byte of the plain text, or nullptr outside tags.
    const Color* ColorAt(uint32_t byte) const;
};

// Reuses out's buffers.
void ParseRichText(std::string_view src, RichText& out);
// "red", "lime", "#ff8800", "#ff880080", "#f80"; false when unknown.
bool ParseColorValue(std::string_view value, Color& out);

}  // namespace td
