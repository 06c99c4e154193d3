// tarvelo-dash: picks the front door and hands it the parsed options.
//
// --headless runs on the virtual clock; without it the desktop window opens
// where the build has one, and the headless run is the fallback.
#include <iostream>

#include "app/Headless.h"
#include "app/Options.h"

#if TD_DESKTOP_DOOR
#include "app/DesktopMain.h"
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
#if TD_DESKTOP_DOOR
    if (!options.headless) return td::RunDesktop(options);
#endif
    return td::RunHeadless(options);
}
