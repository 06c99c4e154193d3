/*
 * Turns JSON into animation clips and evaluates the curves they hold. Text is parsed to JSON, each
 * clip reads its curves into single-value tracks and its events into a list, and a last step
 * settles the length and the event order. Bad input is mostly logged and skipped at the smallest
 * level, a key, a curve or an event, so the rest of the clip still loads. Curve evaluation relies
 * on keys sorted by time, an order that key insertion maintains. The library holds finished clips
 * under unique names.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonField.h"
#include "engine/core/Log.h"

namespace td {

// ------------------------------------------------------------------ curves

float AnimationCurve::Evaluate(float t) const {
    // An empty curve reads as 0, and times outside the keys hold the nearest end value. These
    // early returns also guarantee that the search below finds a key that is neither the first nor
    // past the end, so both neighbours exist.
    if (keys.empty()) return 0;
    if (!(t > keys.front().time)) return keys.front().value;  // NaN reads the first key too
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; t lies inside [a, b).
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    // With sorted keys the span is positive here; the check keeps a hand-filled, unsorted list
    // from dividing by zero.
    if (span <= 0) return b.value;
    float s = (t - a.time) / span;
    switch (interpolation) {
        case Interpolation::Step:
            return a.value;
        case Interpolation::Linear:
            return a.value + (b.value - a.value) * s;
        // Worked case: keys at 0 s (value 0, out tangent 4) and 2 s (value 4, in tangent 0), read
        // at 1 s. Then s = 0.5 and the weights are 0.5, 0.125, 0.5 and -0.125, giving 0 + 0.125 *
        // 2 * 4 + 0.5 * 4 - 0 = 3.
        case Interpolation::Hermite: {
            float s2 = s * s, s3 = s2 * s;
            float h00 = 2 * s3 - 3 * s2 + 1;
            float h10 = s3 - 2 * s2 + s;
            float h01 = -2 * s3 + 3 * s2;
            float h11 = s3 - s2;
            // Tangents are per second; the segment's span turns them into per-segment slopes.
            return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
        }
    }
    // Reached only when interpolation holds a value outside the three cases; the curve then
    // behaves like Step.
    return a.value;
}

// Inserts at the sorted place, so keys may arrive in any order. A key at exactly the same time
// replaces the old one, which keeps times distinct; a jump therefore cannot be made from two keys
// at one time.
void AnimationCurve::AddKey(float time, float value, float inTangent, float outTangent) {
    Keyframe k{time, value, inTangent, outTangent};
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe& a, float v) { return a.time < v; });
    if (it != keys.end() && it->time == time)
        *it = k;
    else
        keys.insert(it, k);
}

// Overwrites the tangents of all keys. An inner key gets the slope between its two neighbours: for
// keys (0, 0), (1, 2), (4, 8) the middle one gets (8 - 0) / (4 - 0) = 2. The first and last keys
// get 0, so a two-key curve eases in and out.
void AnimationCurve::SmoothTangents() {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (i > 0 && i + 1 < n) {
            float span = keys[i + 1].time - keys[i - 1].time;
            slope = span > 0 ? (keys[i + 1].value - keys[i - 1].value) / span : 0;
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
}

// One key is enough, since Evaluate returns its value both before and after its time.
AnimationCurve AnimationCurve::Constant(float value) {
    AnimationCurve c;
    c.keys.push_back({0, value});
    return c;
}

// Going through AddKey puts the ends in order even when t1 is before t0. When the two times are
// equal the second key replaces the first, and the curve is constant at v1.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.AddKey(t0, v0);
    c.AddKey(t1, v1);
    return c;
}

// ------------------------------------------------------------------ clips

void AnimationClip::Finish() {
    // A length of 0, a negative one or NaN means "not given", and the latest curve or event end is
    // used: curves lasting 1.5 s with an event at 2 s give 2. A positive length is kept even if
    // keys lie beyond it. With no tracks and no events the length ends as 0.
    if (!(length > 0)) {
        float last = 0;
        for (auto& t : tracks) last = std::max(last, t.curve.duration());
        for (auto& e : events) last = std::max(last, e.time);
        length = last;
    }
    // The stable sort leaves events that share a time in the order they were listed.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// Ignores case, underscores, hyphens and spaces, so "Clamp_Forever" matches "clampforever". On
// failure out is left untouched, which lets FromJson keep the clip's own default.
bool ParseWrapMode(std::string_view s, WrapMode& out) {
    struct Name {
        const char* text;
        WrapMode mode;
    };
    // "clamp" is another spelling of Once, not of ClampForever. The texts must be lower case and
    // without separators, because they are compared with the reduced name.
    static const Name names[] = {{"default", WrapMode::Default},   {"once", WrapMode::Once},
                                 {"clamp", WrapMode::Once},        {"loop", WrapMode::Loop},
                                 {"pingpong", WrapMode::PingPong}, {"clampforever", WrapMode::ClampForever}};
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold in non-ASCII text.
    for (char c : s)
        if (c != '_' && c != '-' && c != ' ') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& n : names)
        if (lower == n.text) {
            out = n.mode;
            return true;
        }
    return false;
}

// The names read back through ParseWrapMode to the same mode; the capital in "clampForever" is
// folded there.
const char* WrapModeName(WrapMode m) {
    switch (m) {
        case WrapMode::Default:
            return "default";
        case WrapMode::Once:
            return "once";
        case WrapMode::Loop:
            return "loop";
        case WrapMode::PingPong:
            return "pingpong";
        case WrapMode::ClampForever:
            return "clampForever";
    }
    return "default";
}

namespace {

using nlohmann::json;

// Only real JSON numbers count; a quoted number such as "1.5" gives the fallback.
float Number(const json& j, float fallback) { return j.is_number() ? j.get<float>() : fallback; }

// One scalar key: [t, v], [t, v, in, out] or {"t", "v", "in", "out"}; false when malformed.
bool ParseKey(const json& k, Keyframe& out, bool& hasTangents) {
    hasTangents = false;
    if (k.is_array()) {
        if (k.size() < 2 || !k[0].is_number() || !k[1].is_number()) return false;
        out.time = k[0].get<float>();
        out.value = k[1].get<float>();
        // Three elements, or tangents that are not numbers, still make a usable key; it just
        // counts as having no tangents.
        if (k.size() >= 4 && k[2].is_number() && k[3].is_number()) {
            out.inTangent = k[2].get<float>();
            out.outTangent = k[3].get<float>();
            hasTangents = true;
        }
        // A NaN time would break the sorted order that AddKey and Evaluate search by, so
        // non-finite times and values are refused.
        return std::isfinite(out.time) && std::isfinite(out.value);
    }
    if (k.is_object()) {
        auto t = k.find("t"), v = k.find("v");
        if (t == k.end() || v == k.end() || !t->is_number() || !v->is_number()) return false;
        out.time = t->get<float>();
        out.value = v->get<float>();
        auto in = k.find("in"), o = k.find("out");
        // In the object form one tangent alone is enough to set hasTangents; the other keeps the
        // value the Keyframe came with.
        if (in != k.end() && in->is_number()) out.inTangent = in->get<float>(), hasTangents = true;
        if (o != k.end() && o->is_number()) out.outTangent = o->get<float>(), hasTangents = true;
        return std::isfinite(out.time) && std::isfinite(out.value);
    }
    return false;
}

bool ScalarProperty(std::string_view p, AnimatedProperty& out) {
    struct Name {
        const char* text;
        AnimatedProperty prop;
    };
    // Both the "localEulerAngles" and "localEuler" spellings lead to the same properties. Matching
    // is exact, case included.
    static const Name names[] = {
        {"localPosition.x", AnimatedProperty::PositionX}, {"localPosition.y", AnimatedProperty::PositionY},
        {"localPosition.z", AnimatedProperty::PositionZ}, {"localEulerAngles.x", AnimatedProperty::EulerX},
        {"localEulerAngles.y", AnimatedProperty::EulerY}, {"localEulerAngles.z", AnimatedProperty::EulerZ},
        {"localEuler.x", AnimatedProperty::EulerX},       {"localEuler.y", AnimatedProperty::EulerY},
        {"localEuler.z", AnimatedProperty::EulerZ},       {"localScale.x", AnimatedProperty::ScaleX},
        {"localScale.y", AnimatedProperty::ScaleY},       {"localScale.z", AnimatedProperty::ScaleZ},
    };
    for (auto& n : names)
        if (p == n.text) {
            out = n.prop;
            return true;
        }
    return false;
}

// Answers with the X axis only; ParseCurve reaches Y and Z by counting on from it.
bool VectorProperty(std::string_view p, AnimatedProperty& firstAxis) {
    if (p == "localPosition")
        firstAxis = AnimatedProperty::PositionX;
    else if (p == "localEulerAngles" || p == "localEuler")
        firstAxis = AnimatedProperty::EulerX;
    else if (p == "localScale")
        firstAxis = AnimatedProperty::ScaleX;
    else
        return false;
    return true;
}

void ParseCurve(const json& c, const std::string& clipName, AnimationClip& clip) {
    if (!c.is_object()) {
        TD_LOG_WARN("anim", "clip '%s': a curve is not an object, skipped", clipName.c_str());
        return;
    }
    JsonFaults faults{"", "clip '" + clipName + "' curve", {}, "anim"};
    std::string path = JsonField(c, "path", "", &faults);
    std::string property = JsonField(c, "property", "", &faults);
    Interpolation interp = Interpolation::Linear;
    std::string interpName = JsonField(c, "interpolation", "linear", &faults);
    // The faults of all three reads are judged together, so one wrong field drops the whole curve.
    // An unknown interpolation name further down is milder: the curve is kept as linear.
    if (!faults.Empty()) {
        TD_LOG_WARN("anim", "clip '%s': a curve with a wrong field is skipped", clipName.c_str());
        return;
    }
    if (interpName == "hermite" || interpName == "smooth")
        interp = Interpolation::Hermite;
    else if (interpName == "step" || interpName == "constant")
        interp = Interpolation::Step;
    else if (interpName != "linear")
        TD_LOG_WARN("anim", "clip '%s': unknown interpolation '%s', linear used", clipName.c_str(), interpName.c_str());

    auto keysIt = c.find("keys");
    if (keysIt == c.end() || !keysIt->is_array()) {
        TD_LOG_WARN("anim", "clip '%s': curve '%s' '%s' has no keys, skipped", clipName.c_str(), path.c_str(),
                    property.c_str());
        return;
    }
    const json& keys = *keysIt;

    // A vector property is split into three scalar tracks that share path and interpolation, so
    // the rest of the system sees one value per track.
    AnimatedProperty first{};
    if (VectorProperty(property, first)) {
        AnimationTrack axes[3];
        for (int a = 0; a < 3; ++a) {
            axes[a].path = path;
            // Needs the X, Y and Z enumerators of each property to be consecutive in
            // AnimatedProperty; reordering them would send values to the wrong axis.
            axes[a].property = static_cast<AnimatedProperty>(static_cast<int>(first) + a);
            axes[a].curve.interpolation = interp;
        }
        for (const json& k : keys) {
            // [t, [x, y, z]] or {"t": t, "v": [x, y, z]}
            const json* t = nullptr;
            const json* v = nullptr;
            if (k.is_array() && k.size() >= 2)
                t = &k[0], v = &k[1];
            else if (k.is_object() && k.contains("t") && k.contains("v"))
                t = &k["t"], v = &k["v"];
            if (!t || !v || !t->is_number() || !v->is_array() || v->size() != 3 || !(*v)[0].is_number() ||
                !(*v)[1].is_number() || !(*v)[2].is_number()) {
                TD_LOG_WARN("anim", "clip '%s': bad key in '%s' '%s', skipped", clipName.c_str(), path.c_str(),
                            property.c_str());
                continue;
            }
            // The three axes are filled together, so they end up with the same key times, or all
            // empty when no key was usable.
            for (int a = 0; a < 3; ++a) axes[a].curve.AddKey(t->get<float>(), (*v)[a].get<float>());
        }
        for (auto& axis : axes) {
            if (axis.curve.keys.empty()) continue;
            // The vector key form carries no tangents, so Hermite curves have theirs computed
            // here.
            if (interp == Interpolation::Hermite) axis.curve.SmoothTangents();
            clip.tracks.push_back(std::move(axis));
        }
        return;
    }

    AnimationTrack track;
    track.path = path;
    track.curve.interpolation = interp;
    if (property == "float") {
        track.property = AnimatedProperty::Float;
        track.floatName = JsonField(c, "name", "", nullptr);
        if (track.floatName.empty()) {
            TD_LOG_WARN("anim", "clip '%s': float curve at '%s' has no name, skipped", clipName.c_str(), path.c_str());
            return;
        }
    } else if (!ScalarProperty(property, track.property)) {
        TD_LOG_WARN("anim", "clip '%s': unknown property '%s', curve skipped", clipName.c_str(), property.c_str());
        return;
    }
    bool allTangents = true;
    for (const json& k : keys) {
        Keyframe key;
        bool hasTangents = false;
        if (!ParseKey(k, key, hasTangents)) {
            TD_LOG_WARN("anim", "clip '%s': bad key in '%s' '%s', skipped", clipName.c_str(), path.c_str(),
                        property.c_str());
            continue;
        }
        // A single key without tangents clears this for the whole curve. With Hermite, the given
        // tangents of the other keys are then recomputed too, rather than mixed with computed
        // ones.
        allTangents = allTangents && hasTangents;
        track.curve.AddKey(key.time, key.value, key.inTangent, key.outTangent);
    }
    // A track without keys would evaluate to 0 and drive its property there, so it is not added.
    if (track.curve.keys.empty()) {
        TD_LOG_WARN("anim", "clip '%s': curve '%s' '%s' has no usable key, skipped", clipName.c_str(), path.c_str(),
                    property.c_str());
        return;
    }
    if (interp == Interpolation::Hermite && !allTangents) track.curve.SmoothTangents();
    clip.tracks.push_back(std::move(track));
}

}  // namespace

// Returns null only when the input is not an object or its name field is faulty. Other bad parts
// are skipped or replaced by defaults, and the clip is still returned.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) {
        TD_LOG_WARN("anim", "a clip is not a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    JsonFaults faults{"", "clip", {}, "anim"};
    clip->name = JsonField(j, "name", "", &faults);
    if (!faults.Empty()) return nullptr;
    if (clip->name.empty()) TD_LOG_WARN("anim", "a clip has no name");
    if (auto it = j.find("length"); it != j.end()) {
        // A length that is not a number becomes 0 without a warning, and Finish then works it out
        // as if it were absent.
        float len = Number(*it, 0);
        if (!(len >= 0) || !std::isfinite(len)) {
            TD_LOG_WARN("anim", "clip '%s': bad length, taken from its keys", clip->name.c_str());
            len = 0;
        }
        clip->length = len;
    }
    if (auto it = j.find("wrapMode"); it != j.end()) {
        // The type test must come first, since get<std::string>() throws on a value that is not a
        // string.
        if (!it->is_string() || !ParseWrapMode(it->get<std::string>(), clip->wrapMode))
            TD_LOG_WARN("anim", "clip '%s': unknown wrap mode, default used", clip->name.c_str());
    }
    if (auto it = j.find("curves"); it != j.end()) {
        if (it->is_array())
            for (const json& c : *it) ParseCurve(c, clip->name, *clip);
        else
            TD_LOG_WARN("anim", "clip '%s': curves is not a list", clip->name.c_str());
    }
    if (auto it = j.find("events"); it != j.end() && it->is_array()) {
        for (const json& e : *it) {
            // The function name is the one required field. Other fields that are missing or of the
            // wrong type keep their defaults, or 0 for time and float.
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string()) {
                TD_LOG_WARN("anim", "clip '%s': bad event, skipped", clip->name.c_str());
                continue;
            }
            AnimationEvent ev;
            auto field = [&](const char* key) -> const json* {
                auto it = e.find(key);
                return it == e.end() ? nullptr : &*it;
            };
            ev.functionName = e["function"].get<std::string>();
            if (auto* t = field("time")) ev.time = Number(*t, 0);
            if (auto* s = field("string"); s && s->is_string()) ev.stringParameter = s->get<std::string>();
            if (auto* f = field("float")) ev.floatParameter = Number(*f, 0);
            // Accepts only JSON integers: 3 is taken, while 3.0 is a floating-point value and
            // leaves the parameter alone.
            if (auto* i = field("int"); i && i->is_number_integer()) ev.intParameter = i->get<int>();
            clip->events.push_back(std::move(ev));
        }
    }
    // Has to come after the curves and events are read, because it takes the length from both and
    // sorts the events.
    clip->Finish();
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJsonText(std::string_view text) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value to
    // test for instead of a throw.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        TD_LOG_WARN("anim", "clip text is not valid JSON");
        return nullptr;
    }
    return FromJson(j);
}

// ------------------------------------------------------------------ library

void AnimationLibrary::Add(AnimationClipRef clip) {
    if (!clip) return;
    // A clip of the same name is replaced in its place, which keeps names unique. Clips without a
    // name all share the empty one, so a later nameless clip replaces an earlier one.
    for (auto& c : clips_)
        if (c->name == clip->name) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

// Matches the exact name, case included, and answers null when there is none.
AnimationClipRef AnimationLibrary::Find(std::string_view name) const {
    for (auto& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

int AnimationLibrary::LoadJson(const nlohmann::json& j) {
    const json* list = &j;
    // Takes either a bare array or an object with a "clips" member; an object without it falls
    // through to the warning and adds nothing.
    if (j.is_object() && j.contains("clips")) list = &j["clips"];
    if (!list->is_array()) {
        TD_LOG_WARN("anim", "clip list is not an array");
        return 0;
    }
    // Counts clips read, not library growth: two entries with the same name count as 2 but leave
    // one clip.
    int added = 0;
    for (const json& c : *list)
        if (auto clip = AnimationClip::FromJson(c)) {
            Add(std::move(clip));
            ++added;
        }
    return added;
}

}  // namespace td
