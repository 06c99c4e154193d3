// Scene objects and their transforms.
//
// A GameObject has a name, a tag, a layer, an own active flag, a transform
// and a list of components. Objects live in a World, which owns them; game
// code keeps ObjectHandles, never raw pointers, across frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class World;
class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    // Euler angles in degrees, kept as they were set.
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 lossyScale() const;
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    const Mat4& localToWorldMatrix() const;
    // Changes whenever the world matrix does (this transform's or a
    // parent's move), and never repeats: a cache of something built from
    // the matrix is good while the stamp it was built at still holds.
    uint64_t worldStamp() const {
        localToWorldMatrix();
        return worldStamp_;
    }
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }

    Transform* parent() const { return parent_; }
    // Re-parents (nullptr: to the root). keepWorld keeps the world placement,
    // otherwise the local placement is kept and the world one follows the parent.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for n children without growing: an object that effects are parented
    // into during play (a coin's sparkle) makes room once, at build time.
    // Clones keep the room.
    void ReserveChildren(int n) { children_.reserve(static_cast<size_t>(n)); }
    Transform* GetChild(int i) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by name; "a/b" walks down a path.
    Transform* Find(const std::string& path) const;
    // First descendant (depth first, in child order) with that name.
    Transform* FindDeep(const std::string& name) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{};
    mutable uint64_t worldStamp_ = 0;
    mutable bool dirty_ = true;
};

class GameObject {
public:
    GameObject(World* world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    ObjectHandle handle() const { return {slot_, id_}; }
    uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Counts every change of any object's layer, so that what is kept by
    // layer (the physics queries' lists) knows when to look again.
    static uint64_t LayerChanges();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    // Destroy() was called: the object is gone for game code even if its
    // memory lives on to the end of the frame.
    bool IsDestroyed() const { return destroyed_; }
    // A template that is only ever cloned: never updated, drawn or touched.
    bool IsPrefab() const;
    void MarkPrefab(bool on) { prefab_ = on; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Itself first, then descendants depth first; inactive ones too when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children_)
            if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            for (auto& c : components_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children_) ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // Removes and destroys one component at the end of the frame.
    void DestroyComponent(Component* c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    // Delivers Awake/OnEnable/OnDisable after an activity change of the hierarchy.
    void RefreshActivity();

    World* world_;
    uint32_t slot_ = 0;
    uint64_t id_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool prefab_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* ComponentRef<T>::Get() const {
    GameObject* o = object.Get();
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace td
