// Every text the player sees, in eleven languages, plus the two fonts each
// language is drawn with.
//
// A screen shows key K as AllLanguages::K[Modules::indexLanguage], with font
// listFontLangA (titles, buttons, values) or listFontLangB (notes,
// descriptions) at the same index. The texts are data: one file per language
// in assets/lang/ (<file>.json, see kLanguages), and the font faces in
// assets/lang/fonts.json. Load() reads them once at start.
//
// A text that a language lacks shows the English one, and a text English
// lacks shows its key, so no label is ever blank; each such gap is logged.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "ui/AllLanguagesKeys.h"

namespace td {

struct Sprite;

// One text per language, in language order.
using LangTexts = std::vector<std::string>;
// Entries of a nested key, each one text per language.
using LangEntries = std::vector<LangTexts>;

struct LanguageInfo {
    const char* name;          // shown in the language list, in its own language
    const char* code;          // stored in the profile ("SaveSetLanguage")
    const char* file;          // assets/lang/<file>.json
    const char* tag;           // BCP 47, for shaping and the CJK glyph forms
    bool rightToLeft = false;  // read right to left: the screens show mirrored
};

// A font face named by the data: a file name looked up in the font search
// paths, and the face within a collection file.
struct LanguageFontFace {
    std::string file;
    int face = 0;
    bool lines = false;  // its ascent and descent make the lines' height
};

struct AllLanguages {
    AllLanguages() = delete;

    static constexpr int kCount = 11;
    static const LanguageInfo kLanguages[kCount];

    static std::vector<std::string> listLanguage;   // shown names
    static std::vector<std::string> listLangShort;  // codes
    static std::vector<bool> listSupport;           // false: neither offered nor chosen
    // The game's name inside texts ({gameName} in the files).
    static std::string gameName;
    // Flags, one per language; filled by the start-up resources.
    static std::vector<std::shared_ptr<const Sprite>> listIconLang;
    // Filled by RegisterFonts (or the start-up resources).
    static std::vector<Font> listFontLangA, listFontLangB;

    // One field per text key, kCount texts each (entries × kCount for the
    // nested keys). Until Load() they hold the key's name.
#define TD_LANG_DECLARE_TEXT(key) static LangTexts key;
#define TD_LANG_DECLARE_ENTRIES(key, n) static LangEntries key;
    TD_LANGUAGE_KEYS(TD_LANG_DECLARE_TEXT, TD_LANG_DECLARE_ENTRIES)
#undef TD_LANG_DECLARE_TEXT
#undef TD_LANG_DECLARE_ENTRIES

    // ---- loading

    // Where the game's tables live (the assets folder's "lang").
    static std::string DefaultDir();
    // Reads every language file and fonts.json from dir, fills the fields and
    // puts the embedded values in ({gameName}; {coinBonusInvite} with
    // Modules::coinBonusInvite as it is now). True when nothing was missing
    // or malformed; gaps are logged under "lang" and filled as above.
    static bool Load(const std::string& dir);
    static bool Load() { return Load(DefaultDir()); }
    // Loads from DefaultDir() unless a Load already ran.
    static void EnsureLoaded();
    static bool IsLoaded();

    // ---- lookup (after EnsureLoaded)

    // The text of a key in a language. An unknown key reads as its own name,
    // a language out of range as English; both are logged.
    static const std::string& Text(std::string_view key, int language);
    // Entry `entry` of a nested key; out of range reads as the key's name.
    static const std::string& Text(std::string_view key, int entry, int language);
    // Index of a language by shown name or by code (exact match), or -1.
    static int IndexOfLanguage(std::string_view shownName);
    static int IndexOfCode(std::string_view code);
    // Whether a language reads right to left (out of range: no), and the
    // one in use (Modules::indexLanguage); the interface asks the latter
    // at every layout, to mirror the screens.
    static bool IsRightToLeft(int language);
    static bool InUseIsRightToLeft();

    struct KeyInfo {
        const char* name;
        int entries;  // 0 for a plain text
    };
    // Every key in table order.
    static const std::vector<KeyInfo>& Keys();

    // ---- fonts

    // The faces the data names for a language's font, first choice first;
    // empty when fonts.json gave none.
    static const std::vector<LanguageFontFace>& FontFaces(int language, FontRole role);
    // Registers both fonts of every language with the font library and fills
    // listFontLangA / listFontLangB. Faces whose file is not installed are
    // left out; a font with none left uses the library's own Noto choice.
    // Call once at start.
    static void RegisterFonts();
};

}  // namespace td
