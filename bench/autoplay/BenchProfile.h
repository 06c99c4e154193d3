// Shared by the game benchmarks: a returning player's saved profile (the
// guide done, keys for second chances) in a fresh directory, so that a run
// is a real run from its first tap; and the process's peak memory.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/PlayerData.h"
#include "core/Modules.h"
#include "ui/ProfileLoad.h"

namespace td::bench {

inline std::string ReturningPlayerProfile(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("td_bench_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    Options o;
    o.headless = true;
    o.prefsPath = (dir / "profile.sqlite").string();
    Modules::ResetToDefaults();
    ProvideHeadlessServices(o);
    LoadDataSave();
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Modules::totalKey = 8;
    Modules::SaveKey();
    ReleaseSessionServices();
    Modules::ResetToDefaults();
    return o.prefsPath;
}

// Peak resident memory of this process so far, in MiB.
inline double PeakResidentMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace td::bench
