// The real text engine: FreeType for glyphs, HarfBuzz for shaping.
//
// Per text: code points get a face from the font's chain (the first that
// has them), a script and a bidi level; runs of equal face, script and
// level are shaped with HarfBuzz (Arabic joins and goes right to left,
// marks stack), lines break on the shaped widths, and each line's runs are
// put in visual order. Glyphs are rasterized once per face and pixel size
// into a shared single-channel atlas.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/TextEngine.h"

namespace td {

class FreeTypeTextEngine : public TextEngine {
public:
    explicit FreeTypeTextEngine(int atlasWidth = 1024, int atlasInitialHeight = 256, int atlasMaxHeight = 1024);
    ~FreeTypeTextEngine() override;
    FreeTypeTextEngine(const FreeTypeTextEngine&) = delete;
    FreeTypeTextEngine& operator=(const FreeTypeTextEngine&) = delete;

    bool ok() const { return library_ != nullptr; }
    void Layout(const TextLayoutRequest& req, TextLayout& out) override;

    GlyphAtlas& atlas() { return atlas_; }
    const GlyphAtlas& atlas() const { return atlas_; }

    // What the last layout shaped, in visual order line by line (for tests
    // and tools): glyph id, the code point index it came from, its face
    // (position in the font's chain) and line.
    struct ShapedGlyph {
        uint32_t glyph;
        uint32_t index;
        int face;
        int line;
    };
    const std::vector<ShapedGlyph>& lastShaped() const { return shaped_; }
    // The glyph a code point has on its own in the font's first face that
    // has it (0 when none does).
    uint32_t NominalGlyph(Font font, char32_t c);

private:
    struct Face;
    struct Run {
        uint32_t start, end;
        int face;  // slot in chain_
        uint32_t script;
        uint8_t level;
        uint32_t glyphStart, glyphEnd;
    };
    struct Glyph {
        uint32_t id, cluster;
        float advance, dx, dy;
        int face;
    };
    struct CachedGlyph {
        GlyphAtlas::Entry entry;
        int left = 0, top = 0;
        bool blank = true;
    };

    Face* LoadFace(const std::string& path, int index);
    void Chain(Font font);  // fills chain_ for a font
    void SetSize(Face& f, int px);
    const CachedGlyph* Rasterize(Face& f, uint32_t glyph, int px);

    void* library_ = nullptr;  // FT_Library
    GlyphAtlas atlas_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<std::string, Face*> faceByKey_;
    std::unordered_map<uint64_t, CachedGlyph> glyphs_;
    void* buffer_ = nullptr;  // hb_buffer_t

    // Scratch, kept between layouts so steady use allocates nothing.
    std::vector<Face*> chain_;
    std::u32string text_;
    std::vector<uint32_t> offsets_;
    std::vector<uint8_t> levels_, paraLevels_, paraScratch_;
    std::vector<int> faceOf_;
    std::vector<uint32_t> scriptOf_;
    std::vector<Run> runs_;
    std::vector<Glyph> glyphBuf_;
    std::vector<float> advances_;
    std::vector<LineRange> lines_;
    std::vector<uint8_t> segLevels_;
    std::vector<uint32_t> segOrder_;
    struct Segment {
        uint32_t run, start, end;
    };
    std::vector<Segment> segments_;
    std::vector<ShapedGlyph> shaped_;
};

}  // namespace td
