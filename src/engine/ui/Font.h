// Fonts as the interface knows them: a small handle that labels hold, and
// the library of what each handle means (font files with fallbacks, and the
// language that steers shaping). Rasterizing is the text engine's business.
//
// Every language has two fonts: role A for titles, buttons and values
// (bold), role B for notes and descriptions (regular). Both come from the
// Noto families; ForLanguage picks the files and the face of a collection
// (Japanese, Korean and Chinese live in one file, one face each).
#pragma once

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
    // The primary face, then fallbacks tried per character.
    std::vector<FontFace> faces;
    // BCP 47 tag ("en", "ar", "ja", "zh-Hans"), for shaping and CJK forms.
    std::string language;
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
    static void SetSearchPaths(std::vector<std::string> dirs);
    static int count();
};

}  // namespace td
