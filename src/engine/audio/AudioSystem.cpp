#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {

// Installed systems by engine. The engine's AfterUpdate callback holds the
// only strong reference, so an entry expires with its engine.
struct Installed {
    const Engine* engine;
    std::weak_ptr<AudioSystem> system;
};
std::vector<Installed>& InstalledSystems() {
    static std::vector<Installed> list;
    return list;
}

}  // namespace

AudioSystem* AudioSystem::Find(const Engine& engine) {
    // A new engine can sit at the address of a destroyed one, so a matching address counts only if
    // its weak pointer still locks.
    for (auto& i : InstalledSystems())
        if (i.engine == &engine)
            if (auto s = i.system.lock()) return s.get();
    return nullptr;
}

AudioSystem& AudioSystem::Install(Engine& engine) {
    if (AudioSystem* s = Find(engine)) return *s;
    auto& list = InstalledSystems();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Installed& i) { return i.system.expired(); }),
               list.end());
    auto system = std::make_shared<AudioSystem>(engine);
    list.push_back({&engine, system});
    engine.AddSystem(Engine::Phase::AfterUpdate, [system] { system->Update(); });
    // The dump's "sounds": how often each clip has started, process-wide.
    StateDump::AddSection("sounds", [] {
        nlohmann::json counts = nlohmann::json::object();
        for (const auto& [name, n] : AudioClipStarts()) counts[name] = n;
        return nlohmann::json{{"sounds", counts}};
    });
    return *system;
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::Update() {
    const Clock& clock = engine_.clock();
    const World* world = &engine_.world();
    const bool listenerPaused = AudioListener::pause();
    auto& sounding = SoundingAudioSources();
    // Keeps the capacity, so later frames reuse the memory.
    voices_.clear();
    // Backwards: a source that stops swap-removes itself, and what moves into
    // its place has already been seen.
    for (size_t i = sounding.size(); i-- > 0;) {
        if (i >= sounding.size()) continue;  // several stopped at once
        AudioSource* s = sounding[i];
        GameObject* owner = s->gameObject();
        if (!owner || &owner->world() != world) continue;  // another engine's
        if (owner->IsDestroyed()) {
            s->Stop();
            continue;
        }
        s->Advance(clock.unscaledDelta, clock.frame);
        // A clip that ended in this step has just left the list. Leaving out its voice is what
        // tells the backend to free its slot.
        if (!s->isPlaying() && !s->isPaused()) continue;
        AudioVoice& v = voices_.emplace_back();
        v.sourceId = s->sourceId();
        v.clip = s->clip;
        v.position = s->time();
        v.pitch = s->EffectivePitch();
        v.gain = s->EffectiveVolume();
        v.loop = s->loop;
        v.paused = s->isPaused() || listenerPaused || v.pitch <= 0;
        v.serial = s->playSerial();
    }
    // Called with an empty list too, since the backend learns of stopped sources only by their
    // absence.
    backend_->Present(voices_);
}

}  // namespace td
