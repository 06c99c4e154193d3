// The real text engine: FreeType for glyphs, HarfBuzz for shaping.
//
// Per text: each grapheme cluster gets a face (the font's own faces first,
// so the game's texts keep their two fonts per language; then the face
// made for the cluster's script; then emoji and symbols; whichever has
// every character of it), a script and a bidi level; runs of equal face,
// script and level are shaped with HarfBuzz (Arabic joins and goes right to
// left, marks stack, emoji sequences become one picture), lines break on
// the shaped widths, and each line's runs are put in visual order. Glyphs
// are rasterized once per face and pixel size into shared atlases: one of
// coverage, one of colour for emoji (their bitmaps scaled to the size).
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
    // Fonts that arrive later (fetched in the browser) make older layouts stale.
    unsigned generation() const override { return FontLibrary::generation(); }

    GlyphAtlas& atlas() { return atlas_; }
    const GlyphAtlas& atlas() const { return atlas_; }
    const GlyphAtlas& colourAtlas() const { return colourAtlas_; }

    // What the last layout shaped, in visual order line by line (for tests
    // and tools): glyph id, the code point index it came from, its face
    // (position in the font's own faces; past them, a fallback face) and
    // line.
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
        bool colour = false;
    };

    Face* LoadFace(const std::string& path, int index);
    void Chain(Font font);  // fills chain_ for a font
    void SetSize(Face& f, int px);
    const CachedGlyph* Rasterize(Face& f, uint32_t glyph, int px);
    bool RasterizeColour(Face& f, uint32_t glyph, int px, CachedGlyph& out);
    // Slot in chain_ of a face, added after the font's own ones if new.
    int Slot(Face* f, int px);
    // The face slot for the cluster [s, e) of text_, or -1 when none has it.
    int ChooseFace(size_t s, size_t e, FontRole role, int px);

    void* library_ = nullptr;  // FT_Library
    GlyphAtlas atlas_, colourAtlas_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<std::string, Face*> faceByKey_;
    std::unordered_map<uint64_t, CachedGlyph> glyphs_;
    std::unordered_map<uint64_t, std::vector<Face*>> fallbacks_;  // by script and role
    unsigned fontGeneration_ = 0;                                 // FontLibrary's, when fallbacks_ was filled
    void* buffer_ = nullptr;                                      // hb_buffer_t

    // Scratch, kept between layouts so steady use allocates nothing.
    std::vector<Face*> chain_;
    size_t ownFaces_ = 0;  // chain_'s first faces: the font's own
    size_t lineSlot_ = 0;  // the face of chain_ giving the lines' height
    std::vector<uint8_t> clusterStarts_;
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
