// Stored profile values, as a tampered or damaged store could hold them,
// through the cipher and the profile loader. The input is lines of
// KEY=VALUE: a line is saved the way the game saves (the value and its
// enciphered copy), or, starting with '!', written raw under the key as
// is, so copies may disagree with their values. A value the cipher can carry
// reads back as saved; then the whole profile loads from the store.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/core/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "ui/ProfileLoad.h"

using namespace td;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogLevel(LogLevel::Off), true);
    (void)quiet;
    Services::ProvidePreferences(std::make_unique<MemoryPreferenceStore>());
    SaveLoadData::ResetKey();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const bool raw = !line.empty() && line[0] == '!';
        if (raw) line.remove_prefix(1);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(line.substr(0, eq)), value(line.substr(eq + 1));
        if (raw) {
            Services::Preferences().SetString(key, value);
            continue;
        }
        SaveLoadData::SaveData(key, value, true);
        if (!value.empty() && SaveLoadData::InAlphabet(value) && SaveLoadData::LoadData(key, true) != value)
            __builtin_trap();  // the cipher lost a value it can carry
    }
    Modules::ResetToDefaults();
    LoadDataSave();
    return 0;
}
