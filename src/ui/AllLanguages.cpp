// Loading the language tables: one JSON file per language, read in the key
// table's order, with English standing in for anything a language lacks.
#include "ui/AllLanguages.h"

#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace td {

// A language's place in this table is its number throughout: it indexes the texts, the fonts and
// the lists below. English has to stay first, because Load uses entry 0 as the fallback for the
// others.
const LanguageInfo AllLanguages::kLanguages[kCount] = {
    {"English", "EN", "en", "en"},    {"Русский", "RU", "ru", "ru"},    {"Français", "FR", "fr", "fr"},
    {"Deutsche", "DE", "de", "de"},   {"Español", "ES", "es", "es"},    {"Português", "PT", "pt", "pt"},
    {"عربى", "SA", "ar", "ar", true}, {"日本語", "JP", "ja", "ja"},     {"한국어", "KR", "ko", "ko"},
    {"中文", "CN", "zh", "zh-Hans"},  {"Tiếng Việt", "VN", "vi", "vi"},
};

namespace {

// The pointer to a member picks which field is copied from each row, so the lists built from it
// keep the table's order. They are initialised from kLanguages and therefore have to stay below
// it.
std::vector<std::string> Column(const char* LanguageInfo::*field) {
    std::vector<std::string> out;
    for (const LanguageInfo& l : AllLanguages::kLanguages) out.emplace_back(l.*field);
    return out;
}

}  // namespace

std::vector<std::string> AllLanguages::listLanguage = Column(&LanguageInfo::name);
std::vector<std::string> AllLanguages::listLangShort = Column(&LanguageInfo::code);
std::vector<bool> AllLanguages::listSupport(kCount, true);
std::string AllLanguages::gameName = "Tarvelo Dash";
std::vector<std::shared_ptr<const Sprite>> AllLanguages::listIconLang;
std::vector<Font> AllLanguages::listFontLangA;
std::vector<Font> AllLanguages::listFontLangB;

// Each text starts out as its key's own name, so one read directly before Load shows the key and
// not a blank.
#define TD_LANG_DEFINE_TEXT(key) LangTexts AllLanguages::key(AllLanguages::kCount, #key);
#define TD_LANG_DEFINE_ENTRIES(key, n) LangEntries AllLanguages::key(n, LangTexts(AllLanguages::kCount, #key));
// Slots() expands the same list again, so a key added to TD_LANGUAGE_KEYS gets both its variable
// and its place in the table that Load fills.
TD_LANGUAGE_KEYS(TD_LANG_DEFINE_TEXT, TD_LANG_DEFINE_ENTRIES)
#undef TD_LANG_DEFINE_TEXT
#undef TD_LANG_DEFINE_ENTRIES

namespace {

using Json = nlohmann::ordered_json;

// Far above any real table; a file this big is not ours.
constexpr std::streamoff kMaxFileBytes = 1 << 20;

// Ties a key's name to the variable that holds its texts. Exactly one of the two pointers is set,
// and the code tells the kinds apart by testing text for null. They point at static members and
// own nothing.
struct Slot {
    AllLanguages::KeyInfo info;
    LangTexts* text;    // plain keys
    LangEntries* list;  // nested keys
};

// Built on the first call and unchanged afterwards, so pointers to its slots stay valid. Plain
// keys carry 0 as their number of entries.
const std::vector<Slot>& Slots() {
#define TD_LANG_SLOT_TEXT(key) Slot{{#key, 0}, &AllLanguages::key, nullptr},
#define TD_LANG_SLOT_ENTRIES(key, n) Slot{{#key, n}, nullptr, &AllLanguages::key},
    static const std::vector<Slot> slots = {TD_LANGUAGE_KEYS(TD_LANG_SLOT_TEXT, TD_LANG_SLOT_ENTRIES)};
#undef TD_LANG_SLOT_TEXT
#undef TD_LANG_SLOT_ENTRIES
    return slots;
}

// Compares the names one after the other, and Text does this on every lookup; code that needs a
// text very often can keep the reference it got.
const Slot* FindSlot(std::string_view key) {
    for (const Slot& s : Slots())
        if (key == s.info.name) return &s;
    return nullptr;
}

// Set at the end of Load even when problems were reported, so that EnsureLoaded does not read all
// the files again on every lookup.
bool loaded = false;
// [language][role]: faces named by fonts.json.
std::vector<LanguageFontFace> fontFaces[AllLanguages::kCount][2];

// Reads and parses a JSON file; false (and a log line) when it is missing,
// too big or malformed.
bool ReadJson(const std::string& path, Json& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        TD_LOG_WARN("lang", "cannot open %s", path.c_str());
        return false;
    }
    // The size is found by going to the end and back before anything is read. If that fails, tellg
    // gives -1, which the test for a negative size catches.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > kMaxFileBytes) {
        TD_LOG_WARN("lang", "%s is %lld bytes; not read", path.c_str(), static_cast<long long>(size));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The browser build has no exceptions: parse without them and test.
    out = Json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        TD_LOG_WARN("lang", "%s is not valid JSON", path.c_str());
        // Leaves the caller an ordinary null value instead of the parser's discarded one.
        out = Json();
        return false;
    }
    return true;
}

// Replaces each "{name}" marker we know; others stay as written and are
// reported, since the checks would have caught them in our own files.
std::string FillMarkers(const std::string& s, const char* key, const std::string& coinBonus) {
    if (s.find('{') == std::string::npos) return s;
    std::string out;
    size_t i = 0;
    // Copies the text before each marker, then the marker's replacement, and goes on after the
    // "}". With a bonus of 50, "Get {coinBonusInvite} now" is put together from "Get ", "50" and "
    // now".
    while (i < s.size()) {
        size_t open = s.find('{', i);
        size_t close = open == std::string::npos ? open : s.find('}', open);
        // Without an opening brace close is npos as well, so this one test covers both cases. The
        // rest is copied as it is, including a "{" that is never closed.
        if (close == std::string::npos) {
            out.append(s, i, std::string::npos);
            break;
        }
        out.append(s, i, open - i);
        // A view into s, which stays unchanged while out is being built.
        std::string_view name(s.data() + open + 1, close - open - 1);
        if (name == "gameName") {
            out += AllLanguages::gameName;
        } else if (name == "coinBonusInvite") {
            out += coinBonus;
        } else {
            TD_LOG_WARN("lang", "unknown marker {%.*s} in %s", static_cast<int>(name.size()), name.data(), key);
            out.append(s, open, close - open + 1);
        }
        // Goes on behind the marker in the source text, so braces inside an inserted value are not
        // expanded in turn.
        i = close + 1;
    }
    return out;
}

// The text a language gives for one plain key or entry, or nullptr after
// logging why it cannot be used.
const std::string* UsableText(const Json* value, const char* file, const char* key, int entry) {
    // Only for the log messages: an overlong key is cut to fit and nothing else is affected. Entry
    // -1 stands for a plain key and is shown without an index.
    char where[160];
    if (entry < 0)
        std::snprintf(where, sizeof where, "%s", key);
    else
        std::snprintf(where, sizeof where, "%s[%d]", key, entry);
    if (!value) {
        TD_LOG_WARN("lang", "%s.json: no text for %s", file, where);
        return nullptr;
    }
    if (!value->is_string()) {
        TD_LOG_WARN("lang", "%s.json: %s is not a string", file, where);
        return nullptr;
    }
    // A reference into the parsed document, so the returned pointer is good only while that
    // document lives. Load keeps its documents until every text has been copied.
    const std::string& s = value->get_ref<const std::string&>();
    if (s.empty()) {
        TD_LOG_WARN("lang", "%s.json: %s is empty", file, where);
        return nullptr;
    }
    return &s;
}

// The "texts" object of a language file, or nullptr when the file is unusable.
const Json* TextsOf(const Json& doc, int lang, bool& ok) {
    const LanguageInfo& info = AllLanguages::kLanguages[lang];
    if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object()) {
        TD_LOG_WARN("lang", "%s.json has no \"texts\" object", info.file);
        ok = false;
        return nullptr;
    }
    // A wrong language name or code is reported and clears ok, but the file's texts are still
    // used.
    auto field = [&](const char* name, const char* want) {
        if (!doc.contains(name) || !doc[name].is_string() || doc[name].get_ref<const std::string&>() != want) {
            TD_LOG_WARN("lang", "%s.json: \"%s\" should be \"%s\"", info.file, name, want);
            ok = false;
        }
    };
    field("language", info.name);
    field("code", info.code);
    const Json& texts = doc["texts"];
    // Looks for keys in the file that the table lacks. The opposite case, a key of the table that
    // the file lacks, comes up when Load settles the texts.
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (!FindSlot(it.key())) {
            TD_LOG_WARN("lang", "%s.json: unknown key %s ignored", info.file, it.key().c_str());
            ok = false;
        }
    }
    return &texts;
}

const Json* Member(const Json* texts, const char* key) {
    // A language without a usable file has null here, and passing it through spares the callers a
    // test of their own.
    if (!texts) return nullptr;
    auto it = texts->find(key);
    return it == texts->end() ? nullptr : &*it;
}

void LoadFonts(const std::string& dir, bool& ok) {
    // Cleared before reading, so that a second Load does not add the faces twice and an unreadable
    // file leaves no old ones behind.
    for (auto& lang : fontFaces)
        for (auto& role : lang) role.clear();
    Json doc;
    const std::string path = dir + "/fonts.json";
    if (!ReadJson(path, doc)) {
        ok = false;
        return;
    }
    if (!doc.is_object() || !doc.contains("fonts") || !doc["fonts"].is_object()) {
        TD_LOG_WARN("lang", "fonts.json has no \"fonts\" object");
        ok = false;
        return;
    }
    const Json& fonts = doc["fonts"];
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        // Fonts are looked up by the language's code, such as "EN", while the text files are found
        // by the file field.
        const char* code = AllLanguages::kLanguages[i].code;
        auto lang = fonts.find(code);
        if (lang == fonts.end() || !lang->is_object()) {
            TD_LOG_WARN("lang", "fonts.json: no fonts for %s", code);
            ok = false;
            continue;
        }
        // Position 0 holds role A and position 1 role B; FontFaces relies on the same order.
        for (int r = 0; r < 2; ++r) {
            const char* role = r == 0 ? "A" : "B";
            auto list = lang->find(role);
            if (list == lang->end() || !list->is_array()) {
                TD_LOG_WARN("lang", "fonts.json: no font %s for %s", role, code);
                ok = false;
                continue;
            }
            for (const Json& f : *list) {
                // A face without a file name is of no use and is dropped. A bad "face" or "lines"
                // below only falls back to 0 or false, and the face is kept.
                if (!f.is_object() || !f.contains("file") || !f["file"].is_string() ||
                    f["file"].get_ref<const std::string&>().empty()) {
                    TD_LOG_WARN("lang", "fonts.json: a face of %s/%s has no file", code, role);
                    ok = false;
                    continue;
                }
                int face = 0;
                if (f.contains("face")) {
                    if (!f["face"].is_number_integer() || f["face"].get<int>() < 0) {
                        TD_LOG_WARN("lang", "fonts.json: bad face index in %s/%s", code, role);
                        ok = false;
                    } else {
                        face = f["face"].get<int>();
                    }
                }
                bool lines = false;
                if (f.contains("lines")) {
                    if (!f["lines"].is_boolean()) {
                        TD_LOG_WARN("lang", "fonts.json: \"lines\" of a face of %s/%s is not true or false", code,
                                    role);
                        ok = false;
                    } else {
                        lines = f["lines"].get<bool>();
                    }
                }
                // The faces keep the order of the file, and RegisterFonts passes them on in that
                // order.
                fontFaces[i][r].push_back({f["file"].get<std::string>(), face, lines});
            }
        }
    }
}

bool FileExists(const std::string& p) {
    struct stat st {};
    // Only a regular file counts, so a directory of that name is treated as missing.
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string AllLanguages::DefaultDir() { return std::string(TD_ASSETS_DIR) + "/lang"; }

// Works in four steps: read the files, settle a text for every key and language, fill the markers,
// read the fonts. A false result means that something was reported, not that texts are missing:
// every place has been given a text, a fallback or the key's name.
bool AllLanguages::Load(const std::string& dir) {
    bool ok = true;
    // Holds the parsed files for the whole call, because the pointers in texts lead into them.
    Json docs[kCount];
    // An entry stays null when the language's file is missing or unusable, and the steps below
    // take that as the sign to fall back.
    const Json* texts[kCount] = {};
    for (int i = 0; i < kCount; ++i) {
        const std::string path = dir + "/" + kLanguages[i].file + ".json";
        if (!FileExists(path)) {
            TD_LOG_WARN("lang", "%s missing: %s texts fall back to %s", path.c_str(), kLanguages[i].name,
                        i == 0 ? "their keys" : "English");
            ok = false;
            continue;
        }
        if (!ReadJson(path, docs[i])) {
            TD_LOG_WARN("lang", "%s texts fall back to %s", kLanguages[i].name, i == 0 ? "their keys" : "English");
            ok = false;
            continue;
        }
        texts[i] = TextsOf(docs[i], i, ok);
    }

    // One text: the language's own, else English's (already settled, as
    // English comes first), else the key.
    auto settle = [&](int lang, const Json* value, const char* key, int entry, const std::string& english) {
        // A missing file is reported once above, so its keys are filled here without a message for
        // each.
        if (!texts[lang]) return lang == 0 ? std::string(key) : english;  // file already reported
        if (const std::string* s = UsableText(value, kLanguages[lang].file, key, entry)) return *s;
        ok = false;
        return lang == 0 ? std::string(key) : english;
    };

    for (const Slot& slot : Slots()) {
        const char* key = slot.info.name;
        if (slot.text) {
            LangTexts& out = *slot.text;
            out.assign(kCount, std::string());
            // Language 0 has to be settled first, because the others take out[0] as their English.
            // For language 0 itself that argument is still empty, and settle does not use it.
            for (int lang = 0; lang < kCount; ++lang)
                out[lang] = settle(lang, Member(texts[lang], key), key, -1, out[0]);
            continue;
        }
        LangEntries& out = *slot.list;
        const int n = slot.info.entries;
        out.assign(n, LangTexts(kCount));
        for (int lang = 0; lang < kCount; ++lang) {
            const Json* list = nullptr;
            if (texts[lang]) {
                list = Member(texts[lang], key);
                if (!list) {
                    TD_LOG_WARN("lang", "%s.json: no list for %s", kLanguages[lang].file, key);
                    ok = false;
                } else if (!list->is_array()) {
                    TD_LOG_WARN("lang", "%s.json: %s is not a list", kLanguages[lang].file, key);
                    ok = false;
                    list = nullptr;
                } else if (static_cast<int>(list->size()) != n) {
                    // A list of the wrong length is still used as far as it goes. With 3 entries
                    // where 5 are expected, entries 0 to 2 come from the file and 3 and 4 fall
                    // back; surplus entries are ignored.
                    TD_LOG_WARN("lang", "%s.json: %s has %d entries, not %d", kLanguages[lang].file, key,
                                static_cast<int>(list->size()), n);
                    ok = false;
                }
            }
            for (int e = 0; e < n; ++e) {
                // The missing list has been reported as a whole, so its entries are filled without
                // further messages. In English every entry then shows the key's name.
                if (!list) {
                    out[e][lang] = lang == 0 ? std::string(key) : out[e][0];
                    continue;
                }
                // Past the end of a short list this is null, which settle reports and replaces
                // like any other missing text.
                const Json* value = e < static_cast<int>(list->size()) ? &(*list)[e] : nullptr;
                out[e][lang] = settle(lang, value, key, e, out[e][0]);
            }
        }
    }

    // The amount is written into the texts now, so a later change of coinBonusInvite shows only
    // after another Load.
    const std::string coinBonus = std::to_string(Modules::coinBonusInvite);
    // Runs after all texts are settled, so that English copied in as a fallback gets its markers
    // filled too.
    for (const Slot& slot : Slots()) {
        if (slot.text) {
            for (std::string& s : *slot.text) s = FillMarkers(s, slot.info.name, coinBonus);
        } else {
            for (LangTexts& entry : *slot.list)
                for (std::string& s : entry) s = FillMarkers(s, slot.info.name, coinBonus);
        }
    }

    LoadFonts(dir, ok);
    loaded = true;
    if (ok)
        TD_LOG_INFO("lang", "%d languages, %d keys loaded from %s", kCount, static_cast<int>(Slots().size()),
                    dir.c_str());
    return ok;
}

void AllLanguages::EnsureLoaded() {
    if (!loaded) Load();
}

bool AllLanguages::IsLoaded() { return loaded; }

namespace {

// Names handed out for unknown keys, kept so the references stay valid.
const std::string& Placeholder(std::string_view key) {
    // A deque because adding at its end leaves the existing strings where they are; a vector could
    // move them and break references already handed out.
    static std::deque<std::string> names;
    // A key asked for again gets the same string without a second log line, so the list grows only
    // with each different unknown key.
    for (const std::string& n : names)
        if (n == key) return n;
    TD_LOG_WARN("lang", "unknown text key %.*s", static_cast<int>(key.size()), key.data());
    return names.emplace_back(key);
}

int CheckedLanguage(int language) {
    if (language >= 0 && language < AllLanguages::kCount) return language;
    TD_LOG_WARN("lang", "language %d out of range; English shown", language);
    return 0;
}

}  // namespace

const std::string& AllLanguages::Text(std::string_view key, int language) {
    EnsureLoaded();
    const Slot* slot = FindSlot(key);
    if (!slot) return Placeholder(key);
    // A nested key asked for without an entry gives its first one. The other overload does not
    // call back here, so this cannot loop.
    if (!slot->text) return Text(key, 0, language);
    return (*slot->text)[CheckedLanguage(language)];
}

const std::string& AllLanguages::Text(std::string_view key, int entry, int language) {
    EnsureLoaded();
    const Slot* slot = FindSlot(key);
    if (!slot) return Placeholder(key);
    // A plain key has no entries, so the entry number is ignored.
    if (slot->text) return (*slot->text)[CheckedLanguage(language)];
    if (entry < 0 || entry >= static_cast<int>(slot->list->size())) {
        TD_LOG_WARN("lang", "%s has no entry %d", slot->info.name, entry);
        return Placeholder(slot->info.name);
    }
    return (*slot->list)[entry][CheckedLanguage(language)];
}

// The name must match exactly. The search runs over listLanguage, which therefore has to keep at
// least kCount names; -1 means no match.
int AllLanguages::IndexOfLanguage(std::string_view shownName) {
    for (int i = 0; i < kCount; ++i)
        if (listLanguage[i] == shownName) return i;
    return -1;
}

int AllLanguages::IndexOfCode(std::string_view code) {
    for (int i = 0; i < kCount; ++i)
        if (listLangShort[i] == code) return i;
    return -1;
}

bool AllLanguages::IsRightToLeft(int language) {
    // A number outside the table counts as left to right, and the range test comes first so that
    // the table is not read with it.
    return language >= 0 && language < kCount && kLanguages[language].rightToLeft;
}

bool AllLanguages::InUseIsRightToLeft() { return IsRightToLeft(Modules::indexLanguage); }

// Copied out of Slots() once, in the table's order, without the pointers to the texts.
const std::vector<AllLanguages::KeyInfo>& AllLanguages::Keys() {
    static const std::vector<KeyInfo> keys = [] {
        std::vector<KeyInfo> k;
        for (const Slot& s : Slots()) k.push_back(s.info);
        return k;
    }();
    return keys;
}

// Does not load anything itself: before Load has run the lists are empty. A bad language number
// gets a static empty list, so the returned reference stays valid.
const std::vector<LanguageFontFace>& AllLanguages::FontFaces(int language, FontRole role) {
    static const std::vector<LanguageFontFace> none;
    if (language < 0 || language >= kCount) return none;
    return fontFaces[language][role == FontRole::A ? 0 : 1];
}

void AllLanguages::RegisterFonts() {
    EnsureLoaded();
    // Starts both lists afresh, one default font per language, so a repeated call replaces the
    // fonts instead of adding to them.
    listFontLangA.assign(kCount, Font{});
    listFontLangB.assign(kCount, Font{});
    for (int i = 0; i < kCount; ++i) {
        for (FontRole role : {FontRole::A, FontRole::B}) {
            const char* roleName = role == FontRole::A ? "A" : "B";
            FontDesc desc;
            desc.name = std::string(kLanguages[i].code) + "-" + roleName;
            desc.language = kLanguages[i].tag;
            desc.role = role;  // the weight of the faces names in other scripts fall back to
            for (const LanguageFontFace& f : FontFaces(i, role)) {
                std::string path = FontLibrary::FindFile(f.file);
                // A face that is not installed is skipped and the remaining ones still make up the
                // font.
                if (path.empty()) {
                    TD_LOG_WARN("lang", "font %s of %s/%s is not installed", f.file.c_str(), kLanguages[i].code,
                                roleName);
                    continue;
                }
                // Taken before the face is added, so it is the index among the faces actually
                // found. If the first listed face is missing and the second is marked, the index
                // is 0. With several marked, the last one counts.
                if (f.lines) desc.lineFace = static_cast<int>(desc.faces.size());
                desc.faces.push_back({path, f.face});
            }
            Font font;
            // With no face found the language still gets a font, chosen by its tag and role.
            if (desc.faces.empty()) {
                TD_LOG_WARN("lang", "no font file for %s/%s; using the default Noto choice", kLanguages[i].code,
                            roleName);
                font = FontLibrary::ForLanguage(kLanguages[i].tag, role);
            } else {
                font = FontLibrary::Register(std::move(desc));
            }
            (role == FontRole::A ? listFontLangA : listFontLangB)[i] = font;
        }
    }
}

}  // namespace td
