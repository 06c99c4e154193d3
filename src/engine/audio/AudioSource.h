// Sound clips and sources as the game sees them.
//
// A source is a component with a clip, pitch, volume and loop flag; Play()
// starts it and isPlaying() tells whether it still sounds. The model keeps
// its own playback position, so headless runs behave exactly like runs with
// a sound card; a backend (OpenAL, or none) only presents what the model
// says. The AudioSystem (AudioSystem.h) advances every playing source once a
// frame, in the engine's AfterUpdate phase.
//
// Timing rules the game can rely on:
//   - Playback runs on unscaled time: a source keeps sounding while the game
//     clock is stopped (time scale 0). Pausing the game is not pausing the
//     sound; whoever pauses the game pauses its sources (Pause/UnPause), or
//     AudioListener::SetPause for everything.
//   - The position advances by the frame's unscaled seconds times pitch,
//     starting with the frame after Play(). A clip played once stops being
//     "playing" when the position reaches its length, i.e. after
//     length / pitch seconds; a looping clip wraps around.
//   - pitch is clamped to [0, kMaxPitch]; at 0 the position stands still.
//   - Play() always starts from the beginning, also on a paused source.
//   - isPlaying() is false while paused (the source still holds its place).
//   - Giving a playing source another clip stops it.
//   - A source on an inactive object, a disabled source or one on a template
//     does not play; deactivating or disabling a playing source stops it.
//   - Clones copy the settings (clip, pitch, volume, loop, mute,
//     playOnAwake), never the playback.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace td {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    // Seconds at pitch 1.
    float length() const {
        return sampleRate > 0 && channels > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
    TD_COMPONENT(AudioSource)
public:
    static constexpr float kMaxPitch = 3.0f;

    AudioClipRef clip;
    float pitch = 1;   // playback rate; 2 is an octave up and twice as fast
    float volume = 1;  // 0..1
    bool loop = false;
    bool mute = false;  // silent, but the position runs on
    bool playOnAwake = false;

    AudioSource() = default;
    AudioSource(const AudioSource&) = default;
    ~AudioSource() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;

    // Playback position in seconds of the clip (0 when stopped).
    float time() const;
    // Seeks a playing or paused source; ignored on a stopped one. A position
    // at or past the end of a clip played once ends it with the next update.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // What the audio system and backends read.
    uint64_t sourceId() const { return playback_.id; }
    uint32_t playSerial() const { return playback_.serial; }
    float EffectivePitch() const;
    float EffectiveVolume() const;  // volume, mute and the listener's volume

    // Advances a playing source by unscaled seconds; called by AudioSystem.
    void Advance(double unscaledSeconds, long long frame);

private:
    // Playback state. Copying a source (cloning a template) gives a fresh,
    // stopped playback with its own id.
    struct Playback {
        uint64_t id;
        const AudioClip* clip = nullptr;  // the clip playback started with
        double position = 0;
        long long startFrame = -1;
        uint32_t serial = 0;     // bumped at each start and seek
        int registryIndex = -1;  // place in the list of sounding sources
        bool playing = false;
        bool paused = false;
        Playback();
        Playback(const Playback&) : Playback() {}
        Playback& operator=(const Playback&) = delete;
    };
    bool Current() const { return (playback_.playing || playback_.paused) && clip.get() == playback_.clip; }
    Playback playback_;
};

// How many times each clip, by its name, has started playing since the
// process began (every Play() that actually starts it; a source that is not
// live starts nothing). A clip without a name counts as "(unnamed)". Only
// the first start of a clip name allocates.
const std::map<std::string, long long, std::less<>>& AudioClipStarts();

// Every source that is playing or paused, in no particular order. Sources
// add themselves at Play() and leave at Stop(); the audio system walks this.
std::vector<AudioSource*>& SoundingAudioSources();

}  // namespace td
