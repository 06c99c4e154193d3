/*
 * Turns a string into positioned glyph quads that point into two texture atlases. Layout drives
 * the rest: it decodes the text, finds levels, scripts and faces, cuts runs, shapes them, breaks
 * lines and places the glyphs, which Rasterize draws on first use. Opened faces and drawn glyphs
 * are kept between calls, while chain_ and the scratch vectors belong to the current call, so two
 * calls on one engine must not overlap. Faces are shared by fonts and sizes, so a face has to be
 * set to the right size before it is shaped with or drawn from.
 */
#include "engine/ui/text/FreeTypeTextEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Bidi.h"
#include "engine/ui/Graphemes.h"
#include "engine/ui/Utf8.h"

namespace td {

// An opened font face as both libraries see it. The HarfBuzz font is built on the same FT_Face, so
// the two must change size together, which is the work of SetSize.
struct FreeTypeTextEngine::Face {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    // The size the face is set to at the moment, in pixels; SetSize skips its work when this
    // already matches.
    int px = 0;
    int id = 0;  // position in faces_
    // Only bitmaps at fixed sizes (the colour emoji): HarfBuzz scales the
    // metrics, and glyph pictures are scaled to the size asked for.
    bool bitmapOnly = false;
};

namespace {

FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }

// Characters that are not given a face of their own and are not counted as missing, since they
// have nothing to show.
bool IsControlOrSpace(char32_t c) { return c < 0x20 || IsBreakSpace(c) || c == 0xA0 || c == 0x200B || c == 0xFEFF; }

// Characters a face need not map for a cluster to be its: joiners and
// variation selectors, which shaping consumes.
bool IsShapedAway(char32_t c) {
    return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Does the cluster ask for the emoji picture? An emoji-style variation
// selector, a flag's letters, a skin tone, a joined sequence, or a
// pictograph from the blocks whose default look is the picture.
bool WantsEmoji(const char32_t* t, size_t s, size_t e) {
    bool joined = false, picto = false;
    for (size_t i = s; i < e; ++i) {
        char32_t c = t[i];
        // The first deciding character wins, so a text selector met before any emoji sign ends the
        // search.
        if (c == 0xFE0E) return false;  // text style asked for
        if (c == 0xFE0F || c == 0x20E3 || (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0x1F3FB && c <= 0x1F3FF)) return true;
        if (c == 0x200D) joined = true;
        if (IsExtendedPictographic(c)) picto = true;
    }
    // U+2764 (a heart) alone lies below 0x1F000 and stays text, but followed by U+FE0F it has
    // returned true above. U+1F600 alone passes by its own value.
    return picto && (joined || t[s] >= 0x1F000);
}

bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

}  // namespace

// The colour atlas holds four bytes a pixel, so its sizes are capped: the default 1024, 256 and
// 1024 become 512, 128 and 512. If FreeType does not start, library_ stays null and Layout returns
// empty results.
FreeTypeTextEngine::FreeTypeTextEngine(int w, int h0, int hMax)
    : atlas_(w, h0, hMax, 1), colourAtlas_(std::min(w, 512), std::min(h0, 128), std::min(hMax, 512), 1, 4) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        TD_LOG_ERROR("text", "FreeType did not start; text will not draw");
        return;
    }
    library_ = lib;
    buffer_ = hb_buffer_create();
}

// The HarfBuzz font goes before the FreeType face it is built on, and the library goes last,
// because FT_Done_FreeType also frees the faces still open in it.
FreeTypeTextEngine::~FreeTypeTextEngine() {
    for (auto& f : faces_) {
        if (f->hb) hb_font_destroy(f->hb);
        if (f->ft) FT_Done_Face(f->ft);
    }
    if (buffer_) hb_buffer_destroy(static_cast<hb_buffer_t*>(buffer_));
    if (library_) FT_Done_FreeType(Lib(library_));
}

// Opens a face once per path and index and returns null when it cannot be opened. faces_ owns the
// result through a unique_ptr, so the plain pointers kept in the maps and in chain_ stay good
// while the vector grows.
FreeTypeTextEngine::Face* FreeTypeTextEngine::LoadFace(const std::string& path, int index) {
    std::string key = path + "#" + std::to_string(index);
    if (auto it = faceByKey_.find(key); it != faceByKey_.end()) return it->second;
    Face* result = nullptr;
    FT_Face ft = nullptr;
    if (!path.empty() && library_ && FT_New_Face(Lib(library_), path.c_str(), index, &ft) == 0) {
        auto f = std::make_unique<Face>();
        f->ft = ft;
        // Must agree with the size set in both branches below: SetSize trusts it and would
        // otherwise leave the face at a wrong size.
        f->px = 32;
        if (!FT_IS_SCALABLE(ft) && FT_HAS_FIXED_SIZES(ft)) {
            // The largest strike, scaled down per label.
            int best = 0;
            for (int i = 1; i < ft->num_fixed_sizes; ++i)
                if (ft->available_sizes[i].y_ppem > ft->available_sizes[best].y_ppem) best = i;
            FT_Select_Size(ft, best);
            f->bitmapOnly = true;
            // The font keeps its own reference to the HarfBuzz face, so the local one is released
            // at once. The scale is in 1/64 pixel, which makes shaped positions come out in the
            // same unit as those of scalable faces.
            hb_face_t* face = hb_ft_face_create_referenced(ft);
            f->hb = hb_font_create(face);
            hb_face_destroy(face);
            hb_font_set_scale(f->hb, 32 * 64, 32 * 64);
        } else {
            // The size is set before the HarfBuzz font is made, because that font takes its scale
            // from the FT_Face as it is then.
            FT_Set_Pixel_Sizes(ft, 0, 32);
            f->hb = hb_ft_font_create_referenced(ft);
            // Unhinted outlines: advances that scale smoothly with the size.
            hb_ft_font_set_load_flags(f->hb, FT_LOAD_NO_HINTING);
        }
        // Taken before the push, so it equals the index the face is about to get. Rasterize uses
        // it in its cache key.
        f->id = static_cast<int>(faces_.size());
        result = f.get();
        faces_.push_back(std::move(f));
    } else {
        TD_LOG_WARN("text", "cannot open font face %s", key.c_str());
    }
    faceByKey_[key] = result;  // remember failures too: one warning per face
    return result;
}

// Fills chain_ with the font's own faces that open, in their order. A face that fails leaves no
// gap, so slots can differ from positions in the description: if face 0 fails and lineFace is 1,
// lineSlot_ is 0. Slots from ownFaces_ on are fallbacks added later by Slot.
void FreeTypeTextEngine::Chain(Font font) {
    chain_.clear();
    lineSlot_ = 0;
    const FontDesc& d = FontLibrary::Get(font);
    for (size_t k = 0; k < d.faces.size(); ++k)
        if (Face* f = LoadFace(d.faces[k].path, d.faces[k].index)) {
            if (static_cast<int>(k) == d.lineFace) lineSlot_ = chain_.size();
            chain_.push_back(f);
        }
    ownFaces_ = chain_.size();
}

void FreeTypeTextEngine::SetSize(Face& f, int px) {
    if (f.px == px) return;
    if (f.bitmapOnly) {
        // The chosen strike cannot change size, so only the shaping scale moves; RasterizeColour
        // shrinks the pictures to match.
        hb_font_set_scale(f.hb, px * 64, px * 64);
    } else {
        FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(px));
        // HarfBuzz does not notice a new FreeType size by itself; without this call the advances
        // would stay those of the old one.
        hb_ft_font_changed(f.hb);
    }
    f.px = px;
}

int FreeTypeTextEngine::Slot(Face* f, int px) {
    for (size_t k = 0; k < chain_.size(); ++k)
        if (chain_[k] == f) return static_cast<int>(k);
    // Layout has sized its chain before fallbacks join it, so a newcomer is sized here. Adding at
    // the end keeps the slots already handed out valid.
    SetSize(*f, px);
    chain_.push_back(f);
    return static_cast<int>(chain_.size() - 1);
}

// Tries the emoji face if the cluster asks for a picture, then the font's own faces, then the
// fallbacks for its script, looking for one that maps the whole cluster. Failing that, it settles
// for a face with the first character, so a letter can still show when a mark on it cannot.
int FreeTypeTextEngine::ChooseFace(size_t s, size_t e, FontRole role, int px) {
    const char32_t* t = text_.data();
    auto hasAll = [&](Face* f) {
        bool any = false;
        for (size_t i = s; i < e; ++i) {
            if (IsShapedAway(t[i])) continue;
            if (!FT_Get_Char_Index(f->ft, t[i])) return false;
            any = true;
        }
        // A cluster made up entirely of joiners or selectors matches no face here, rather than
        // matching the first one asked.
        return any;
    };
    if (WantsEmoji(t, s, e)) {
        const FontFace& ef = FontLibrary::EmojiFace();
        Face* emoji = ef.path.empty() ? nullptr : LoadFace(ef.path, ef.index);
        if (emoji && hasAll(emoji)) return Slot(emoji, px);
    }
    for (size_t k = 0; k < ownFaces_; ++k)
        if (hasAll(chain_[k])) return static_cast<int>(k);
    // The script's faces, then emoji and symbols; loaded once per script.
    const hb_script_t script = static_cast<hb_script_t>(scriptOf_[s]);
    // The script tag sits above one bit for the role, so the two roles keep separate lists.
    // Neutral scripts share tag 0 and get the symbol faces alone.
    const uint64_t key = (static_cast<uint64_t>(IsNeutralScript(script) ? 0 : script) << 1) | (role == FontRole::A);
    auto it = fallbacks_.find(key);
    if (it == fallbacks_.end()) {
        std::vector<Face*> faces;
        if (!IsNeutralScript(script))
            for (const FontFace& ff : FontLibrary::ScriptFaces(static_cast<uint32_t>(script), role))
                if (Face* f = LoadFace(ff.path, ff.index)) faces.push_back(f);
        for (const FontFace& ff : FontLibrary::SymbolFaces(role))
            if (Face* f = LoadFace(ff.path, ff.index)) faces.push_back(f);
        it = fallbacks_.emplace(key, std::move(faces)).first;
    }
    const std::vector<Face*>& extra = it->second;
    for (Face* f : extra)
        if (hasAll(f)) return Slot(f, px);
    // No face has all of it: the first that has its base character.
    for (size_t k = 0; k < ownFaces_; ++k)
        if (FT_Get_Char_Index(chain_[k]->ft, t[s])) return static_cast<int>(k);
    for (Face* f : extra)
        if (FT_Get_Char_Index(f->ft, t[s])) return Slot(f, px);
    return -1;
}

// Looks in the font's own faces alone, without fallbacks. It refills chain_, so it must not be
// called in the middle of a layout.
uint32_t FreeTypeTextEngine::NominalGlyph(Font font, char32_t c) {
    Chain(font);
    for (Face* f : chain_)
        if (FT_UInt g = FT_Get_Char_Index(f->ft, c)) return g;
    return 0;
}

// Draws a bitmap glyph at the strike's size, scales it to px and stores it in the colour atlas. On
// false, cg may be partly filled, and Rasterize resets it.
bool FreeTypeTextEngine::RasterizeColour(Face& f, uint32_t glyph, int px, CachedGlyph& cg) {
    if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_COLOR) != 0) return false;
    const FT_GlyphSlot slot = f.ft->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0 || bm.pitch <= 0) return false;
    const int strike = std::max<int>(1, f.ft->size->metrics.y_ppem);
    // With a strike of 128 and px 32 the scale is 0.25, so a picture 136 pixels wide becomes 34.
    const float scale = static_cast<float>(px) / strike;
    const int sw = static_cast<int>(bm.width), sh = static_cast<int>(bm.rows);
    const int w = std::max(1, static_cast<int>(std::lround(sw * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(sh * scale)));
    // Box filter over premultiplied BGRA, then straight RGBA for the atlas.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // The source rows averaged into row y: with 136 rows going to 34, row 1 takes rows 4 to 7.
        // When enlarging, y1 is held above y0 so that at least one row is read.
        const int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            uint32_t b = 0, g = 0, r = 0, a = 0, count = 0;
            for (int yy = y0; yy < y1; ++yy) {
                const uint8_t* row = bm.buffer + static_cast<size_t>(yy) * bm.pitch;
                for (int xx = x0; xx < x1; ++xx) {
                    b += row[xx * 4];
                    g += row[xx * 4 + 1];
                    r += row[xx * 4 + 2];
                    a += row[xx * 4 + 3];
                    ++count;
                }
            }
            uint8_t* o = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Leaves the pixel as the zeros the vector began with, and avoids dividing by zero
            // below.
            if (a == 0) continue;
            // Dividing the colour sum by the alpha sum undoes the premultiplying. One opaque red
            // pixel and one clear pixel give r = 255 and a = 255, so the red stays 255 while alpha
            // becomes (255 + 1) / 2 = 128.
            o[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
            o[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
            o[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
            o[3] = static_cast<uint8_t>((a + count / 2) / count);
        }
    }
    if (!colourAtlas_.Add(w, h, rgba.data(), w * 4, cg.entry)) return false;
    cg.blank = false;
    cg.colour = true;
    cg.left = static_cast<int>(std::lround(slot->bitmap_left * scale));
    cg.top = static_cast<int>(std::lround(slot->bitmap_top * scale));
    return true;
}

// Returns the cached picture of a glyph, drawing it on first request. The pointer stays valid as
// more glyphs are added, because unordered_map does not move its elements.
const FreeTypeTextEngine::CachedGlyph* FreeTypeTextEngine::Rasterize(Face& f, uint32_t glyph, int px) {
    // Face id from bit 48, pixel size in bits 32 to 47 and glyph id below: the same glyph at 20
    // and at 24 pixels makes two entries.
    uint64_t key = (static_cast<uint64_t>(f.id) << 48) | (static_cast<uint64_t>(px & 0xFFFF) << 32) | glyph;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    CachedGlyph cg;
    SetSize(f, px);
    if (f.bitmapOnly || FT_HAS_COLOR(f.ft)) {
        if (!RasterizeColour(f, glyph, px, cg)) cg = CachedGlyph{};
    } else if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
               FT_Render_Glyph(f.ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f.ft->glyph->bitmap;
        // A space renders to an empty bitmap and is cached as blank, so it is not rendered again.
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.pitch > 0) {
            if (atlas_.Add(static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.buffer, bm.pitch, cg.entry)) {
                cg.blank = false;
                cg.left = f.ft->glyph->bitmap_left;
                cg.top = f.ft->glyph->bitmap_top;
            }
        }
    }
    return &glyphs_.emplace(key, cg).first->second;
}

// Fills out from scratch; with no library or no face that opens, it stays cleared. The steps
// depend on their order: faces need scripts, runs need faces, line breaking needs shaped advances,
// and visual order needs the lines.
void FreeTypeTextEngine::Layout(const TextLayoutRequest& req, TextLayout& out) {
    out.Clear();
    shaped_.clear();
    if (!library_) return;
    if (fontGeneration_ != FontLibrary::generation()) {
        fallbacks_.clear();  // a fetched face has arrived
        fontGeneration_ = FontLibrary::generation();
    }
    Chain(req.font);
    if (chain_.empty()) return;
    // Glyphs are drawn at whole pixel sizes of at least 1, so 23.5 becomes 24 and 0.3 becomes 1.
    const int px = std::max(1, static_cast<int>(std::lround(req.pixelSize)));
    // An earlier layout may have left these faces at another size.
    for (Face* f : chain_) SetSize(*f, px);

    text_.clear();
    offsets_.clear();
    DecodeUtf8(req.text, text_, &offsets_);
    const size_t n = text_.size();

    // Vertical metrics from the font's line face (the first unless it names
    // another).
    const FT_Size_Metrics& sm = chain_[lineSlot_]->ft->size->metrics;
    const float ascent = sm.ascender / 64.0f, descent = -sm.descender / 64.0f;
    const float lineHeight = std::max(sm.height / 64.0f, ascent + descent) * std::max(0.1f, req.lineSpacing);
    out.ascent = ascent;
    out.lineHeight = lineHeight;

    // Bidi levels, one paragraph at a time.
    levels_.assign(n, 0);
    paraLevels_.assign(n, 0);
    for (size_t s = 0; s < n;) {
        size_t e = s;
        while (e < n && text_[e] != '\n') ++e;
        std::vector<uint8_t>& lv = paraScratch_;
        int para = ResolveBidiLevels(text_.data() + s, e - s, -1, lv);
        for (size_t i = s; i < e; ++i) {
            levels_[i] = lv[i - s];
            paraLevels_[i] = static_cast<uint8_t>(para);
        }
        // The line break takes its paragraph's level, and s then steps past it.
        if (e < n) {
            levels_[e] = static_cast<uint8_t>(para);
            paraLevels_[e] = static_cast<uint8_t>(para);
        }
        s = e + 1;
    }

    // A script for every code point: neutral ones (spaces, digits, marks,
    // emoji) join their neighbours' runs.
    scriptOf_.assign(n, HB_SCRIPT_COMMON);
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    for (size_t i = 0; i < n; ++i) scriptOf_[i] = hb_unicode_script(uf, text_[i]);
    // The first pass carries a script forward and the second fills what came before the first real
    // script. In "12 abc" the leading "12 " is still neutral after the first pass and turns Latin
    // in the second. Text with no real script stays common.
    uint32_t lastScript = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < n; ++i) {
        if (IsNeutralScript(static_cast<hb_script_t>(scriptOf_[i])))
            scriptOf_[i] = lastScript;
        else
            lastScript = scriptOf_[i];
    }
    lastScript = HB_SCRIPT_COMMON;
    for (size_t i = n; i-- > 0;) {
        if (IsNeutralScript(static_cast<hb_script_t>(scriptOf_[i])))
            scriptOf_[i] = lastScript;
        else
            lastScript = scriptOf_[i];
    }

    // A face for every grapheme cluster. Spaces and controls take the face
    // before them (else after) when it has them, so runs do not split.
    const FontRole role = FontLibrary::Get(req.font).role;
    // -1 marks a face not yet chosen; the passes below replace each one, since the slots index
    // chain_ later on.
    faceOf_.assign(n, -1);
    GraphemeStarts(text_.data(), n, clusterStarts_);
    for (size_t s = 0; s < n;) {
        size_t e = s + 1;
        while (e < n && !clusterStarts_[e]) ++e;
        if (!IsControlOrSpace(text_[s])) {
            int face = ChooseFace(s, e, role, px);
            if (face < 0) {
                // Counted once per cluster. Slot 0 exists because an empty chain has already
                // returned.
                ++out.missingGlyphs;
                face = 0;
            }
            for (size_t i = s; i < e; ++i) faceOf_[i] = face;
        }
        s = e;
    }
    // Not the emoji face's: its space is as wide as a picture.
    for (size_t i = 1; i < n; ++i)
        if (faceOf_[i] < 0 && faceOf_[i - 1] >= 0 && !chain_[faceOf_[i - 1]]->bitmapOnly &&
            FT_Get_Char_Index(chain_[faceOf_[i - 1]]->ft, text_[i]))
            faceOf_[i] = faceOf_[i - 1];
    // Going backwards lets a face pass over a row of leading spaces, or of spaces between an emoji
    // and a word.
    for (size_t i = n; i-- > 0;)
        if (faceOf_[i] < 0 && i + 1 < n && faceOf_[i + 1] >= 0 && !chain_[faceOf_[i + 1]]->bitmapOnly &&
            FT_Get_Char_Index(chain_[faceOf_[i + 1]]->ft, text_[i]))
            faceOf_[i] = faceOf_[i + 1];
    // Left over are such things as line breaks or spaces among emoji alone.
    for (size_t i = 0; i < n; ++i)
        if (faceOf_[i] < 0) faceOf_[i] = 0;

    // Runs: equal face, script and level, never across a line break.
    runs_.clear();
    for (size_t i = 0; i < n;) {
        // A line break joins no run, so it has no glyph and its advance stays 0.
        if (text_[i] == '\n') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < n && text_[j] != '\n' && faceOf_[j] == faceOf_[i] && scriptOf_[j] == scriptOf_[i] &&
               levels_[j] == levels_[i])
            ++j;
        runs_.push_back(
            {static_cast<uint32_t>(i), static_cast<uint32_t>(j), faceOf_[i], scriptOf_[i], levels_[i], 0, 0});
        i = j;
    }

    // Shape each run with the whole paragraph as context.
    hb_buffer_t* buf = static_cast<hb_buffer_t*>(buffer_);
    hb_language_t lang = FontLibrary::Get(req.font).language.empty()
                             ? hb_language_get_default()
                             : hb_language_from_string(FontLibrary::Get(req.font).language.c_str(), -1);
    glyphBuf_.clear();
    advances_.assign(n, 0);
    const uint32_t* u32 = reinterpret_cast<const uint32_t*>(text_.data());
    for (Run& r : runs_) {
        Face& f = *chain_[r.face];
        hb_buffer_clear_contents(buf);
        // Passing the full text with an offset makes the clusters come back as indexes into text_,
        // not into the run; advances_, the lines and offsets_ all rely on that.
        hb_buffer_add_utf32(buf, u32, static_cast<int>(n), r.start, static_cast<int>(r.end - r.start));
        hb_buffer_set_direction(buf, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, static_cast<hb_script_t>(r.script));
        hb_buffer_set_language(buf, lang);
        // Keeps marks in clusters apart from their base, so widths are recorded as finely as
        // shaping allows. A ligature of characters 4 and 5 puts its whole advance on 4 and leaves
        // 5 at 0.
        hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        hb_shape(f.hb, buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        r.glyphStart = static_cast<uint32_t>(glyphBuf_.size());
        for (unsigned g = 0; g < count; ++g) {
            Glyph gl{info[g].codepoint,       info[g].cluster,         pos[g].x_advance / 64.0f,
                     pos[g].x_offset / 64.0f, pos[g].y_offset / 64.0f, r.face};
            glyphBuf_.push_back(gl);
            if (gl.cluster < n) advances_[gl.cluster] += gl.advance;
            // A character that the face does not map is not counted here, as the face choice has
            // already counted its cluster.
            if (gl.id == 0 && gl.cluster < n && !IsControlOrSpace(text_[gl.cluster]) &&
                FT_Get_Char_Index(f.ft, text_[gl.cluster]))
                ++out.missingGlyphs;  // the font has the character but shaping lost it
        }
        r.glyphEnd = static_cast<uint32_t>(glyphBuf_.size());
        out.glyphCount += static_cast<int>(count);
    }

    const std::string& language = FontLibrary::Get(req.font).language;
    BreakLines(text_.data(), advances_.data(), n, req.maxWidth, lines_, language.empty() ? nullptr : language.c_str());
    out.lineCount = static_cast<int>(lines_.size());
    for (const LineRange& l : lines_) {
        out.lineWidths.push_back(l.width);
        out.width = std::max(out.width, l.width);
    }
    out.height = lineHeight * out.lineCount;
    // Without a width limit the widest line serves as the box, so shorter lines still align
    // against it.
    const float boxWidth = req.maxWidth > 0 ? req.maxWidth : out.width;

    for (size_t li = 0; li < lines_.size(); ++li) {
        const LineRange& l = lines_[li];
        // Trailing spaces are left out before reordering; in a right-to-left paragraph they would
        // come first on the left and push the text along.
        uint32_t visEnd = l.end;
        while (visEnd > l.start && IsBreakSpace(text_[visEnd - 1])) --visEnd;
        // The line's pieces of runs, in logical order, then visual.
        segments_.clear();
        segLevels_.clear();
        for (uint32_t ri = 0; ri < runs_.size(); ++ri) {
            const Run& r = runs_[ri];
            uint32_t s = std::max(r.start, l.start), e = std::min(r.end, visEnd);
            if (s >= e) continue;
            segments_.push_back({ri, s, e});
            segLevels_.push_back(r.level);
        }
        ReorderByLevels(segLevels_.data(), segLevels_.size(), segOrder_);
        // A line of 120 in a box of 200 with align 0.5 starts at 40. One wider than the box starts
        // at 0, not left of it.
        float pen = std::max(0.0f, (boxWidth - l.width) * req.align);
        const float baseline = li * lineHeight + ascent;
        for (uint32_t k : segOrder_) {
            const Segment& sg = segments_[k];
            const Run& r = runs_[sg.run];
            Face& f = *chain_[r.face];
            // HarfBuzz returns right-to-left runs already in visual order, so the glyphs are
            // placed left to right in both directions.
            for (uint32_t gi = r.glyphStart; gi < r.glyphEnd; ++gi) {
                const Glyph& g = glyphBuf_[gi];
                if (g.cluster < sg.start || g.cluster >= sg.end) continue;
                shaped_.push_back({g.id, g.cluster, g.face, static_cast<int>(li)});
                const CachedGlyph* cg = Rasterize(f, g.id, px);
                if (cg && !cg->blank) {
                    GlyphQuad q;
                    // Only the quad is rounded, while pen keeps its fraction, so errors do not add
                    // up: advances of 10.4 put glyphs at 0, 10 and 21.
                    q.x0 = std::round(pen + g.dx) + cg->left;
                    q.y0 = std::round(baseline - g.dy) - cg->top;
                    q.x1 = q.x0 + cg->entry.w;
                    q.y1 = q.y0 + cg->entry.h;
                    q.tx = cg->entry.x;
                    q.ty = cg->entry.y;
                    q.tw = cg->entry.w;
                    q.th = cg->entry.h;
                    q.texture = cg->colour ? colourAtlas_.PagePtr(cg->entry.page) : atlas_.PagePtr(cg->entry.page);
                    q.colour = cg->colour;
                    // Leads back to the byte in the request's text: in "é!" the '!' is code point
                    // 1 but byte 2.
                    q.source = g.cluster < offsets_.size() ? offsets_[g.cluster] : 0;
                    q.line = static_cast<int>(li);
                    out.quads.push_back(q);
                }
                // Blank glyphs move the pen too, which is what makes a space wide.
                pen += g.advance;
            }
        }
    }
}

}  // namespace td
