/*
 * Builds an animator's state machine, either through chained Add calls or from JSON, and turns its
 * name references into vector indices. Both routes fill the same parameters, states and
 * transitions vectors with plain names, and nothing is resolved until Finish runs. Finish looks up
 * each name, drops transitions that cannot work, picks the default state and sets finished_; the
 * Add methods clear that flag again. The JSON loader skips entries it cannot read, then calls
 * Finish itself, while code that builds by hand must do so before sharing the controller.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonField.h"
#include "engine/core/Log.h"

namespace td {

// Fills all three default forms from the one float, so a reader can take the field that matches
// the type. The int is truncated toward zero and the bool is true for anything but 0: 2.7 gives
// 2.7, 2 and true, while 0.5 gives 0.5, 0 and true.
AnimatorController& AnimatorController::AddParameter(std::string paramName, AnimatorParameterType type,
                                                     float defaultValue) {
    AnimatorParameter p;
    p.name = std::move(paramName);
    p.type = type;
    p.defaultFloat = defaultValue;
    p.defaultInt = static_cast<int>(defaultValue);
    p.defaultBool = defaultValue != 0;
    parameters.push_back(std::move(p));
    finished_ = false;
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string stateName, AnimationClipRef clip, float speed) {
    AnimatorStateDef s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    s.speed = speed;
    states.push_back(std::move(s));
    finished_ = false;
    return *this;
}

// The returned reference points into the transitions vector, so set durations and conditions on it
// before the next AddTransition, which may reallocate the vector, and before Finish, which
// replaces it.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    finished_ = false;
    return transitions.back();
}

// Returns the first match, or -1 for an unknown name. Finish relies on the first-match rule to
// detect and settle duplicate state names.
int AnimatorController::StateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

namespace {
// Applied only to the source of a transition. A destination of "*" is looked up as an ordinary
// state name.
bool IsAnyState(const std::string& s) { return s.empty() || s == "*" || s == "Any State" || s == "AnyState"; }

// Tells whether a condition can test a parameter of this type: if and ifNot need a bool or
// trigger, the four comparisons a float or int.
bool ModeFits(ConditionMode m, AnimatorParameterType t) {
    switch (m) {
        case ConditionMode::If:
        case ConditionMode::IfNot:
            return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return t == AnimatorParameterType::Float || t == AnimatorParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return t == AnimatorParameterType::Int || t == AnimatorParameterType::Float;
    }
    return false;
}
}  // namespace

// Can be run again after further Add calls, since every index is computed afresh, but transitions
// dropped by an earlier run are gone. With states Idle and Open, "Idle" to "Open" resolves to 0
// and 1, "*" to "Idle" to -1 and 0, and a transition to "Opne" is dropped.
void AnimatorController::Finish() {
    // Duplicate state names would make name tests ambiguous: the first wins.
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorStateDef& s = states[i];
        // A later state of the same name finds the earlier index here. It stays in the vector, so
        // the indices of other states do not shift, but no name lookup reaches it.
        if (StateIndex(s.name) != static_cast<int>(i))
            TD_LOG_WARN("anim", "controller '%s': state '%s' named twice", name.c_str(), s.name.c_str());
        // Reset first, so a speed parameter that is missing or not a float leaves the state with
        // -1 instead of an index from an earlier run.
        s.speedParameterIndex = -1;
        if (!s.speedParameter.empty()) {
            int p = ParameterIndex(s.speedParameter);
            if (p < 0 || parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
                TD_LOG_WARN("anim", "controller '%s': state '%s' speed parameter '%s' is not a float parameter",
                            name.c_str(), s.name.c_str(), s.speedParameter.c_str());
            else
                s.speedParameterIndex = p;
        }
    }
    // Survivors are collected in their original order, which matters because transitions are tried
    // in order.
    std::vector<AnimatorTransition> kept;
    kept.reserve(transitions.size());
    for (AnimatorTransition& t : transitions) {
        t.fromIndex = IsAnyState(t.from) ? -1 : StateIndex(t.from);
        t.toIndex = StateIndex(t.to);
        bool ok = true;
        // A fromIndex of -1 also means any state, so an unknown source has to be told apart by its
        // name. Kept, it would fire from every state.
        if (!IsAnyState(t.from) && t.fromIndex < 0) {
            TD_LOG_WARN("anim", "controller '%s': transition from unknown state '%s' dropped", name.c_str(),
                        t.from.c_str());
            ok = false;
        }
        if (t.toIndex < 0) {
            TD_LOG_WARN("anim", "controller '%s': transition to unknown state '%s' dropped", name.c_str(),
                        t.to.c_str());
            ok = false;
        }
        for (AnimatorCondition& c : t.conditions) {
            c.parameterIndex = ParameterIndex(c.parameter);
            // The index test comes first because -1 cast to size_t would read far outside the
            // parameters vector.
            if (c.parameterIndex < 0 || !ModeFits(c.mode, parameters[static_cast<size_t>(c.parameterIndex)].type)) {
                TD_LOG_WARN("anim", "controller '%s': transition '%s' -> '%s' tests '%s' wrongly, dropped",
                            name.c_str(), t.from.c_str(), t.to.c_str(), c.parameter.c_str());
                ok = false;
            }
        }
        if (ok && !t.hasExitTime && t.conditions.empty()) {
            // It would be taken every frame.
            TD_LOG_WARN("anim", "controller '%s': transition '%s' -> '%s' has neither exit time nor condition, dropped",
                        name.c_str(), t.from.c_str(), t.to.c_str());
            ok = false;
        }
        // The finite test is needed as well as the sign test, because NaN < 0 is false. A duration
        // of -0.5 or NaN becomes 0, a cut without a cross-fade.
        if (!std::isfinite(t.duration) || t.duration < 0) t.duration = 0;
        if (!std::isfinite(t.exitTime) || t.exitTime < 0) t.exitTime = 0;
        if (ok) kept.push_back(std::move(t));
    }
    transitions = std::move(kept);
    defaultIndex_ = StateIndex(defaultState);
    // With no states the default index stays -1. An empty defaultState falls back to state 0
    // silently; only a name that was given and not found is warned about.
    if (defaultIndex_ < 0 && !states.empty()) {
        if (!defaultState.empty())
            TD_LOG_WARN("anim", "controller '%s': unknown default state '%s', first state used", name.c_str(),
                        defaultState.c_str());
        defaultIndex_ = 0;
    }
    finished_ = true;
}

// ------------------------------------------------------------------ JSON

namespace {

using nlohmann::json;

// Leaves out untouched when the word is unknown, so callers must check the result before using it.
bool ParseType(const std::string& s, AnimatorParameterType& out) {
    if (s == "float")
        out = AnimatorParameterType::Float;
    else if (s == "int" || s == "integer")
        out = AnimatorParameterType::Int;
    else if (s == "bool")
        out = AnimatorParameterType::Bool;
    else if (s == "trigger")
        out = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

bool ParseMode(const std::string& s, ConditionMode& out) {
    if (s == "if")
        out = ConditionMode::If;
    else if (s == "ifNot")
        out = ConditionMode::IfNot;
    else if (s == "greater")
        out = ConditionMode::Greater;
    else if (s == "less")
        out = ConditionMode::Less;
    else if (s == "equals")
        out = ConditionMode::Equals;
    else if (s == "notEqual")
        out = ConditionMode::NotEqual;
    else
        return false;
    return true;
}

// Gives the fallback for a missing key, a value that is not a number, or one that is not finite as
// a float, such as a double too large for float that turns infinite.
float NumberOr(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    float v = it->get<float>();
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Only a value that is not an object yields nullptr; a bad entry inside is skipped and loading
// goes on. Names are not checked against each other here, so a transition may name a state that
// was skipped, and Finish then drops it.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 const AnimationLibrary* clips) {
    if (!j.is_object()) {
        TD_LOG_WARN("anim", "an animator controller is not a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = JsonField(j, "name", "", nullptr);
    c->defaultState = JsonField(j, "defaultState", "", nullptr);

    if (auto it = j.find("parameters"); it != j.end() && it->is_array())
        for (const json& p : *it) {
            AnimatorParameterType type;
            // The order of these tests matters: indexing a const json object with a missing key is
            // undefined, so contains must pass first. ParseType comes last and sets type, which is
            // uninitialized until then.
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                !ParseType(JsonField(p, "type", "trigger", nullptr), type)) {
                TD_LOG_WARN("anim", "controller '%s': bad parameter, skipped", c->name.c_str());
                continue;
            }
            // A boolean default travels as 1 or 0 through the float argument, and AddParameter
            // turns it back into a bool.
            float def = 0;
            if (auto d = p.find("default"); d != p.end()) {
                if (d->is_boolean())
                    def = d->get<bool>() ? 1.0f : 0.0f;
                else if (d->is_number())
                    def = d->get<float>();
            }
            c->AddParameter(p["name"].get<std::string>(), type, def);
        }

    if (auto it = j.find("states"); it != j.end() && it->is_array())
        for (const json& s : *it) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                TD_LOG_WARN("anim", "controller '%s': a state has no name, skipped", c->name.c_str());
                continue;
            }
            AnimatorStateDef def;
            def.name = s["name"].get<std::string>();
            def.speed = NumberOr(s, "speed", 1);
            def.speedParameter = JsonField(s, "speedParameter", "", nullptr);
            if (auto cl = s.find("clip"); cl != s.end()) {
                if (cl->is_string()) {
                    // Without a library every clip named by a string counts as missing; the state
                    // is still kept, with an empty clip.
                    def.clip = clips ? clips->Find(cl->get<std::string>()) : nullptr;
                    if (!def.clip)
                        TD_LOG_WARN("anim", "controller '%s': state '%s' has no clip '%s'", c->name.c_str(),
                                    def.name.c_str(), cl->get<std::string>().c_str());
                } else if (cl->is_object()) {
                    def.clip = AnimationClip::FromJson(*cl);
                }
            }
            c->states.push_back(std::move(def));
        }

    if (auto it = j.find("transitions"); it != j.end() && it->is_array())
        for (const json& t : *it) {
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
                TD_LOG_WARN("anim", "controller '%s': a transition has no destination, skipped", c->name.c_str());
                continue;
            }
            AnimatorTransition tr;
            JsonFaults faults{"", "controller '" + c->name + "' transition", {}, "anim"};
            tr.from = JsonField(t, "from", "", &faults);
            tr.canTransitionToSelf = JsonField(t, "canTransitionToSelf", false, &faults);
            if (!faults.Empty()) continue;  // "from" of the wrong type must not read as any state
            tr.to = t["to"].get<std::string>();
            // The presence of a numeric exitTime is what switches the exit test on, so 0 differs
            // from leaving it out. Without it and without conditions, Finish drops the transition.
            if (auto e = t.find("exitTime"); e != t.end() && e->is_number()) {
                tr.hasExitTime = true;
                tr.exitTime = e->get<float>();
            }
            tr.duration = NumberOr(t, "duration", 0);
            tr.offset = NumberOr(t, "offset", 0);
            bool bad = false;
            if (auto cs = t.find("conditions"); cs != t.end() && cs->is_array())
                for (const json& cj : *cs) {
                    AnimatorCondition cond;
                    if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string() ||
                        !ParseMode(JsonField(cj, "mode", "if", nullptr), cond.mode)) {
                        bad = true;
                        continue;
                    }
                    cond.parameter = cj["parameter"].get<std::string>();
                    cond.threshold = NumberOr(cj, "threshold", 0);
                    tr.conditions.push_back(std::move(cond));
                }
            if (bad) {
                // A condition we cannot read would make the transition looser than authored.
                TD_LOG_WARN("anim", "controller '%s': transition to '%s' has a bad condition, dropped", c->name.c_str(),
                            tr.to.c_str());
                continue;
            }
            c->transitions.push_back(std::move(tr));
        }
    // Runs after all three sections are read, so the indices refer to the final vectors.
    c->Finish();
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(std::string_view text,
                                                                     const AnimationLibrary* clips) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        TD_LOG_WARN("anim", "animator controller text is not valid JSON");
        return nullptr;
    }
    return FromJson(j, clips);
}

}  // namespace td
