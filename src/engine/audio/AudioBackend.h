// What a mixer backend sees of the sound model, and the silent default.
//
// Once a frame the audio system hands the backend the state of every voice:
// each source that is playing or paused, as the model has it after this
// frame's advance. A source missing from the list has stopped. The backend
// follows the model, never the other way round, so the game behaves the same
// with a sound card, without one, and in tests.
#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/AudioSource.h"

namespace td {

struct AudioVoice {
    uint64_t sourceId = 0;  // stable for the source's life, never reused
    AudioClipRef clip;
    double position = 0;  // seconds into the clip
    float pitch = 1;      // already clamped to [0, AudioSource::kMaxPitch]
    float gain = 1;       // volume x mute x listener volume
    bool loop = false;
    bool paused = false;  // paused source, paused listener, or pitch 0
    uint32_t serial = 0;  // changes at each start and seek: jump to position
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void Present(std::span<const AudioVoice> voices) = 0;
};

// No device: the model alone keeps time. Remembers how many voices it was
// shown, which is all a test or a debug overlay needs of it.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    void Present(std::span<const AudioVoice> voices) override { lastVoiceCount_ = voices.size(); }
    size_t lastVoiceCount() const { return lastVoiceCount_; }

private:
    size_t lastVoiceCount_ = 0;
};

}  // namespace td
