// Components: behaviour attached to a scene object, driven by the loop.
//
// The loop calls, for a component on an object active in the hierarchy and
// itself enabled (see engine/loop/Engine.h for the order within a frame):
//   Awake        once, when the object is first active (at creation when it is)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update
//   FixedUpdate  every fixed step (0.02 s of game time)
//   Update       every frame
//   LateUpdate   after every frame's updates, delayed calls and routines
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    when the object is really destroyed (end of frame)
// Contact and trigger callbacks arrive after each physics step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Handle.h"

namespace td {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct Routine;

// Lets cloning remap handles that point into the cloned hierarchy.
class ReferenceVisitor {
public:
    virtual ~ReferenceVisitor() = default;
    virtual void Visit(ObjectHandle& handle) = 0;
    void operator()(ObjectHandle& h) { Visit(h); }
};

class Component {
public:
    Component() = default;
    // A copy is a fresh, unattached component with the same settings.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;

    // Handles held by the component, so clones can point into their own copy.
    virtual void VisitReferences(ReferenceVisitor&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The loop stops calling a per-frame hook the component does not have:
    // these defaults note that they ran.
    virtual void FixedUpdate() { quiet_ |= kQuietFixed; }
    virtual void Update() { quiet_ |= kQuietUpdate; }
    virtual void LateUpdate() { quiet_ |= kQuietLate; }
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    // A pooled component taken into use again: Start runs anew at the next
    // flush once it is live, as for a component just added.
    void StartAgain();

    // Delayed calls by operation name, in seconds of game time.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float repeat, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();  // every delayed call of this component
    bool IsInvoking(const std::string& name) const;

    // Cooperative routines; they stop when the object is deactivated or destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;  // OnEnable delivered and OnDisable not yet
    enum : uint8_t { kQuietFixed = 1, kQuietUpdate = 2, kQuietLate = 4 };
    uint8_t quiet_ = 0;                 // hooks found to be the empty defaults
    uint32_t orderIndex_ = UINT32_MAX;  // place in the world's walk order
};

// dynamic_cast<T*> for components, remembered: the first cast from a given
// concrete class to T asks the language, later ones reuse its answer (T's
// place inside that class, or none), found by the pair of types in a small
// table. The game looks components up by type every frame; the language's
// cast walks the class graph and compares type names each time.
namespace detail {
struct CastMemo {
    const void* from = nullptr;  // the concrete class's type_info
    const void* to = nullptr;    // T's tag
    std::ptrdiff_t offset = 0;
    bool ok = false;
};
template <class T>
inline constexpr char kCastTag = 0;
CastMemo& CastSlot(const void* from, const void* to);
}  // namespace detail

template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    using Plain = std::remove_cv_t<T>;
    const void* from = &typeid(*c);
    const void* to = &detail::kCastTag<Plain>;
    detail::CastMemo& m = detail::CastSlot(from, to);
    if (m.from == from && m.to == to)
        return m.ok ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + m.offset) : nullptr;
    T* r = dynamic_cast<T*>(c);
    m = {from, to, r ? reinterpret_cast<const char*>(r) - reinterpret_cast<const char*>(c) : 0, r != nullptr};
    return r;
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

// Declares the clone and type name of a component class.
#define TD_COMPONENT(Type)                                                                                     \
public:                                                                                                        \
    std::unique_ptr<::td::Component> CloneComponent() const override { return std::make_unique<Type>(*this); } \
    const char* TypeName() const override { return #Type; }

// A typed reference to a component on some object, safe across destruction.
template <class T>
struct ComponentRef {
    ObjectHandle object;
    ComponentRef() = default;
    ComponentRef(T* c) : object(c ? c->gameObject() : nullptr) {}  // NOLINT
    T* Get() const;
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace td
