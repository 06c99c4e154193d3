// Handles to scene objects that read as absent once the object is destroyed.
//
// A handle names a slot of the world's object table and the id the object had
// when the handle was made. Ids are never reused within a process, so a handle
// kept past its object's destruction (or past the world it came from) can
// never resolve to some other object.
#pragma once

#include <cstdint>

namespace td {

class GameObject;

struct ObjectHandle {
    uint32_t slot = 0;
    uint64_t id = 0;  // 0: no object

    constexpr ObjectHandle() = default;
    constexpr ObjectHandle(uint32_t s, uint64_t i) : slot(s), id(i) {}
    ObjectHandle(const GameObject* object);  // NOLINT: a pointer reads as its handle

    // The object, or nullptr when it was destroyed or never existed.
    GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectHandle& o) const { return id == o.id; }
    bool IsNull() const { return id == 0; }
};

}  // namespace td
