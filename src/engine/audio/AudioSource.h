// Sound clips and sources as the game sees them.
//
// A source is a component with a clip, pitch, volume and loop flag; Play()
// starts it and isPlaying() tells whether it still sounds. The model keeps
// its own playback position (clip length / pitch, in unscaled time), so
// headless runs behave exactly like runs with a sound card; a mixer backend
// (OpenAL, or none) presents the same sources.
#pragma once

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
    float length() const {
        return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
    TD_COMPONENT(AudioSource)
public:
    AudioClipRef clip;
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const;
};

}  // namespace td
