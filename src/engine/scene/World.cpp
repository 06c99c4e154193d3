/*
 * Owns scene objects from creation to release and tracks which components are live. Creating an
 * object gives it a slot and a fresh id; cloning copies a whole tree, remaps its inner handles and
 * only then activates it. Destroy zeroes the ids of a tree and queues its root, and FlushDestroyed
 * later runs OnDisable and OnDestroy and frees the memory. The bit sets share their positions with
 * order_, so the two must change together. FlushDestroyed must not run inside a component walk,
 * since it frees components and may renumber order_.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <functional>

#include "engine/core/Log.h"

namespace td {

namespace {
World* gCurrent = nullptr;
std::atomic<uint64_t> gNextId{1};

// Remaps handles that point into a cloned template onto the clone's objects.
class CloneRemap final : public ReferenceVisitor {
public:
    explicit CloneRemap(const std::vector<std::pair<const GameObject*, GameObject*>>& map) : map_(map) {}
    void Visit(ObjectHandle& h) override {
        // A handle to something outside the template matches no entry and stays as it is, so the
        // clone goes on referring to the same outside object.
        for (auto& [from, to] : map_)
            if (from->id() == h.id) {
                h = to->handle();
                return;
            }
    }

private:
    const std::vector<std::pair<const GameObject*, GameObject*>>& map_;
};
}  // namespace

ObjectHandle::ObjectHandle(const GameObject* o) {
    if (o && !o->IsDestroyed()) *this = o->handle();
}

GameObject* ObjectHandle::Get() const {
    World* w = World::Current();
    return (w && id) ? w->Resolve(*this) : nullptr;
}

World::World() {
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
}

World::~World() {
    // Tear down without callbacks into game code that may already be gone.
    for (auto& s : slots_) s.object.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }
void World::SetCurrent(World* w) { gCurrent = w; }

GameObject* World::NewObject(const std::string& name) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    auto obj = std::make_unique<GameObject>(this, name);
    obj->slot_ = slot;
    obj->id_ = gNextId.fetch_add(1);
    slots_[slot].id = obj->id_;
    slots_[slot].object = std::move(obj);
    ++live_;
    return slots_[slot].object.get();
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    GameObject* o = NewObject(name);
    if (parent) {
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
    }
    return o;
}

GameObject* World::Resolve(ObjectHandle h) const {
    if (h.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot];
    // Slots are reused, so the id decides: handle {5, 12} finds nothing once slot 5 holds object
    // 40. The zero test matters because MarkDestroyed zeroes the slot's id while the object is
    // still in memory, and a handle with id 0 would otherwise match it.
    return (s.id == h.id && h.id != 0) ? s.object.get() : nullptr;
}

void World::Register(Component* c) {
    c->orderIndex_ = static_cast<uint32_t>(order_.size());
    order_.push_back(c);
    // The bit sets must grow first, as SyncLive writes into them: the component at index 64 needs
    // a second 64-bit word.
    ResizeBits();
    SyncLive(c);
}

GameObject* World::CloneTree(const GameObject* src, Transform* parent,
                             std::vector<std::pair<const GameObject*, GameObject*>>& map) {
    GameObject* o = CreateObject(src->name_, parent);
    map.emplace_back(src, o);
    o->tag_ = src->tag_;
    o->layer_ = src->layer_;
    o->activeSelf_ = src->activeSelf_;
    Transform& t = o->transform_;
    t.localPosition_ = src->transform_.localPosition_;
    t.localEuler_ = src->transform_.localEuler_;
    t.localRotation_ = src->transform_.localRotation_;
    t.localScale_ = src->transform_.localScale_;
    t.children_.reserve(src->transform_.children_.capacity());
    for (auto& c : src->components_) {
        // A removed component stays in components_ until FlushDestroyed, so it is filtered out
        // here to keep it from coming back in the copy.
        if (std::find(pendingComponentFree_.begin(), pendingComponentFree_.end(), c.get()) !=
            pendingComponentFree_.end())
            continue;
        auto copy = c->CloneComponent();
        copy->owner_ = o;
        Register(copy.get());
        o->components_.push_back(std::move(copy));
    }
    for (Transform* ch : src->transform_.children_)
        if (!ch->owner_->destroyed_) CloneTree(ch->owner_, &t, map);
    return o;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    assert(original);
    if (!original || original->destroyed_) return nullptr;
    std::vector<std::pair<const GameObject*, GameObject*>> map;
    GameObject* root = CloneTree(original, parent, map);
    CloneRemap remap(map);
    // Runs after the whole tree is copied: a component on the root may refer to the last child,
    // which has no map entry before then.
    for (auto& [from, to] : map) {
        (void)from;
        for (auto& c : to->components_) c->VisitReferences(remap);
    }
    // Awake and OnEnable only once the whole copy exists, so that components
    // may look up their siblings and children.
    root->RefreshActivity();
    return root;
}

GameObject* World::Instantiate(const GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
    assert(original);
    if (!original || original->destroyed_) return nullptr;
    std::vector<std::pair<const GameObject*, GameObject*>> map;
    GameObject* root = CloneTree(original, parent, map);
    // Placed once the copy is linked to its parent but before RefreshActivity, so that Awake and
    // OnEnable find the object already in position.
    root->transform_.SetPosition(position);
    root->transform_.SetRotation(rotation);
    CloneRemap remap(map);
    for (auto& [from, to] : map) {
        (void)from;
        for (auto& c : to->components_) c->VisitReferences(remap);
    }
    root->RefreshActivity();
    return root;
}

void World::MarkDestroyed(GameObject* o) {
    o->destroyed_ = true;
    slots_[o->slot_].id = 0;  // handles read as absent from now on
    --live_;
    for (Transform* c : o->transform_.children_)
        if (!c->owner_->destroyed_) MarkDestroyed(c->owner_);
}

void World::Destroy(GameObject* o, float delay) {
    if (!o || o->destroyed_ || o->world_ != this) return;
    if (delay > 0) {
        // Holds a handle rather than a pointer, so the entry lapses by itself if the object is
        // destroyed earlier.
        delayed_.push_back({o->handle(), delay});
        return;
    }
    MarkDestroyed(o);
    pendingFree_.push_back(o);
}

// With a delay of 0.5 and steps of 0.2, remaining goes 0.3, 0.1, -0.1, so the object is destroyed
// on the third call. Due objects are collected before delayed_ is trimmed. Two entries for one
// object may fall due together; the second Destroy finds it already destroyed and returns.
void World::TickDelayedDestroys(float scaledDelta) {
    if (delayed_.empty()) return;
    // The list is kept between frames (moved out, as a destroy may come back here).
    std::vector<GameObject*> due = std::move(dueScratch_);
    due.clear();
    for (auto& d : delayed_) {
        d.remaining -= scaledDelta;
        if (d.remaining <= 0)
            if (GameObject* o = Resolve(d.handle)) due.push_back(o);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [&](const DelayedDestroy& d) { return d.remaining <= 0 || !Resolve(d.handle); }),
                   delayed_.end());
    for (GameObject* o : due) Destroy(o);
    due.clear();
    dueScratch_ = std::move(due);
}

void World::FlushStarts() {
    // Start may create more components; those start in the same flush.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c || c->started_ || !c->liveEnabled_ || c->owner_->destroyed_) continue;
        // Set and synced before the call, so that code run from Start already sees the component
        // as started and live.
        c->started_ = true;
        SyncLive(c);
        c->Start();
    }
    startQueue_.clear();
}

std::function<void(Component*)>& ComponentFreedHook();

void World::FlushDestroyed() {
    auto& freed = ComponentFreedHook();
    auto forget = [&](Component* c) {
        // Its own slot only (a scan of the whole order per component was the
        // cost of every destroy); compacted below once holes pile up.
        const uint32_t i = c->orderIndex_;
        if (i < order_.size() && order_[i] == c) {
            ClearBits(i);
            order_[i] = nullptr;
            ++orderHoles_;
        }
        // An index out of range makes SyncLive ignore the component from here on.
        c->orderIndex_ = UINT32_MAX;
        std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
        if (freed) freed(c);
    };
    // Components removed on their own.
    while (!pendingComponentFree_.empty()) {
        auto list = std::move(pendingComponentFree_);
        pendingComponentFree_.clear();
        for (Component* c : list) {
            GameObject* o = c->owner_;
            auto it = std::find_if(o->components_.begin(), o->components_.end(), [&](auto& p) { return p.get() == c; });
            if (it == o->components_.end()) continue;
            if (c->awoken_) c->OnDestroy();
            forget(c);
            o->components_.erase(it);
        }
    }
    // OnDestroy may destroy more objects: keep going until nothing is left.
    while (!pendingFree_.empty()) {
        auto roots = std::move(pendingFree_);
        pendingFree_.clear();
        for (GameObject* root : roots) {
            std::vector<GameObject*> tree;
            std::function<void(GameObject*)> gather = [&](GameObject* o) {
                tree.push_back(o);
                for (Transform* c : o->transform_.children_) gather(c->owner_);
            };
            gather(root);
            // Callbacks run over the whole tree before anything in it is freed, so OnDestroy in a
            // parent can still follow pointers to its children.
            for (GameObject* o : tree)
                for (auto& c : o->components_) {
                    if (c->liveEnabled_) {
                        c->liveEnabled_ = false;
                        SyncLive(c.get());
                        c->OnDisable();
                    }
                    if (c->awoken_) c->OnDestroy();
                }
            root->transform_.DetachFromParent();
            for (GameObject* o : tree) {
                for (auto& c : o->components_) forget(c.get());
                uint32_t slot = o->slot_;
                freeSlots_.push_back(slot);
                slots_[slot].object.reset();
            }
        }
    }
    // Compacting renumbers every component: only once the holes are many.
    if (orderHoles_ > 64 && orderHoles_ * 8 > order_.size()) {
        order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
        orderHoles_ = 0;
        for (auto* v : {&liveBits_, &fixedBits_, &updateBits_, &lateBits_}) v->assign((order_.size() + 63) / 64, 0);
        for (size_t i = 0; i < order_.size(); ++i) {
            order_[i]->orderIndex_ = static_cast<uint32_t>(i);
            SyncLive(order_[i]);
        }
    }
}

// Scans in slot order and, unlike FindWithTag, also finds inactive objects. A root match ends the
// search; a child match is held back in case a root follows.
GameObject* World::Find(const std::string& name) const {
    GameObject* any = nullptr;
    for (auto& s : slots_) {
        GameObject* o = s.object.get();
        if (!o || o->destroyed_ || o->name_ != name) continue;
        if (!o->transform_.parent_) return o;
        if (!any) any = o;
    }
    return any;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (auto& s : slots_)
        if (s.object && !s.object->destroyed_ && s.object->tag_ == tag && s.object->activeInHierarchy())
            return s.object.get();
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& s : slots_)
        if (s.object && !s.object->destroyed_ && !s.object->transform_.parent_) out.push_back(s.object.get());
    return out;
}

int World::NameToLayer(const std::string& name) {
    int idx = LayerIndex(name);
    if (idx >= 0) return idx;
    // New names take indices 8 to 31, and the unnamed ones below 8 are not handed out. When all
    // are taken the result is 0, the Default layer.
    for (int i = 8; i < 32; ++i)
        if (layerNames_[static_cast<size_t>(i)].empty()) {
            layerNames_[static_cast<size_t>(i)] = name;
            return i;
        }
    TD_LOG_WARN("scene", "no free layer for '%s'", name.c_str());
    return 0;
}

int World::LayerIndex(const std::string& name) const {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && layerNames_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& World::LayerName(int layer) const {
    static const std::string empty;
    return (layer >= 0 && layer < 32) ? layerNames_[static_cast<size_t>(layer)] : empty;
}

LayerMask World::GetMask(std::initializer_list<const char*> names) {
    LayerMask m{0};
    // "Water" and "UI" set bits 4 and 5, giving 48. An unknown name is registered on the way, so a
    // mask can be built before any object uses the layer.
    for (const char* n : names) m.bits |= 1u << NameToLayer(n);
    return m;
}

// Renews ids in place and leaves slots, parents and components alone. Entries in delayed_ and
// kept_ hold handles too, so those made for the earlier use lapse as well.
void World::Reissue(GameObject& root) {
    root.id_ = gNextId.fetch_add(1);
    slots_[root.slot_].id = root.id_;
    for (Transform* c : root.transform_.children_) Reissue(*c->owner_);
}

void World::KeepAcrossScenes(GameObject* root) {
    if (!root) return;
    // ClearScene weighs root objects only, so a child left attached would go down with its
    // parent's tree.
    if (root->transform_.parent_) root->transform_.SetParent(nullptr, true);
    kept_.push_back(root->handle());
}

void World::ClearScene() {
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](ObjectHandle h) { return !Resolve(h); }), kept_.end());
    for (GameObject* o : RootObjects()) {
        bool keep = std::any_of(kept_.begin(), kept_.end(), [&](ObjectHandle h) { return h.id == o->id_; });
        if (!keep) Destroy(o);
    }
    // The trees just destroyed no longer resolve, so their delayed entries go too, while those of
    // kept objects go on counting. OnDestroy and the release of memory wait for FlushDestroyed.
    delayed_.erase(
        std::remove_if(delayed_.begin(), delayed_.end(), [&](const DelayedDestroy& d) { return !Resolve(d.handle); }),
        delayed_.end());
}

}  // namespace td
