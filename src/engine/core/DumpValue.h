// Values as the state dump writes them: floats in the shortest text that
// reads back as the same float (0.78, not 0.779999971389770508), vectors as
// arrays, scene references as the object's name or null.
#pragma once

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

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

}  // namespace td
