/*
 * Keeps the transform tree with its cached world matrices, and turns changes of activity into
 * component callbacks. Setters store local values and mark the subtree dirty; the world matrix is
 * rebuilt only when next read, parents first. Attaching a component, switching an object on or off
 * and re-parenting all end in RefreshActivity, which compares the state each component should have
 * with the one last delivered to it. These calls can therefore run game code before they return.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/World.h"

namespace td {

// ---------------------------------------------------------------- Transform

void Transform::MarkDirty() {
    // Invariant: a dirty transform has only dirty descendants, so stop early.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    dirty_ = false;  // force the walk below even if we were clean
    MarkDirty();
}

// The angles are kept as given, so 370 reads back as 370. SetLocalRotation instead derives them
// from the quaternion, which may give other angles for the same turn.
void Transform::SetLocalEulerAngles(Vec3 degrees) {
    localEuler_ = degrees;
    localRotation_ = Quat::Euler(degrees);
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    localEuler_ = localRotation_.EulerAngles();
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        // Reading the parent's matrix cleans the parent first, so a clean transform never sits
        // below a dirty one. MarkDirty's early stop relies on that.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        static uint64_t stamps = 0;
        // One counter serves all transforms and the first stamp is 1, leaving 0 for a matrix not
        // yet built. The stamp moves on with each rebuild, even if the values come out the same.
        worldStamp_ = ++stamps;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return localToWorldMatrix().GetTranslation(); }

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// Multiplies the local rotations up the parent chain instead of reading the matrix, so scale does
// not get into the result.
Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q); }

// A product per axis that ignores rotation: 3 under a parent of 2 gives 6. Under a turned child of
// an unevenly scaled parent it is only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* t = parent_; t; t = t->parent_) s = Scale(s, t->localScale_);
    return s;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Refuse cycles: a parent may not become its own descendant.
    assert(!newParent || !newParent->IsChildOf(this));
    // Holds where asserts are compiled out: the call then does nothing. IsChildOf is true for the
    // transform itself, so it cannot become its own parent either.
    if (newParent && newParent->IsChildOf(this)) return;
    // The world placement has to be read before the links change, as afterwards it would be worked
    // out through the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (keepWorld) {
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        // World scale 6 under a parent of scale 2 becomes local scale 3. On an axis where the
        // parent's scale is practically zero, the world value is kept instead of dividing.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        dirty_ = false;
        MarkDirty();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        dirty_ = false;
        MarkDirty();
    }
    // The new ancestors may be inactive, destroyed or prefabs, or the old ones may have been, so
    // the subtree's activity has to be worked out again.
    owner_->RefreshActivity();
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The transform is already out of the list, so size() is the last valid place: among three
    // siblings, index 9 becomes 2. Moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Takes the first live child that matches at each step and does not go back: if two children are
// called "a" and only the second has a "b", "a/b" finds nothing.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (!c->owner_->IsDestroyed() && c->owner_->name() == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::FindDeep(const std::string& name) const {
    for (Transform* c : children_) {
        // Skips the destroyed object's whole subtree, not just the object.
        if (c->owner_->IsDestroyed()) continue;
        if (c->owner_->name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

namespace {
uint64_t gLayerChanges = 0;
}  // namespace

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    if (layer < 0 || layer >= 32) return;
    // Setting the same layer again does not count, so lists kept by layer are not rebuilt for
    // nothing.
    if (layer_ != layer) ++gLayerChanges;
    layer_ = layer;
}

uint64_t GameObject::LayerChanges() { return gLayerChanges; }

bool GameObject::IsPrefab() const {
    for (const Transform* t = &transform_; t; t = t->parent_)
        if (t->owner_->prefab_) return true;
    return false;
}

// One inactive, destroyed or prefab ancestor is enough to make the object inactive. Nothing is
// cached; each call walks up to the root.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent_) {
        const GameObject* o = t->owner_;
        if (!o->activeSelf_ || o->destroyed_ || o->prefab_) return false;
    }
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActivity();
}

// The owner, the list entry and the registration must be in place before RefreshActivity, since
// Awake and OnEnable may run inside it. On an active object they have run by the time AddComponent
// returns.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_->Register(raw);
    RefreshActivity();
}

// Ignores null and components of other objects. The component stays in the owner's list for now;
// the world is only handed the pointer to free.
void GameObject::DestroyComponent(Component* c) {
    if (!c || c->owner_ != this) return;
    world_->pendingComponentFree_.push_back(c);
    if (c->liveEnabled_) {
        c->liveEnabled_ = false;
        world_->SyncLive(c);
        c->OnDisable();
    }
    // With enabled_ off, a later RefreshActivity finds the component not live and does not enable
    // it again.
    c->enabled_ = false;
}

// Calling this with nothing changed delivers nothing, so callers need not check first.
void GameObject::RefreshActivity() {
    bool active = activeInHierarchy();
    // Index loops: callbacks may add components or children as we go.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Activity is asked again for each component, because an earlier callback may have
        // switched the object off. Awake does not depend on enabled_, and awoken_ is set first so
        // that a nested refresh cannot deliver it twice.
        if (active && !c->awoken_ && activeInHierarchy()) {
            c->awoken_ = true;
            c->Awake();
        }
        // Worked out after Awake, which may itself have disabled the component or the object.
        bool live = activeInHierarchy() && c->enabled_ && !destroyed_;
        if (live && !c->liveEnabled_) {
            c->liveEnabled_ = true;
            world_->SyncLive(c);
            // Start is only queued here, so OnEnable comes before it.
            if (!c->started_) world_->startQueue_.push_back(c);
            c->OnEnable();
        } else if (!live && c->liveEnabled_) {
            c->liveEnabled_ = false;
            world_->SyncLive(c);
            c->OnDisable();
            // A component that is merely disabled keeps its routines; they stop here when the
            // object itself is no longer active.
            if (!activeInHierarchy()) c->StopAllRoutines();
        }
    }
    // Children are visited even if nothing changed here, since their activity depends on every
    // ancestor. Their callbacks come after this object's own.
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->owner_->RefreshActivity();
}

}  // namespace td
