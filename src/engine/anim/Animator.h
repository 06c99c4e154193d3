// The state-machine animator: runs an AnimatorController on its object.
//
// Each frame (the animation system's step, after the frame's updates):
// the current state's time advances by delta x animator speed x state speed
// (x its speed parameter); a running cross-fade advances, and ends when its
// duration is over; otherwise the controller's transitions are tried (see
// AnimatorController.h) and the first that passes starts. Then the pose is
// written: the current state alone, or during a cross-fade both states with
// the weight moving linearly to the destination. Non-looping states hold
// their last pose while their normalized time runs on past 1.
//
// With no time passing (time scale 0, speed 0) nothing happens at all.
// A disabled animator does nothing: no time passes, no transition is taken,
// no pose is written; parameters set meanwhile wait for it. Deactivating its
// object sends the machine back to the default state when the object is
// shown again (unless keepStateOnDisable); disabling the component alone
// only pauses it. Parameters keep their values either way; a trigger stays
// set until a transition consumes it or ResetTrigger clears it.
// The current state is the source until a cross-fade ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseMixer.h"
#include "engine/scene/Component.h"

namespace td {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
    TD_COMPONENT(Animator)
public:
    Animator() = default;
    Animator(const Animator& o);
    ~Animator() override;

    AnimatorControllerRef runtimeAnimatorController;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Parameters by name; an unknown name or a type that does not match is
    // reported and ignored (getters then read 0 / false).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // triggers read as set / not set
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Empty when there is no controller or it has no state.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view name) const;
    bool IsInTransition() const;
    const std::string& GetNextStateName() const;  // empty unless in a cross-fade
    float GetCurrentStateNormalizedTime() const;
    float GetCurrentStateLength() const;

    // Jumps to a state now (any cross-fade is dropped), at a normalized time.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // Cross-fades from the current state to another over seconds.
    void CrossFade(std::string_view stateName, float seconds, float normalizedTime = 0);
    // Looks the animated objects up again and restarts at the default state.
    void Rebind();

    // Advances by dt seconds and writes the pose; the animation system calls this.
    void Step(float dt);

    // Called for every clip event, besides the receivers on this object.
    // Not copied to clones.
    std::function<void(const AnimationEvent&)> onEvent;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Slot {
        int state = -1;
        float time = 0;
        bool fresh = false;  // entered since the last step
    };

    bool Ready() const;  // the controller is installed and a state entered
    bool InstallController() const;
    const AnimatorParameter* Param(std::string_view name, AnimatorParameterType type, int& index) const;
    float StateLength(int state) const;
    bool StateLoops(int state) const;
    float StateSpeed(int state) const;
    void Enter(int state, float normalizedTime, float duration);
    bool TryTransitions(float prevNormalized);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Advance(Slot& s, float dt);

    // Lazily installed from runtimeAnimatorController; mutable so that the
    // state tests can set it up on first use.
    mutable AnimatorControllerRef source_;
    mutable AnimatorControllerRef active_;
    mutable std::vector<Value> values_;
    mutable Slot current_;
    mutable Slot next_;
    mutable bool inTransition_ = false;
    float transitionTime_ = 0;
    float transitionDuration_ = 0;
    bool resetOnEnable_ = false;
    mutable PoseMixer mixer_;
    struct PendingEvent {
        AnimationClipRef clip;
        int index;
    };
    std::vector<PendingEvent> pending_;
};

}  // namespace td
