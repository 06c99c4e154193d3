/*
 * Keeps one process-wide table of fonts and finds the files that can show a language, a script or
 * a symbol. ForLanguage turns a language into a description through NotoFor and stores it with
 * Register, which gives back the handle that Get resolves. Script, symbol and emoji faces are
 * looked up on first use through FindFile and kept, hits and misses alike, until FaceArrived drops
 * them. A missing fallback may be asked of the fetcher on the way.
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
    // Get hands out references into this container; push_back on a deque leaves them valid, where
    // a vector could move its elements.
    std::deque<FontDesc> fonts;  // stable references
    std::map<std::string, int> byLanguage;
    // The key is the script tag shifted left by one, with the role in the lowest bit (1 for A).
    // References to the vectors survive later inserts, but not a clear.
    std::map<uint64_t, std::vector<FontFace>> byScript;
    std::map<int, std::vector<FontFace>> symbols;
    bool emojiLooked = false;
    FontFace emoji;
    std::function<void(const std::string&)> fetcher;
    std::map<std::string, bool> asked;  // file names the fetcher was told of
    unsigned generation = 0;
    std::vector<std::string> dirs{"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                                  "/usr/share/fonts/noto", "/usr/share/fonts/truetype", "/usr/share/fonts"};
};

// Built on the first call, so code that runs during static initialization elsewhere can already
// use it.
Library& Lib() {
    static Library lib;
    return lib;
}

bool FileExists(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A missing file still gives a face, with an empty path, so the places in a description's face
// list stay fixed and lineFace keeps naming the intended one.
FontFace Face(std::string_view file, int index = 0) {
    std::string path = FontLibrary::FindFile(file);
    if (path.empty()) TD_LOG_WARN("font", "font file %.*s not found", static_cast<int>(file.size()), file.data());
    return {path, index};
}

// Collection faces of the Noto CJK files.
constexpr int kFaceJapanese = 0, kFaceKorean = 1, kFaceChineseSimplified = 2;

// Expects the primary subtag in lower case, as ForLanguage passes it. Anything but the four
// languages tested below gets the Latin face first.
FontDesc NotoFor(std::string_view lang, FontRole role) {
    const bool a = role == FontRole::A;
    const char* latin = a ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf";
    const char* arabic = a ? "NotoSansArabic-Bold.ttf" : "NotoNaskhArabic-Regular.ttf";
    const char* cjk = a ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
    FontDesc d;
    d.language = std::string(lang);
    d.name = std::string(lang) + (a ? "-A" : "-B");
    d.role = role;
    if (lang == "ar") {
        d.faces = {Face(arabic), Face(latin), Face(cjk, kFaceJapanese)};
        // Index 1 is the Latin face placed second in the list just above; reordering that list
        // means changing this too.
        if (a) d.lineFace = 1;  // the bold Arabic face's lines are half as tall again
    } else if (lang == "ja" || lang == "ko" || lang == "zh") {
        int face = lang == "ja" ? kFaceJapanese : lang == "ko" ? kFaceKorean : kFaceChineseSimplified;
        // Only the shaping tag gains the script; the name built above stays "zh-A" or "zh-B".
        if (lang == "zh") d.language = "zh-Hans";
        // The CJK face has Latin letters and punctuation of a matching
        // weight, so mixed texts mostly stay in one face.
        d.faces = {Face(cjk, face), Face(latin), Face(arabic)};
    } else {
        d.faces = {Face(latin), Face(arabic), Face(cjk, kFaceJapanese)};
    }
    return d;
}

// Puts the first letter in the top byte, as HarfBuzz does with its script tags: "Latn" becomes
// 0x4C61746E. The array of five counts the closing zero, so a literal of another length does not
// compile.
constexpr uint32_t Tag(const char (&t)[5]) {
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
           uint32_t(uint8_t(t[3]));
}

// The Noto family made for each script. Latin, Greek and Cyrillic live in
// Noto Sans, which every font's own faces already hold.
struct ScriptFamily {
    uint32_t tag;
    const char* regular;  // file family name; "-Regular.ttf" / "-Bold.ttf" follow
    const char* bold;     // nullptr: the same family
};
const ScriptFamily kScriptFamilies[] = {
    {Tag("Latn"), "NotoSans", nullptr},           {Tag("Grek"), "NotoSans", nullptr},
    {Tag("Cyrl"), "NotoSans", nullptr},           {Tag("Arab"), "NotoNaskhArabic", "NotoSansArabic"},
    {Tag("Hebr"), "NotoSansHebrew", nullptr},     {Tag("Thai"), "NotoSansThai", nullptr},
    {Tag("Deva"), "NotoSansDevanagari", nullptr}, {Tag("Beng"), "NotoSansBengali", nullptr},
    {Tag("Taml"), "NotoSansTamil", nullptr},      {Tag("Telu"), "NotoSansTelugu", nullptr},
    {Tag("Knda"), "NotoSansKannada", nullptr},    {Tag("Mlym"), "NotoSansMalayalam", nullptr},
    {Tag("Gujr"), "NotoSansGujarati", nullptr},   {Tag("Guru"), "NotoSansGurmukhi", nullptr},
    {Tag("Orya"), "NotoSansOriya", nullptr},      {Tag("Sinh"), "NotoSansSinhala", nullptr},
    {Tag("Khmr"), "NotoSansKhmer", nullptr},      {Tag("Laoo"), "NotoSansLao", nullptr},
    {Tag("Mymr"), "NotoSansMyanmar", nullptr},    {Tag("Geor"), "NotoSansGeorgian", nullptr},
    {Tag("Armn"), "NotoSansArmenian", nullptr},   {Tag("Ethi"), "NotoSansEthiopic", nullptr},
    {Tag("Thaa"), "NotoSansThaana", nullptr},     {Tag("Syrc"), "NotoSansSyriac", nullptr},
    {Tag("Tibt"), "NotoSerifTibetan", nullptr},   {Tag("Mong"), "NotoSansMongolian", nullptr},
    {Tag("Cher"), "NotoSansCherokee", nullptr},   {Tag("Cans"), "NotoSansCanadianAboriginal", nullptr},
    {Tag("Tfng"), "NotoSansTifinagh", nullptr},   {Tag("Nkoo"), "NotoSansNKo", nullptr},
    {Tag("Yiii"), "NotoSansYi", nullptr},         {Tag("Java"), "NotoSansJavanese", nullptr},
    {Tag("Bali"), "NotoSansBalinese", nullptr},   {Tag("Sund"), "NotoSansSundanese", nullptr},
    {Tag("Copt"), "NotoSansCoptic", nullptr},     {Tag("Olck"), "NotoSansOlChiki", nullptr},
    {Tag("Vaii"), "NotoSansVai", nullptr},        {Tag("Adlm"), "NotoSansAdlam", nullptr},
    {Tag("Runr"), "NotoSansRunic", nullptr},      {Tag("Ogam"), "NotoSansOgham", nullptr},
    {Tag("Glag"), "NotoSansGlagolitic", nullptr}, {Tag("Lana"), "NotoSansTaiTham", nullptr},
    {Tag("Talu"), "NotoSansNewTaiLue", nullptr},  {Tag("Tale"), "NotoSansTaiLe", nullptr},
    {Tag("Cham"), "NotoSansCham", nullptr},       {Tag("Bugi"), "NotoSansBuginese", nullptr},
    {Tag("Samr"), "NotoSansSamaritan", nullptr},  {Tag("Mand"), "NotoSansMandaic", nullptr},
    {Tag("Lisu"), "NotoSansLisu", nullptr},       {Tag("Bamu"), "NotoSansBamum", nullptr},
};

// A face only when its file is there (no warning: fallbacks are optional);
// a missing one is asked of the fetcher, once.
void AskFetcher(const std::string& file) {
    Library& l = Lib();
    // Without a fetcher the test stops before touching asked, so files missed until then can still
    // be requested once one is set.
    if (!l.fetcher || l.asked[file]) return;
    // Marked before the call, so a lookup made from inside the fetcher does not ask for the same
    // file again.
    l.asked[file] = true;
    l.fetcher(file);
}

bool TryFace(const std::string& file, int index, std::vector<FontFace>& out, bool ask = false) {
    std::string path = FontLibrary::FindFile(file);
    if (path.empty()) {
        if (ask) AskFetcher(file);
        return false;
    }
    out.push_back({path, index});
    return true;
}

}  // namespace

// An empty result is kept as well, so a script without a family walks the table once and then
// costs one map lookup. The reference is good until FaceArrived clears the map.
const std::vector<FontFace>& FontLibrary::ScriptFaces(uint32_t tag, FontRole role) {
    Library& l = Lib();
    const uint64_t key = (uint64_t(tag) << 1) | (role == FontRole::A ? 1 : 0);
    if (auto it = l.byScript.find(key); it != l.byScript.end()) return it->second;
    std::vector<FontFace>& out = l.byScript[key];
    const bool a = role == FontRole::A;
    if (tag == Tag("Hani") || tag == Tag("Hira") || tag == Tag("Kana") || tag == Tag("Bopo") || tag == Tag("Hang")) {
        const int face = tag == Tag("Hang") ? kFaceKorean : tag == Tag("Bopo") ? kFaceChineseSimplified : kFaceJapanese;
        // ask stays off here, so a missing CJK collection leaves the list empty without a request
        // to the fetcher.
        TryFace(a ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc", face, out);
        return out;
    }
    for (const ScriptFamily& f : kScriptFamilies) {
        if (f.tag != tag) continue;
        std::string family = a && f.bold ? f.bold : f.regular;
        // Only the role's own file is worth fetching; the others stand in
        // while it is on its way, where they are here.
        if (!(a && TryFace(family + "-Bold.ttf", 0, out, true))) TryFace(family + "-Regular.ttf", 0, out, !a);
        // A serif design of the same script when the sans one is missing.
        if (out.empty() && family.rfind("NotoSans", 0) == 0)
            TryFace("NotoSerif" + family.substr(8) + "-Regular.ttf", 0, out);
        break;
    }
    return out;
}

const FontFace& FontLibrary::EmojiFace() {
    Library& l = Lib();
    if (!l.emojiLooked) {
        // Set before the result is known, so a miss is remembered too and the warning is not
        // repeated for every emoji.
        l.emojiLooked = true;
        l.emoji = {FindFile("NotoColorEmoji.ttf"), 0};
        if (l.emoji.path.empty() && l.fetcher) {
            AskFetcher("NotoColorEmoji.ttf");
        } else if (l.emoji.path.empty()) {
            TD_LOG_WARN("font", "NotoColorEmoji.ttf not found; emoji will not show");
        }
    }
    return l.emoji;
}

// The list is in the order the faces are tried, so emoji come before the plain symbol designs. It
// holds just the files present at the first call for the role.
const std::vector<FontFace>& FontLibrary::SymbolFaces(FontRole role) {
    Library& l = Lib();
    const int key = role == FontRole::A ? 1 : 0;
    if (auto it = l.symbols.find(key); it != l.symbols.end()) return it->second;
    std::vector<FontFace>& out = l.symbols[key];
    TryFace("NotoColorEmoji.ttf", 0, out);  // fetched only for an emoji (EmojiFace)
    if (!(role == FontRole::A && TryFace("NotoSansSymbols-Bold.ttf", 0, out)))
        TryFace("NotoSansSymbols-Regular.ttf", 0, out);
    TryFace("NotoSansSymbols2-Regular.ttf", 0, out);
    TryFace("NotoSansMath-Regular.ttf", 0, out);
    TryFace("NotoMusic-Regular.ttf", 0, out);
    return out;
}

// Clears no cache: fallbacks found earlier keep their paths until FaceArrived, and registered
// fonts keep theirs for good. Set the paths before the first font is asked for.
void FontLibrary::SetSearchPaths(std::vector<std::string> dirs) { Lib().dirs = std::move(dirs); }

const std::vector<std::string>& FontLibrary::SearchPaths() { return Lib().dirs; }

void FontLibrary::SetFaceFetcher(std::function<void(const std::string&)> fetcher) {
    Library& l = Lib();
    l.fetcher = std::move(fetcher);
    // Lets the new fetcher be told of files the previous one was already asked for.
    l.asked.clear();
}

// Registered fonts and byLanguage stay, so handles held elsewhere keep their meaning. asked stays
// too: a file that is still missing is not requested a second time.
void FontLibrary::FaceArrived() {
    Library& l = Lib();
    l.byScript.clear();
    l.symbols.clear();
    l.emojiLooked = false;
    ++l.generation;
}

unsigned FontLibrary::generation() { return Lib().generation; }

// A name starting with a slash is checked as it stands and never searched for. An empty name leads
// to directory paths, which FileExists refuses because it wants a regular file. The environment is
// read on each call.
std::string FontLibrary::FindFile(std::string_view fileName) {
    std::string name(fileName);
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

// Slot 0 has to be the default font, because a handle's id starts at 0 and Get falls back to that
// slot. The first font registered here therefore gets id 1 or higher.
Font FontLibrary::Register(FontDesc desc) {
    Library& l = Lib();
    if (l.fonts.empty()) l.fonts.push_back(NotoFor("en", FontRole::B));
    l.fonts.push_back(std::move(desc));
    return {static_cast<int>(l.fonts.size() - 1)};
}

// Fonts are never removed, so the reference stays valid as more are registered.
const FontDesc& FontLibrary::Get(Font f) {
    Library& l = Lib();
    if (l.fonts.empty()) l.fonts.push_back(NotoFor("en", FontRole::B));
    if (f.id < 0 || f.id >= static_cast<int>(l.fonts.size())) return l.fonts[0];
    return l.fonts[f.id];
}

Font FontLibrary::ForLanguage(std::string_view language, FontRole role) {
    // The primary subtag decides ("pt-BR" is "pt").
    std::string_view primary = language.substr(0, language.find_first_of("-_"));
    // "zh-TW" in role B gives the key "zh/B" and so shares the font of plain "zh". Lowering the
    // case makes "JA" and "ja" one entry as well.
    std::string key(primary);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += role == FontRole::A ? "/A" : "/B";
    Library& l = Lib();
    if (auto it = l.byLanguage.find(key); it != l.byLanguage.end()) return {it->second};
    // Cutting the two characters of the role suffix gives back the lower-case subtag that NotoFor
    // compares.
    Font f = Register(NotoFor(key.substr(0, key.size() - 2), role));
    l.byLanguage[key] = f.id;
    return f;
}

// Counts the default font too, once Register or Get has created it; 0 before that.
int FontLibrary::count() { return static_cast<int>(Lib().fonts.size()); }

}  // namespace td
