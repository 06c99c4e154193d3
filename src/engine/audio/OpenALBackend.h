// The sound card behind the audio model: OpenAL Soft on the desktop,
// emscripten's OpenAL in the browser.
//
// A fixed pool of AL sources is opened once; each sounding source of the
// model borrows one for as long as it plays or is paused, and gives it back
// when it drops out of the frame's voice list. Every clip is converted to
// 16-bit PCM and uploaded once, on its first play, and its buffer is freed
// once the clip itself is gone. The model owns the clock: pitch, gain and
// looping are copied each frame, and a start, seek or resume moves the AL
// source to the model's position. A one-shot then plays out on the device's
// clock (replaying its tail after a stall would be worse than a few
// milliseconds of disagreement); a loop that drifts more than a tenth of a
// second from the model is put back in place.
//
// Sound is not positional: sources are relative to the listener, at its
// position, without distance roll-off.
//
// Without a sound card, ALSOFT_DRIVERS=null gives OpenAL Soft a silent
// device, which is what the tests use.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace td {

class OpenALBackend final : public AudioBackend {
public:
    // nullptr (with a log line) when no device or context opens.
    static std::unique_ptr<OpenALBackend> Open(int maxVoices = 32);
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    const char* name() const override { return "openal"; }
    void Present(std::span<const AudioVoice> voices) override;

    struct Stats {
        int pooledSources = 0;  // AL sources opened
        int activeVoices = 0;   // of those, lent to a model source
        int buffers = 0;        // clips resident on the device
        int uploads = 0;        // clip uploads since opening
        int droppedVoices = 0;  // voices that found no free AL source
    };
    Stats stats() const;

    // The AL side of one model source, for tests and the debug overlay.
    struct VoiceInfo {
        bool found = false;
        bool alPlaying = false;
        bool alPaused = false;
        bool looping = false;
        float pitch = 0;
        float gain = 0;
        float offset = 0;  // seconds, as AL reports it
    };
    VoiceInfo Inspect(uint64_t sourceId) const;

    const char* deviceName() const;

private:
    struct Impl;
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The device backend when a device opens, otherwise the null backend and a
// log line: the game plays on in silence.
std::unique_ptr<AudioBackend> CreateDeviceAudioBackend();

}  // namespace td
