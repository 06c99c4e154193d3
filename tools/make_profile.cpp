// td-make-profile [--browser] PREFS SET [LANG]: a player's profile as the game
// itself would have saved it after some play: the tutorial done and the last
// run ended at the start of scenery set SET. For pictures and manual checks
// of one set without playing until the scenery changes. LANG, a language
// code of the tables ("EN", "SA", "JP", ...), is the language the player
// chose, as the language list stores it.
//
// --browser writes the browser build's store (one file, FilePreferenceStore)
// instead of SQLite; with the "device-id" file made beside it, the two go
// into the browser's storage as they are (the browser test does that).
//
// Stock and place, for pictures of one moment of a run:
//   --keys N       keys owned (the second chance costs them)
//   --boards N     hoverboards owned
//   --headstarts N head starts owned (the run's first item button)
//   --boosters N   score boosters owned (the second)
//   --coins N      coins to spend
//   --position N   the run starts at segment N of the set's order
//                  instead of its first
//   --best N       the best score so far (a short run can beat a low one)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/PlayerData.h"
#include "core/Modules.h"
#include "platform/DeviceInfo.h"
#include "platform/FilePreferenceStore.h"
#include "platform/Services.h"
#include "ui/AllLanguages.h"
#include "ui/ProfileLoad.h"

namespace {

// A whole number 0..limit, or -1.
long Count(const char* text, long limit) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return (*end != '\0' || end == text || n < 0 || n > limit) ? -1 : n;
}

}  // namespace

int main(int argc, char** argv) {
    bool browser = false;
    long keys = -1, boards = -1, position = -1, best = -1, headStarts = -1, boosters = -1, coins = -1;
    // Options first, then the positional arguments.
    while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        const char* name = argv[1];
        if (std::strcmp(name, "--browser") == 0) {
            browser = true;
            --argc;
            ++argv;
            continue;
        }
        long* target = std::strcmp(name, "--keys") == 0         ? &keys
                       : std::strcmp(name, "--boards") == 0     ? &boards
                       : std::strcmp(name, "--coins") == 0      ? &coins
                       : std::strcmp(name, "--position") == 0   ? &position
                       : std::strcmp(name, "--best") == 0       ? &best
                       : std::strcmp(name, "--headstarts") == 0 ? &headStarts
                       : std::strcmp(name, "--boosters") == 0   ? &boosters
                                                                : nullptr;
        if (!target) {
            std::fprintf(stderr, "td-make-profile: unknown option '%s'\n", name);
            return 2;
        }
        if (argc < 3 || (*target = Count(argv[2], (target == &best || target == &coins) ? 999999999 : 99999)) < 0) {
            std::fprintf(stderr, "td-make-profile: %s needs a whole number (0 or more)\n", name);
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: td-make-profile [--browser] [--keys N] [--boards N] [--coins N] [--position N]\n"
                     "       [--best N] [--headstarts N] [--boosters N]\n"
                     "       PREFS SET [LANG]\n");
        return 2;
    }
    const int language = argc == 4 ? td::AllLanguages::IndexOfCode(argv[3]) : -1;
    if (argc == 4 && language < 0) {
        std::fprintf(stderr, "td-make-profile: LANG must be a language code such as EN or JP, not '%s'\n", argv[3]);
        return 2;
    }
    char* end = nullptr;
    const long set = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || set < 0 || set > 99) {
        std::fprintf(stderr, "td-make-profile: SET must be a scenery set number, not '%s'\n", argv[2]);
        return 2;
    }
    td::Options options;
    options.prefsPath = argv[1];
    if (browser) {
        // The browser's store, and the id it finds beside it (as the
        // browser's front door keeps them).
        auto store = std::make_unique<td::FilePreferenceStore>(options.prefsPath);
        if (!store->IsPersistent()) {
            std::fprintf(stderr, "td-make-profile: cannot write '%s'\n", options.prefsPath.c_str());
            return 1;
        }
        td::Services::ProvidePreferences(std::move(store));
        td::Services::ProvideDevice(std::make_unique<td::SystemDevice>(td::DeviceIdPathBeside(options.prefsPath)));
    } else {
        // The same file and device id the program uses with --prefs.
        td::ProvideHeadlessServices(options);
    }
    td::Modules::ResetToDefaults();
    td::LoadDataSave();
    td::Modules::gameGuide = "NO";
    td::Modules::SaveGameGuide();
    // The first-play bonus came with the first run's crash.
    td::Modules::bonusFirst = 1;
    td::Modules::SaveBonusWinFirst();
    td::Modules::indexTypeTerrain = static_cast<int>(set);
    td::Modules::indexRunTerrain = position > 0 ? static_cast<int>(position) : 0;
    td::Modules::pointRunTerrain = 0;
    td::Modules::pointHeroTerrain = 0;
    td::Modules::listCodeTerrain = "";
    td::Modules::SaveIndexTypeTerrain();
    td::Modules::SaveIndexRunTerrain();
    td::Modules::SavePointRunTerrain();
    td::Modules::SavePointHeroTerrain();
    td::Modules::SaveCodeRunTerrain();
    if (keys >= 0) {
        td::Modules::totalKey = static_cast<int>(keys);
        td::Modules::SaveKey();
    }
    if (coins >= 0) {
        td::Modules::totalCoin = static_cast<int>(coins);
        td::Modules::SaveCoin();
    }
    if (boards >= 0) {
        td::Modules::totalSkis = static_cast<int>(boards);
        td::Modules::SaveSkis();
    }
    if (headStarts >= 0) {
        td::Modules::totalHeadStart = static_cast<int>(headStarts);
        td::Modules::SaveHeadStart();
    }
    if (boosters >= 0) {
        td::Modules::totalScoreBooster = static_cast<int>(boosters);
        td::Modules::SaveScoreBooster();
    }
    if (best >= 0) {
        td::Modules::totalScore = static_cast<float>(best);
        td::Modules::SaveScore();
    }
    if (language >= 0) {
        // Chosen in the list, and no longer open to the device's language.
        td::Modules::indexLanguage = language;
        td::SaveSettingValue();
        td::Modules::autoCheckLang = 0;
        td::Modules::SaveCheckLanguage();
    }
    td::ReleaseSessionServices();
    return 0;
}
