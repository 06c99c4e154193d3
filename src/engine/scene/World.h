// The world: every scene object, layers by name, clone and destroy.
//
// One world per engine. Objects are kept in a slot table; a handle resolves
// while its object lives. Destroy() takes effect for game code at once (the
// handle reads as absent, callbacks stop) and frees the object at the end of
// the frame, so a callback may destroy what it is iterating over.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

namespace td {

// A set of layers, one bit per layer index.
struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0}; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u); }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the current engine runs; handles resolve against it.
    static World* Current();
    static void SetCurrent(World* w);

    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Deep copy of a template with its components, placed under parent keeping
    // the template's local placement. References between objects inside the
    // template are remapped to the copies.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Gone for game code at once; freed at the end of the frame (or after
    // delay seconds of game time, counted by the engine).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(ObjectHandle h, float delay = 0) { Destroy(h.Get(), delay); }

    GameObject* Resolve(ObjectHandle h) const;
    // First live root object, then any live object, with that name.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return live_; }

    // Layers by name, as masks are written in content ("ZPL-Terrain").
    int NameToLayer(const std::string& name);       // registers unknown names
    int LayerIndex(const std::string& name) const;  // -1 when unknown
    const std::string& LayerName(int layer) const;
    LayerMask GetMask(std::initializer_list<const char*> names);

    // Objects that survive LoadScene.
    void KeepAcrossScenes(GameObject* root);
    // The tree under root becomes new objects to everyone holding a handle
    // to it (those handles go empty), as if destroyed and created again: a
    // pooled object put away must not be reached through its last use.
    void Reissue(GameObject& root);
    // Destroys every root object not kept across scenes.
    void ClearScene();

    // Loop services, called by the engine.
    void FlushStarts();  // Start of components that became live since last time
    template <class F>
    void ForEachLiveComponent(F&& f) {
        Walk(liveBits_, 0, f);
    }
    // The loop's per-frame hooks: only components that have the hook.
    template <class F>
    void ForEachFixedUpdate(F&& f) {
        Walk(fixedBits_, Component::kQuietFixed, f);
    }
    template <class F>
    void ForEachUpdate(F&& f) {
        Walk(updateBits_, Component::kQuietUpdate, f);
    }
    template <class F>
    void ForEachLateUpdate(F&& f) {
        Walk(lateBits_, Component::kQuietLate, f);
    }
    void TickDelayedDestroys(float scaledDelta);
    void FlushDestroyed();
    bool HasPendingDestroys() const { return !pendingFree_.empty(); }

private:
    friend class GameObject;
    friend class Component;
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint64_t id = 0;
    };
    struct DelayedDestroy {
        ObjectHandle handle;
        float remaining;
    };
    GameObject* NewObject(const std::string& name);
    void Register(Component* c);
    void MarkDestroyed(GameObject* o);
    GameObject* CloneTree(const GameObject* src, Transform* parent,
                          std::vector<std::pair<const GameObject*, GameObject*>>& map);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t live_ = 0;
    std::vector<Component*> order_;   // creation order; nullptr once removed
    std::vector<uint64_t> liveBits_;  // per order_ entry: enabled and started
    size_t orderHoles_ = 0;           // nullptr entries not yet compacted away
    // Per-hook sets: live and not known to lack the hook.
    std::vector<uint64_t> fixedBits_, updateBits_, lateBits_;
    template <class F>
    void Walk(std::vector<uint64_t>& bits, uint8_t quiet, F& f) {
        // Index loop: components added during the walk wait for the next one.
        // The pool keeps most components asleep: a bit per component (set
        // while it is enabled and started) skips them without touching
        // each one. The word is read afresh after every call, so what a
        // callback wakes or stops further on is seen as before.
        const size_t n = order_.size();
        size_t i = 0;
        while (i < n) {
            const size_t word = i >> 6;
            const uint64_t b = bits[word] >> (i & 63);
            if (b == 0) {
                i = (word + 1) << 6;
                continue;
            }
            i += static_cast<size_t>(__builtin_ctzll(b));
            if (i >= n) break;
            Component* c = order_[i];
            if (c && c->liveEnabled_ && c->started_ && !c->owner_->IsDestroyed()) {
                f(c);
                // Frees wait for the frame's end, so c is still there.
                if (c->quiet_ & quiet) bits[i >> 6] &= ~(uint64_t{1} << (i & 63));
            }
            ++i;
        }
    }
    void ResizeBits() {
        const size_t words = (order_.size() + 63) / 64;
        for (auto* v : {&liveBits_, &fixedBits_, &updateBits_, &lateBits_}) v->resize(words, 0);
    }
    void ClearBits(uint32_t i) {
        const uint64_t bit = uint64_t{1} << (i & 63);
        for (auto* v : {&liveBits_, &fixedBits_, &updateBits_, &lateBits_}) (*v)[i >> 6] &= ~bit;
    }
    // Brings a component's bits up to date after its enabled or started state changed.
    void SyncLive(const Component* c) {
        const uint32_t i = c->orderIndex_;
        if (i >= order_.size() || order_[i] != c) return;
        const uint64_t bit = uint64_t{1} << (i & 63);
        const bool live = c->liveEnabled_ && c->started_;
        auto set = [&](std::vector<uint64_t>& v, bool on) {
            if (on)
                v[i >> 6] |= bit;
            else
                v[i >> 6] &= ~bit;
        };
        set(liveBits_, live);
        set(fixedBits_, live && !(c->quiet_ & Component::kQuietFixed));
        set(updateBits_, live && !(c->quiet_ & Component::kQuietUpdate));
        set(lateBits_, live && !(c->quiet_ & Component::kQuietLate));
    }
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> pendingFree_;
    std::vector<Component*> pendingComponentFree_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<GameObject*> dueScratch_;
    std::vector<ObjectHandle> kept_;
    std::array<std::string, 32> layerNames_{};
};

}  // namespace td
