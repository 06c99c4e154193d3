// Animation clips as data: keyframed curves that drive child transforms and
// named floats, plus events at given times.
//
// A clip is immutable once shared (AnimationClipRef); players keep their own
// playback state. Curves interpolate linearly, by cubic Hermite segments with
// per-key tangents (value units per second), or hold each key (step). Before
// the first key a curve reads the first value, after the last the last value.
//
// JSON form (content authors clips this way):
//   {"name": "Jump", "length": 0.8, "wrapMode": "once",
//    "curves": [
//      {"path": "body/armL", "property": "localEulerAngles.z",
//       "interpolation": "hermite", "keys": [[0, 0], [0.4, 30, 0, 0], [0.8, 0]]},
//      {"path": "", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.4, [0, 1.2, 0]]]},
//      {"path": "glow", "property": "float", "name": "alpha", "keys": [{"t": 0, "v": 1}]}],
//    "events": [{"time": 0.8, "function": "DeactiveBox"}]}
// A key is [t, v], [t, v, inTangent, outTangent] or {"t","v","in","out"}.
// Hermite keys without tangents get smooth ones (the slope between their
// neighbours; the first and last key flat, so a move eases in and out).
// "length" defaults to the last key time. A vector property
// ("localPosition", "localEulerAngles", "localScale") with [x, y, z] values
// expands into three curves.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace td {

// How playback continues at the end of a clip. Default defers to the clip's
// own mode (and a clip's Default means Once).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class Interpolation { Linear, Hermite, Step };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key, value per second
    float outTangent = 0;  // slope leaving the key
};

struct AnimationCurve {
    std::vector<Keyframe> keys;  // kept sorted by time
    Interpolation interpolation = Interpolation::Linear;

    float Evaluate(float t) const;
    // Inserts in time order (a key at an existing time replaces it).
    void AddKey(float time, float value, float inTangent = 0, float outTangent = 0);
    // Tangents from the neighbouring keys, flat at both ends.
    void SmoothTangents();
    float duration() const { return keys.empty() ? 0.0f : keys.back().time; }

    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
};

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Float,  // a named float on the target, see AnimatedFloatTarget
};

// One curve bound to a property of the object at `path` below the animated
// object ("" is the object itself, "body/armL" walks down by names).
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::string floatName;  // for AnimatedProperty::Float
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    // Length from the latest key when none was given; sorts events.
    void Finish();

    // nullptr (with a warning) when the value is not a clip object; bad
    // curves or keys are skipped with a warning and the rest is kept.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j);
    static std::shared_ptr<AnimationClip> FromJsonText(std::string_view text);
};
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// Clips by name, as content loads them and controllers refer to them.
class AnimationLibrary {
public:
    void Add(AnimationClipRef clip);  // replaces a clip of the same name
    AnimationClipRef Find(std::string_view name) const;
    // An array of clips, or {"clips": [...]}; returns how many were added.
    int LoadJson(const nlohmann::json& j);
    size_t size() const { return clips_.size(); }

private:
    std::vector<AnimationClipRef> clips_;
};

// Parsing helpers shared by the clip and controller loaders.
bool ParseWrapMode(std::string_view s, WrapMode& out);
const char* WrapModeName(WrapMode m);

// Implemented by components that take animated named floats (material
// values, interface alpha). The animated object's components are asked in
// order; every one that accepts the name gets the value.
class AnimatedFloatTarget {
public:
    virtual ~AnimatedFloatTarget() = default;
    virtual bool SetAnimatedFloat(std::string_view name, float value) = 0;
    // The value before animation, blended toward when weights sum below 1.
    virtual bool GetAnimatedFloat(std::string_view name, float& value) const { return false; }
};

// Implemented by components that react to clip events on their own object
// (a dialog hiding itself at the end of its close clip).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

}  // namespace td
