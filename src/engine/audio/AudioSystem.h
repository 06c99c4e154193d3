// The audio system: advances every sounding source once a frame and hands
// the result to a backend.
//
// Install() attaches one to an engine; the engine owns it from then on (it
// lives as long as the engine's AfterUpdate system does), so nobody has to
// keep it alive. Front doors install it at start-up and give it the device
// backend; headless runs and tests install it and keep the null backend.
// Without an installed system sources never advance, so a clip played once
// would read as playing for ever.
//
// In steady state (no more sources sounding than ever before) a frame does
// not allocate.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace td {

class Engine;

class AudioSystem {
public:
    // The engine's audio system, created and registered for the AfterUpdate
    // phase on first call. Call it between frames, not from inside a system.
    static AudioSystem& Install(Engine& engine);
    // The engine's audio system, or nullptr when none was installed.
    static AudioSystem* Find(const Engine& engine);

    explicit AudioSystem(Engine& engine);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // nullptr puts back the null backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // One step: advance this engine's sounding sources by the frame's
    // unscaled seconds, then present them. The engine calls it each frame.
    void Update();

    // The voices handed to the backend by the last Update.
    const std::vector<AudioVoice>& voices() const { return voices_; }

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioVoice> voices_;
};

}  // namespace td
