// Binds clips to the objects below one animated object and blends weighted
// samples of them into the transforms and named floats.
//
// Every (path, property) pair a bound clip touches becomes a channel. Each
// frame the players call Begin, Add one weighted sample per playing clip,
// then Apply: a channel whose weights sum to 1 or more gets the weighted
// average; one with less gets the rest of the weight from its value at the
// time it was bound (the pose the object had before it was animated), so a
// fade in starts from that pose and a fade out returns to it. Channels that
// no playing clip touches are left alone and keep their last pose.
// Euler angles blend per axis, as authored.
//
// Bindings belong to one object: a copy of a mixer starts unbound, and a
// target found missing at binding is skipped (with one warning).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Handle.h"

namespace td {

class GameObject;

class PoseMixer {
public:
    PoseMixer() = default;
    PoseMixer(const PoseMixer&) {}
    PoseMixer& operator=(const PoseMixer&) {
        Reset();
        return *this;
    }

    // Forgets every binding; the next Bind looks the targets up again and
    // takes their current values as the rest pose.
    void Reset();
    // The binding of a clip under root, made on first use.
    int Bind(GameObject& root, const AnimationClipRef& clip);

    void Begin();
    void Add(int binding, float time, float weight);
    void Apply();

    // The value last written to a named float (false when none was).
    bool TryGetFloat(std::string_view path, std::string_view name, float& out) const;
    size_t channelCount() const { return channels_.size(); }

private:
    struct Channel {
        std::string path;
        AnimatedProperty property = AnimatedProperty::PositionX;
        std::string floatName;
        ObjectHandle target;
        float rest = 0;
        float sum = 0;
        float weight = 0;
        float last = 0;
        bool written = false;
    };
    struct Binding {
        AnimationClipRef clip;  // held so its address cannot be reused by another clip
        std::vector<int> channelOfTrack;
    };
    int ChannelFor(GameObject& root, const AnimationTrack& track, const std::string& clipName);

    std::vector<Channel> channels_;
    std::vector<Binding> bindings_;
};

// Sends e to onEvent, then to every enabled AnimationEventReceiver on o.
void SendAnimationEvent(GameObject* o, const std::function<void(const AnimationEvent&)>& onEvent,
                        const AnimationEvent& e);

// Calls f(index) for every event of clip crossed when play time goes from
// `from` to `to` (forward; `from` itself counts when includeFrom, as on the
// first frame of a play). Looping play time runs on past the length and
// each cycle is crossed in turn (at most 16 a frame).
template <class F>
void ForEachCrossedEvent(const AnimationClip& clip, float from, float to, bool includeFrom, bool looping, F&& f) {
    if (clip.events.empty() || to < from) return;
    const float len = clip.length;
    auto visit = [&](float lo, float hi, bool withLo) {
        for (size_t i = 0; i < clip.events.size(); ++i) {
            float t = clip.events[i].time;
            if ((t > lo || (withLo && t == lo)) && t <= hi) f(static_cast<int>(i));
        }
    };
    if (!looping || !(len > 0)) {
        float lo = from < 0 ? 0 : (from > len ? len : from);
        float hi = to < 0 ? 0 : (to > len ? len : to);
        if (hi > lo || includeFrom) visit(lo, hi, includeFrom);
        return;
    }
    long first = static_cast<long>(from / len);
    long last = static_cast<long>(to / len);
    if (last - first > 15) first = last - 15;
    for (long k = first; k <= last; ++k) {
        float base = static_cast<float>(k) * len;
        visit(from - base, to - base, includeFrom && k == first);
    }
}

}  // namespace td
