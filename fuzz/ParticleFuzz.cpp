// A particle system's settings as data: any JSON applies (what is wrong is
// logged and left at its default), and the system then plays two seconds
// within its particle cap.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    td::Engine engine{td::EngineConfig{.seed = 1}};
    td::ParticleSystem* ps = engine.world().CreateObject("fx")->AddComponent<td::ParticleSystem>();
    ps->ApplyJson(j);
    ps->Play();
    for (int i = 0; i < 16; ++i) {
        engine.Frame(0.125);
        if (static_cast<int>(ps->particles().size()) > ps->maxParticles) __builtin_trap();
    }
    return 0;
}
