/*
 * Keeps each source's playback state and a process-wide list of the sources that are playing or
 * paused. Play enters a source in the list, Advance moves its position frame by frame, and Stop
 * resets it and takes it out. Each source stores its own place in the list, so removal needs no
 * search. Playback counts only while the source still has the clip it started with. The list and
 * counters are plain statics without locks, so all of this must stay on one thread.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {

// Starts at 1, so the default sourceId of 0 in an AudioVoice matches no source.
uint64_t gNextSourceId = 1;

void Register(std::vector<AudioSource*>& list, AudioSource* s, int& index) {
    // A source that is restarted while listed keeps its place instead of being entered twice.
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(s);
}

void WarnOnceWithoutSystem() {
    static bool warned = false;
    if (warned) return;
    Engine* e = Engine::Current();
    if (e && AudioSystem::Find(*e)) return;
    warned = true;
    TD_LOG_WARN("audio", "a source plays but no AudioSystem is installed: sources will not advance");
}

std::map<std::string, long long, std::less<>>& ClipStarts() {
    static std::map<std::string, long long, std::less<>> starts;
    return starts;
}

void CountStart(const AudioClip& clip) {
    const std::string_view name = clip.name.empty() ? std::string_view("(unnamed)") : std::string_view(clip.name);
    auto& starts = ClipStarts();
    // Looking up by string_view first means a std::string is built only for a new name.
    if (auto it = starts.find(name); it != starts.end())
        ++it->second;
    else
        starts.emplace(std::string(name), 1);
}

}  // namespace

const std::map<std::string, long long, std::less<>>& AudioClipStarts() { return ClipStarts(); }

std::vector<AudioSource*>& SoundingAudioSources() {
    static std::vector<AudioSource*> list;
    return list;
}

AudioSource::Playback::Playback() : id(gNextSourceId++) {}

// Without this the list would keep a pointer to a freed source.
AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
    GameObject* owner = gameObject();
    // A refused call leaves the playback as it was, whereas an unusable clip, below, stops it.
    if (!owner || !IsActiveAndEnabled() || owner->IsPrefab()) {
        TD_LOG_DEBUG("audio", "Play on a source that is not live ('%s')", owner ? owner->name().c_str() : "?");
        return;
    }
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) {
        Stop();
        return;
    }
    WarnOnceWithoutSystem();
    // Kept only to compare with clip, never dereferenced.
    playback_.clip = clip.get();
    playback_.position = 0;
    playback_.playing = true;
    playback_.paused = false;
    playback_.startFrame = Time::frameCount();
    playback_.serial++;
    CountStart(*clip);
    Register(SoundingAudioSources(), this, playback_.registryIndex);
}

void AudioSource::Stop() {
    Playback& p = playback_;
    p.playing = false;
    p.paused = false;
    p.position = 0;
    p.clip = nullptr;
    // Makes Stop harmless on a source that is not listed, so it can be called repeatedly.
    if (p.registryIndex < 0) return;
    // Swap-remove: the source moved into our place takes our index.
    auto& list = SoundingAudioSources();
    const size_t i = static_cast<size_t>(p.registryIndex);
    assert(i < list.size() && list[i] == this);
    if (i < list.size() && list[i] == this) {
        list[i] = list.back();
        list[i]->playback_.registryIndex = static_cast<int>(i);
        list.pop_back();
    }
    // Must come last: if this source was the final entry, the swap has just written i back into
    // its own index.
    p.registryIndex = -1;
}

void AudioSource::Pause() {
    // A paused source stays in the list, so the system still presents it.
    if (!Current()) return;
    playback_.playing = false;
    playback_.paused = true;
}

void AudioSource::UnPause() {
    if (!Current() || !playback_.paused) return;
    playback_.paused = false;
    playback_.playing = true;
}

bool AudioSource::isPlaying() const { return playback_.playing && clip.get() == playback_.clip; }
bool AudioSource::isPaused() const { return playback_.paused && clip.get() == playback_.clip; }

float AudioSource::time() const { return Current() ? static_cast<float>(playback_.position) : 0.0f; }

void AudioSource::SetTime(float seconds) {
    if (!Current()) return;
    // Play refuses a clip without frames or sample rate, so len is above 0 and fmod is defined. In
    // a 10 second clip a seek to 23 lands on 3 when looping, otherwise on 10.
    const double len = clip->length();
    double t = seconds > 0 ? seconds : 0.0;  // NaN goes to 0
    if (loop)
        t = std::fmod(t, len);
    else
        t = std::min(t, len);
    playback_.position = t;
    playback_.serial++;
}

// The comparison sends negative and NaN pitch to 0.
float AudioSource::EffectivePitch() const { return pitch > 0 ? std::min(pitch, kMaxPitch) : 0.0f; }

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    const float v = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    return v * AudioListener::volume();
}

void AudioSource::Advance(double seconds, long long frame) {
    if (!Current()) {
        Stop();  // the clip was swapped, or playback never started
        return;
    }
    // Skipping the start frame lets the sound be presented at position 0 first.
    if (!playback_.playing || frame == playback_.startFrame || AudioListener::pause()) return;
    const double len = clip->length();
    // From 1.95 in a 2 second clip, 0.1 seconds at pitch 1.5 reaches 2.1: a loop continues at 0.1,
    // any other source stops.
    double t = playback_.position + seconds * EffectivePitch();
    if (t >= len) {
        if (!loop) {
            Stop();
            return;
        }
        t = std::fmod(t, len);
    }
    playback_.position = t;
}

void AudioSource::OnEnable() {
    // Runs on every enable, so switching a source off and on again restarts its clip from the
    // beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace td
