// The clip player: named clips, each with its own playback state.
//
// Play(name) starts a clip and stops the others; CrossFade(name, seconds)
// fades it in while the others fade out and stop. A state keeps its time
// while it plays: playing a clip that is already playing does not rewind it
// (set its time to 0 first to restart it). Stop rewinds.
//
// The animation system advances every live player once a frame after the
// frame's updates, delayed calls and routines (the engine's AfterUpdate
// phase), by the frame's game time (so a time scale of 0 freezes it) or by
// unscaled time when useUnscaledTime is set. Each frame: state times move by
// delta x speed, fades move their weights at 1/fadeLength per second, the
// blended pose is written (see PoseMixer), then crossed clip events are
// sent. A Once state that reaches its end writes its last pose, stops and
// rewinds; the pose is held. ClampForever holds the last pose and keeps
// playing; Loop and PingPong go round.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseMixer.h"
#include "engine/scene/Component.h"

namespace td {

class AnimationState {
public:
    std::string name;
    AnimationClipRef clip;
    float time = 0;   // seconds; a looping state's time runs on past the length
    float speed = 1;  // may be negative (plays backwards)
    float weight = 0;
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's
    bool enabled = false;                   // playing

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    // The mode in effect once Default is resolved.
    WrapMode effectiveWrapMode() const;

private:
    friend class Animation;
    float targetWeight_ = 1;
    float fadeRate_ = 0;  // weight per second; 0: no fade
    bool stopWhenFaded_ = false;
    bool fresh_ = false;  // started since the last step: events at its start time count
};

class Animation : public Component {
    TD_COMPONENT(Animation)
public:
    Animation() = default;
    Animation(const Animation& o);

    AnimationClipRef clip;          // the default clip, played by Play()
    bool playAutomatically = true;  // play the default clip when enabled
    bool useUnscaledTime = false;   // run on while the game clock is stopped

    // Adds a playback state for clip under name (the clip's own name when
    // empty); a state of that name is replaced.
    void AddClip(AnimationClipRef c, std::string name = {});
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationClipRef GetClip(std::string_view name) const;

    // False (and nothing changes) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    // Rewinds a clip without stopping it.
    void Rewind(std::string_view name);

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    std::span<const std::unique_ptr<AnimationState>> states() const { return states_; }

    // Writes the current pose now, without advancing time.
    void Sample();
    // Advances by dt seconds and writes the pose; the animation system calls this.
    void Step(float dt);
    // Looks the animated objects up again (after children were rebuilt).
    void Rebind() { mixer_.Reset(); }

    // Called for every clip event, besides the receivers on this object.
    // Not copied to clones.
    std::function<void(const AnimationEvent&)> onEvent;

    // The value a clip last wrote to a named float at path.
    bool TryGetAnimatedFloat(std::string_view path, std::string_view name, float& out) const {
        return mixer_.TryGetFloat(path, name, out);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animation() override;

private:
    void WritePose(bool advance, float dt);
    void SendEvents();

    std::vector<std::unique_ptr<AnimationState>> states_;
    PoseMixer mixer_;
    struct PendingEvent {
        AnimationClipRef clip;
        int index;
    };
    std::vector<PendingEvent> pending_;
};

}  // namespace td
