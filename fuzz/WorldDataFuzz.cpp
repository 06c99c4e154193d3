// A scenery set file, as an edit or a download could leave it: any JSON
// reads as a set (segments with a wrong field left out) and the data check
// runs to its end; every segment kept is inside the bounds the world relies on.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "content/Tuning.h"
#include "content/WorldData.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return 0;
    td::WorldData world;
    world.sets.push_back(td::WorldData::ParseSet(j));
    for (const td::SegmentData& s : world.sets.front().segments) {
        if (!(s.length >= 30 && s.length <= 60)) __builtin_trap();
        for (const td::CoinRowData& c : s.coins)
            if (c.count < 1 || c.count > 200) __builtin_trap();
    }
    (void)world.Problems(td::tuning::kMaxShowFront);
    (void)world.StartProblem();
    return 0;
}
