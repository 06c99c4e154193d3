// td-make-profile PREFS SET: a player's profile as the game itself would have
// saved it after some play: the tutorial done and the last run ended at the
// start of scenery set SET. For pictures and manual checks of one set without
// playing until the scenery changes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Options.h"
#include "app/PlayerData.h"
#include "core/Modules.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: td-make-profile PREFS SET\n");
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
    // The same file and device id the program uses with --prefs.
    td::ProvideHeadlessServices(options);
    td::Modules::ResetToDefaults();
    td::Modules::LoadDataSave();
    td::Modules::gameGuide = "NO";
    td::Modules::SaveGameGuide();
    td::Modules::indexTypeTerrain = static_cast<int>(set);
    td::Modules::indexRunTerrain = 0;
    td::Modules::pointRunTerrain = 0;
    td::Modules::pointHeroTerrain = 0;
    td::Modules::listCodeTerrain = "";
    td::Modules::SaveIndexTypeTerrain();
    td::Modules::SaveIndexRunTerrain();
    td::Modules::SavePointRunTerrain();
    td::Modules::SavePointHeroTerrain();
    td::Modules::SaveCodeRunTerrain();
    td::ReleaseSessionServices();
    return 0;
}
