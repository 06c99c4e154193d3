// Text layout as labels need it: shaped, wrapped lines of positioned glyph
// quads, plus the block's size for measuring.
//
// The desktop and browser builds install the FreeType/HarfBuzz engine; the
// headless build measures with a crude estimate and draws nothing, which is
// all that tests of layout logic need.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UIDrawList.h"

namespace td {

struct TextLayoutRequest {
    std::string_view text;  // plain UTF-8, '\n' breaks lines
    Font font{};
    float pixelSize = 28;
    float maxWidth = 0;  // pixels; <= 0: no wrapping
    float lineSpacing = 1;
    float align = 0;  // lines within the block: 0 left, 0.5 centre, 1 right
};

// One glyph: pixels from the block's top-left, y down; texels in its texture
// (texels, not uvs, so an atlas page may grow without invalidating layouts).
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int tx = 0, ty = 0, tw = 0, th = 0;
    const UITexture* texture = nullptr;
    uint32_t source = 0;  // byte offset in the text of the character it shows
    int line = 0;
    bool colour = false;  // an RGBA picture (emoji), drawn in its own colours
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<float> lineWidths;
    float width = 0, height = 0;  // block, pixels
    float lineHeight = 0, ascent = 0;
    int lineCount = 0;
    int missingGlyphs = 0;  // characters no font of the chain could show
    int glyphCount = 0;     // shaped glyphs, drawn or blank
    void Clear() {
        quads.clear();
        lineWidths.clear();
        width = height = lineHeight = ascent = 0;
        lineCount = missingGlyphs = glyphCount = 0;
    }
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    // Reuses out's buffers.
    virtual void Layout(const TextLayoutRequest& req, TextLayout& out) = 0;
    // Bumped whenever earlier layouts may be stale (fonts reloaded).
    virtual unsigned generation() const { return 0; }
};

// Widths from character classes, for headless runs: Latin about half an em,
// CJK a full em, marks nothing. Wraps like the real engine; draws nothing.
class EstimatingTextEngine : public TextEngine {
public:
    void Layout(const TextLayoutRequest& req, TextLayout& out) override;
};

// The engine labels use; nullptr puts the estimating one back.
TextEngine& GetTextEngine();
void SetTextEngine(TextEngine* engine);

}  // namespace td
