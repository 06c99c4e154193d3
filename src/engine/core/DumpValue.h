// Values as the state dump writes them: floats in the shortest text that
// reads back as the same float (0.78, not 0.779999971389770508), vectors as
// arrays, scene references as the object's name or null, enumerations as
// their number, lists as arrays of their items.
//
// DumpValue is one overload set for every field table's dump; a layer above
// adds overloads for its own types in namespace td, where the list
// overload finds them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace td {

// The float's shortest decimal, carried as the double of that decimal so the
// JSON writer prints it as written; not-a-number and infinities are null.
inline nlohmann::json DumpFloat(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

inline nlohmann::json DumpVec(Vec2 v) { return nlohmann::json::array({DumpFloat(v.x), DumpFloat(v.y)}); }
inline nlohmann::json DumpVec(Vec3 v) {
    return nlohmann::json::array({DumpFloat(v.x), DumpFloat(v.y), DumpFloat(v.z)});
}
inline nlohmann::json DumpVec(Color c) {
    return nlohmann::json::array({DumpFloat(c.r), DumpFloat(c.g), DumpFloat(c.b), DumpFloat(c.a)});
}

inline nlohmann::json DumpName(ObjectHandle h) {
    GameObject* o = h.Get();
    return o ? nlohmann::json(o->name()) : nlohmann::json(nullptr);
}
template <class T>
nlohmann::json DumpName(const ComponentRef<T>& r) {
    return r.Get() ? DumpName(r.object) : nlohmann::json(nullptr);
}

inline nlohmann::json DumpValue(float f) { return DumpFloat(f); }
inline nlohmann::json DumpValue(int v) { return v; }
inline nlohmann::json DumpValue(int64_t v) { return v; }
inline nlohmann::json DumpValue(bool v) { return v; }
inline nlohmann::json DumpValue(const std::string& s) { return s; }
inline nlohmann::json DumpValue(Vec2 v) { return DumpVec(v); }
inline nlohmann::json DumpValue(Vec3 v) { return DumpVec(v); }
inline nlohmann::json DumpValue(Color c) { return DumpVec(c); }
inline nlohmann::json DumpValue(ObjectHandle h) { return DumpName(h); }
template <class T>
nlohmann::json DumpValue(const ComponentRef<T>& r) {
    return DumpName(r);
}
inline nlohmann::json DumpValue(const AudioClipRef& clip) {
    return clip ? nlohmann::json(clip->name) : nlohmann::json(nullptr);
}
template <class E>
requires std::is_enum_v<E> nlohmann::json DumpValue(E v) { return static_cast<int>(v); }
template <class List>
requires(!std::is_convertible_v<List, std::string>) && requires(const List& l) { l.begin() != l.end(); }
nlohmann::json DumpValue(const List& list) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& item : list) a.push_back(DumpValue(item));
    return a;
}

}  // namespace td
