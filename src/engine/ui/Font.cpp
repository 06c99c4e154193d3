/*
 * Maps a language and role to a font description and hands out indexes into a process-wide list.
 * ForLanguage looks in a cache first; on a miss it builds the description with NotoFor, which
 * resolves file names through FindFile, and registers it. Paths are fixed at that moment, so
 * SetSearchPaths affects just the fonts built after it.
 */
#include "engine/ui/Font.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <map>

#include "engine/core/Log.h"

namespace td {

namespace {

struct Library {
    std::deque<FontDesc> fonts;  // stable references
    std::map<std::string, int> byLanguage;
    std::vector<std::string> dirs{"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                                  "/usr/share/fonts/noto", "/usr/share/fonts/truetype", "/usr/share/fonts"};
};

// Built on first use, so static initialisers elsewhere can already call the library.
Library& Lib() {
    static Library lib;
    return lib;
}

bool FileExists(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A missing file is logged and still yields a face, with an empty path, so the other faces keep
// their places in the fallback list.
FontFace Face(std::string_view file, int index = 0) {
    std::string path = FontLibrary::FindFile(file);
    if (path.empty()) TD_LOG_WARN("font", "font file %.*s not found", static_cast<int>(file.size()), file.data());
    return {path, index};
}

// Collection faces of the Noto CJK files.
constexpr int kFaceJapanese = 0, kFaceKorean = 1, kFaceChineseSimplified = 2;

FontDesc NotoFor(std::string_view lang, FontRole role) {
    const bool a = role == FontRole::A;
    const char* latin = a ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf";
    const char* arabic = a ? "NotoSansArabic-Bold.ttf" : "NotoNaskhArabic-Regular.ttf";
    const char* cjk = a ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
    FontDesc d;
    d.language = std::string(lang);
    d.name = std::string(lang) + (a ? "-A" : "-B");
    if (lang == "ar") {
        d.faces = {Face(arabic), Face(latin), Face(cjk, kFaceJapanese)};
    } else if (lang == "ja" || lang == "ko" || lang == "zh") {
        int face = lang == "ja" ? kFaceJapanese : lang == "ko" ? kFaceKorean : kFaceChineseSimplified;
        // The name was set above and stays "zh-A" or "zh-B"; just the language tag changes.
        if (lang == "zh") d.language = "zh-Hans";
        // The CJK face has Latin letters and punctuation of a matching
        // weight, so mixed texts mostly stay in one face.
        d.faces = {Face(cjk, face), Face(latin), Face(arabic)};
    } else {
        d.faces = {Face(latin), Face(arabic), Face(cjk, kFaceJapanese)};
    }
    return d;
}

}  // namespace

void FontLibrary::SetSearchPaths(std::vector<std::string> dirs) { Lib().dirs = std::move(dirs); }

std::string FontLibrary::FindFile(std::string_view fileName) {
    std::string name(fileName);
    // An absolute path is taken as it is or not at all; the search folders do not apply to it.
    if (!name.empty() && name[0] == '/') return FileExists(name) ? name : std::string();
    if (const char* env = std::getenv("TD_FONT_DIR"); env && *env) {
        std::string p = std::string(env) + "/" + name;
        if (FileExists(p)) return p;
    }
    for (const std::string& d : Lib().dirs) {
        std::string p = d + "/" + name;
        if (FileExists(p)) return p;
    }
    return {};
}

Font FontLibrary::Register(FontDesc desc) {
    Library& l = Lib();
    // Slot 0 is filled before the first caller's font, so id 0 keeps meaning the default and the
    // first registered font gets id 1.
    if (l.fonts.empty()) l.fonts.push_back(NotoFor("en", FontRole::B));
    l.fonts.push_back(std::move(desc));
    return {static_cast<int>(l.fonts.size() - 1)};
}

const FontDesc& FontLibrary::Get(Font f) {
    Library& l = Lib();
    if (l.fonts.empty()) l.fonts.push_back(NotoFor("en", FontRole::B));
    if (f.id < 0 || f.id >= static_cast<int>(l.fonts.size())) return l.fonts[0];
    return l.fonts[f.id];
}

Font FontLibrary::ForLanguage(std::string_view language, FontRole role) {
    // The primary subtag decides ("pt-BR" is "pt").
    std::string_view primary = language.substr(0, language.find_first_of("-_"));
    std::string key(primary);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "pt-BR" in role A gives the key "pt/A". The last two characters are cut off again below,
    // which leaves NotoFor the bare language.
    key += role == FontRole::A ? "/A" : "/B";
    Library& l = Lib();
    if (auto it = l.byLanguage.find(key); it != l.byLanguage.end()) return {it->second};
    Font f = Register(NotoFor(key.substr(0, key.size() - 2), role));
    l.byLanguage[key] = f.id;
    return f;
}

// Includes the default font once Register or Get has created it; before that the count is 0.
int FontLibrary::count() { return static_cast<int>(Lib().fonts.size()); }

}  // namespace td
