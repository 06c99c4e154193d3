// The data of a small state machine for Animator: parameters, states (a
// clip and a speed each), transitions between them and a default state.
//
// A transition leaves its source state (or any state) when all of its
// conditions hold and, if it has an exit time, once the source has played to
// that normalized time (for a looping source below 1: at that point of each
// cycle, and for the rest of the cycle). Transitions are tried in order, the
// any-state ones first; the first that passes is taken, at most one a frame,
// and it consumes the triggers its conditions read. A transition with a
// duration cross-fades over that many seconds; no transition is tried until
// it has ended.
//
// JSON form:
//   {"name": "Dialog", "defaultState": "Idle",
//    "parameters": [{"name": "TriOpen", "type": "trigger"},
//                   {"name": "speed", "type": "float", "default": 1}],
//    "states": [{"name": "Idle", "clip": "DialogIdle"},
//               {"name": "Open", "clip": {...a clip...}, "speed": 1.5, "speedParameter": "speed"}],
//    "transitions": [{"from": "Idle", "to": "Open", "duration": 0.1,
//                     "conditions": [{"parameter": "TriOpen", "mode": "if"}]},
//                    {"from": "Open", "to": "Idle", "exitTime": 1},
//                    {"from": "*", "to": "Idle", "conditions": [...], "canTransitionToSelf": false}]}
// "from" "*" (or "Any State", or none) is any state. Condition modes: if,
// ifNot, greater, less, equals, notEqual. Clips by name come from a library.
// States, transitions or conditions that do not make sense are dropped with
// a warning; the rest is kept.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace td {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameterIndex = -1;  // resolved by Finish
};

struct AnimatorTransition {
    std::string from;  // empty: any state
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;                // normalized time of the source
    float duration = 0;                // seconds of cross-fade
    float offset = 0;                  // normalized time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
    int fromIndex = -1;  // resolved by Finish; -1 any state
    int toIndex = -1;
};

struct AnimatorStateDef {
    std::string name;
    AnimationClipRef clip;  // may be empty: the state then lasts one second
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying speed, if set
    int speedParameterIndex = -1;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty or unknown

    // Building in code; call Finish before sharing.
    AnimatorController& AddParameter(std::string paramName, AnimatorParameterType type, float defaultValue = 0);
    AnimatorController& AddState(std::string stateName, AnimationClipRef clip, float speed = 1);
    AnimatorTransition& AddTransition(std::string from, std::string to);

    // Resolves names to indices and drops what cannot work (with a warning).
    void Finish();
    bool finished() const { return finished_; }
    int StateIndex(std::string_view stateName) const;
    int ParameterIndex(std::string_view paramName) const;
    int defaultStateIndex() const { return defaultIndex_; }

    // nullptr when the value is not a controller object. Clips named by a
    // string are looked up in clips (missing ones leave the state empty).
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const AnimationLibrary* clips);
    static std::shared_ptr<AnimatorController> FromJsonText(std::string_view text, const AnimationLibrary* clips);

private:
    bool finished_ = false;
    int defaultIndex_ = -1;
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace td
