// The character and clip files: the first byte picks which file of a copy
// of the shipped assets the rest replaces (the runners, the chaser, the
// runner's or the chaser's clips, the menu camera), and the whole library
// loads from it, as at a start. Never a throw, a crash or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/CharacterContent.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"characters/runners.json", "characters/chaser.json", "anim/runner.json",
                              "anim/chaser.json", "anim/camera_menu.json"};

const fs::path& Root() {
    static const fs::path root = [] {
        fs::path r = fs::temp_directory_path() / ("td_fuzz_characters_" + std::to_string(getpid()));
        fs::remove_all(r);
        fs::create_directories(r);
        fs::copy(fs::path(TD_ASSETS_DIR) / "characters", r / "characters", fs::copy_options::recursive);
        fs::copy(fs::path(TD_ASSETS_DIR) / "anim", r / "anim", fs::copy_options::recursive);
        return r;
    }();
    return root;
}

void Put(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    if (size < 1) return 0;
    const size_t which = data[0] % (sizeof kFiles / sizeof kFiles[0]);
    const fs::path target = Root() / kFiles[which];
    const fs::path keep = target.string() + ".shipped";
    if (!fs::exists(keep)) fs::copy_file(target, keep);
    Put(target, data + 1, size - 1);
    {
        td::CharacterLibrary lib;
        (void)lib.Load(Root().string());
        for (const td::CharacterData& c : lib.characters)
            if (c.id.empty()) __builtin_trap();  // an entry without an id is never kept
    }
    fs::copy_file(keep, target, fs::copy_options::overwrite_existing);
    return 0;
}
