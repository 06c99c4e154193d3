// tarvelo-dash: picks the front door and hands it the parsed options.
//
// --headless runs on the virtual clock; without it the desktop window opens
// where the build has one, and the headless run is the fallback.
#include <iostream>
#include <string>

#include "app/Headless.h"
#include "app/Options.h"
#include "content/StartupScenes.h"

#if TD_DESKTOP_DOOR
#include "app/DesktopMain.h"
#include "engine/loop/Engine.h"
#endif

int main(int argc, char** argv) {
    const td::ParsedOptions parsed = td::ParseOptions(argc, argv);
    if (!parsed.ok) {
        std::cerr << "tarvelo-dash: " << parsed.error << " (see --help)\n";
        return 2;
    }
    const td::Options& options = parsed.options;
    if (options.help) {
        std::cout << td::OptionsUsage();
        return 0;
    }
    // The track and the runners come from the data files: without them
    // there is no game to show.
    if (const std::string why = td::StartDataProblem(); !why.empty()) {
        std::cerr << "tarvelo-dash: cannot start: " << why << "\n";
        return 1;
    }
#if TD_DESKTOP_DOOR
    if (!options.headless) {
        td::DesktopHooks hooks;
        // The splash, the loading scene (profile, resources, the track's
        // pool behind the progress bar), then the menu.
        hooks.buildScene = [](td::Engine& engine) { td::StartGame(engine); };
        return td::RunDesktop(options, hooks);
    }
#endif
    return td::RunHeadless(options);
}
