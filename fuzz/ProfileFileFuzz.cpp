// The profile as the bytes on disk: the first byte picks the desktop's
// SQLite store or the browser's file store, the rest is the file. It opens
// (or is moved aside), the whole profile loads from it, and a save after
// that either commits or says why it could not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/core/Log.h"
#include "platform/FilePreferenceStore.h"
#include "platform/Services.h"
#include "platform/SqlitePreferenceStore.h"
#include "ui/ProfileLoad.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    if (size < 1) return 0;
    static const fs::path dir = fs::temp_directory_path() / ("td_fuzz_profile_file_" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const bool sqlite = data[0] & 1;
    const std::string path = (dir / (sqlite ? "profile.sqlite" : "prefs.bin")).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    td::Services::ProvideDevice(std::make_unique<td::FakeDevice>("fuzz-device-0001", "English", td::LocalDateTime{}));
    if (sqlite)
        td::Services::ProvidePreferences(std::make_unique<td::SqlitePreferenceStore>(path));
    else
        td::Services::ProvidePreferences(std::make_unique<td::FilePreferenceStore>(path));
    td::SaveLoadData::ResetKey();
    td::Modules::ResetToDefaults();
    td::LoadDataSave();
    td::Modules::totalCoin += 1;
    td::Modules::SaveCoin();
    td::PreferenceStore& store = td::Services::Preferences();
    if (!store.Save() && store.Problem() == td::StoreProblem::None) __builtin_trap();  // a failure says why
    td::Services::ProvidePreferences(nullptr);
    td::Services::ProvideDevice(nullptr);
    return 0;
}
