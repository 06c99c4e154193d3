// Fonts as the interface knows them: a small handle that labels hold, and
// the library of what each handle means (font files with fallbacks, and the
// language that steers shaping). Rasterizing is the text engine's business.
//
// Every language has two fonts: role A for titles, buttons and values
// (bold), role B for notes and descriptions (regular). Both come from the
// Noto families; ForLanguage picks the files and the face of a collection
// (Japanese, Korean and Chinese live in one file, one face each).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

struct Font {
    int id = 0;  // 0: the default font
    constexpr bool operator==(const Font&) const = default;
};

enum class FontRole { A, B };

struct FontFace {
    std::string path;
    int index = 0;  // face in a collection file
};

struct FontDesc {
    std::string name;
    FontRole role = FontRole::B;
    // The primary face, then fallbacks tried per character.
    std::vector<FontFace> faces;
    // BCP 47 tag ("en", "ar", "ja", "zh-Hans"), for shaping and CJK forms.
    std::string language;
    // The face (an index into faces) whose ascent and descent make the
    // height of a line; the first by default. Noto Sans Arabic keeps room
    // for stacked marks (its lines are 2.1 em, the Latin face's 1.4), so a
    // one-line Arabic caption shrinks to two thirds in a box an English one
    // fills; taking a plainer face's lines sets Arabic as every other
    // language's fonts already do when they fall back to the Arabic face.
    int lineFace = 0;
};

class FontLibrary {
public:
    static Font Register(FontDesc desc);
    // The font's description; unknown ids read as the default font.
    static const FontDesc& Get(Font f);
    // The Noto font of a language (BCP 47 primary tag, e.g. "ja") in a role;
    // languages it does not know get the Latin set. Registered once each.
    static Font ForLanguage(std::string_view language, FontRole role);
    // Where a font file lives: TD_FONT_DIR first, then the search paths;
    // empty when it is nowhere.
    static std::string FindFile(std::string_view fileName);
    // Faces for text the font's own faces cannot show, such as a player's
    // name: those made for a script (an ISO 15924 tag as HarfBuzz gives it,
    // e.g. 'Hebr'), in the role's weight where the family has it; empty for
    // scripts without one. Only faces whose files are present.
    static const std::vector<FontFace>& ScriptFaces(uint32_t scriptTag, FontRole role);
    // The colour emoji face (empty path when it is not installed).
    static const FontFace& EmojiFace();
    // The last faces tried for a character: emoji, symbols, maths.
    static const std::vector<FontFace>& SymbolFaces(FontRole role);
    static void SetSearchPaths(std::vector<std::string> dirs);
    static const std::vector<std::string>& SearchPaths();
    // Where a fallback face's file is not on this device but can be
    // fetched (the browser): told once per missing file name, when a text
    // first needs it. When a file arrives in a search path, FaceArrived
    // makes the fallbacks be looked up again.
    static void SetFaceFetcher(std::function<void(const std::string& fileName)> fetcher);
    static void FaceArrived();
    // Bumped by FaceArrived: layouts made before may be missing glyphs.
    static unsigned generation();
    static int count();
};

}  // namespace td
