/*
 * Turns clip curves into values on scene objects in two stages. Bind resolves the tracks of a clip
 * to channels, which hold the target, its rest value and the running sums. After that a frame is
 * Begin, Add for each clip, then Apply, and only Apply writes to the scene. Bindings refer to
 * channels by index and both lists only grow until Reset, so an index from Bind holds until then.
 * SendAnimationEvent uses none of this state.
 */
#include "engine/anim/PoseMixer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {

// Relies on the enumerators running in X, Y, Z triples from 0: a value of 4 gives 4 % 3 = 1, the
// second axis.
int Axis(AnimatedProperty p) { return static_cast<int>(p) % 3; }

float ReadProperty(GameObject& o, AnimatedProperty p, const std::string& floatName) {
    Transform& t = o.transform();
    switch (p) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ:
            return t.localPosition()[Axis(p)];
        case AnimatedProperty::EulerX:
        case AnimatedProperty::EulerY:
        case AnimatedProperty::EulerZ:
            return t.localEulerAngles()[Axis(p)];
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ:
            return t.localScale()[Axis(p)];
        case AnimatedProperty::Float:
            // The first component that knows the name supplies the value; if none does, the 0
            // below becomes the channel's rest value.
            for (auto& c : o.components())
                if (auto* target = ComponentCast<AnimatedFloatTarget>(c.get())) {
                    float v;
                    if (target->GetAnimatedFloat(floatName, v)) return v;
                }
            return 0;
    }
    return 0;
}

void WriteProperty(GameObject& o, AnimatedProperty p, const std::string& floatName, float v) {
    Transform& t = o.transform();
    switch (p) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            // A channel carries one axis, so the current vector is read back each time to keep the
            // other two, including what sibling channels have just written.
            Vec3 lp = t.localPosition();
            if (lp[Axis(p)] == v) return;
            lp[Axis(p)] = v;
            t.SetLocalPosition(lp);
            return;
        }
        case AnimatedProperty::EulerX:
        case AnimatedProperty::EulerY:
        case AnimatedProperty::EulerZ: {
            Vec3 e = t.localEulerAngles();
            if (e[Axis(p)] == v) return;
            e[Axis(p)] = v;
            t.SetLocalEulerAngles(e);
            return;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
            Vec3 s = t.localScale();
            if (s[Axis(p)] == v) return;
            s[Axis(p)] = v;
            t.SetLocalScale(s);
            return;
        }
        // Unlike the transform cases, an unchanged value is still sent, and to every target rather
        // than the first that knows the name.
        case AnimatedProperty::Float:
            // Index loop: a target may add components when told a value.
            for (size_t i = 0; i < o.components().size(); ++i)
                if (auto* target = ComponentCast<AnimatedFloatTarget>(o.components()[i].get()))
                    target->SetAnimatedFloat(floatName, v);
            return;
    }
}

}  // namespace

void PoseMixer::Reset() {
    // Both lists go together, because channelOfTrack holds indices into channels_.
    channels_.clear();
    bindings_.clear();
}

// Clips that animate the same path and property share a channel, which is what lets their samples
// blend. The rest value is read only when the channel is created, so a clip bound later does not
// replace it.
int PoseMixer::ChannelFor(GameObject& root, const AnimationTrack& track, const std::string& clipName) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.property == track.property && c.path == track.path &&
            (track.property != AnimatedProperty::Float || c.floatName == track.floatName))
            return static_cast<int>(i);
    }
    Channel c;
    c.path = track.path;
    c.property = track.property;
    c.floatName = track.floatName;
    GameObject* target = &root;
    if (!track.path.empty()) {
        Transform* t = root.transform().Find(track.path);
        target = t ? t->gameObject() : nullptr;
    }
    if (target) {
        c.target = ObjectHandle(target);
        c.rest = ReadProperty(*target, track.property, track.floatName);
    } else {
        TD_LOG_WARN("anim", "clip '%s': no object '%s' under '%s', its curve is skipped", clipName.c_str(),
                    track.path.c_str(), root.name().c_str());
    }
    // Stored even without a target, so later tracks with the same key find this entry and do not
    // warn again.
    channels_.push_back(std::move(c));
    return static_cast<int>(channels_.size() - 1);
}

int PoseMixer::Bind(GameObject& root, const AnimationClipRef& clip) {
    if (!clip) return -1;
    // A clip that is already bound returns its index without looking at root.
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip == clip) return static_cast<int>(i);
    Binding b;
    b.clip = clip;
    b.channelOfTrack.reserve(clip->tracks.size());
    for (const AnimationTrack& t : clip->tracks) b.channelOfTrack.push_back(ChannelFor(root, t, clip->name));
    bindings_.push_back(std::move(b));
    return static_cast<int>(bindings_.size() - 1);
}

void PoseMixer::Begin() {
    // Only the sums are cleared; rest, last and written must outlive the frame for fades and
    // TryGetFloat.
    for (Channel& c : channels_) c.sum = c.weight = 0;
}

void PoseMixer::Add(int binding, float time, float weight) {
    // The negated test also turns away a NaN weight, and the -1 that Bind gives for a null clip
    // ends here.
    if (binding < 0 || binding >= static_cast<int>(bindings_.size()) || !(weight > 0)) return;
    const Binding& b = bindings_[static_cast<size_t>(binding)];
    const auto& tracks = b.clip->tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        Channel& c = channels_[static_cast<size_t>(b.channelOfTrack[i])];
        if (c.target.IsNull()) continue;
        c.sum += tracks[i].curve.Evaluate(time) * weight;
        c.weight += weight;
    }
}

void PoseMixer::Apply() {
    for (Channel& c : channels_) {
        if (!(c.weight > 0)) continue;
        GameObject* o = c.target.Get();
        if (!o) continue;  // the target was destroyed since binding
        // With rest 10, a sample of 20 at weight 0.25 gives 5 + 10 * 0.75 = 12.5. Samples of 20 at
        // weight 1 and 50 at weight 0.5 give 45 / 1.5 = 30.
        float v = c.weight >= 1 ? c.sum / c.weight : c.sum + c.rest * (1 - c.weight);
        c.last = v;
        c.written = true;
        WriteProperty(*o, c.property, c.floatName, v);
    }
}

void SendAnimationEvent(GameObject* o, const std::function<void(const AnimationEvent&)>& onEvent,
                        const AnimationEvent& e) {
    if (onEvent) onEvent(e);
    // Index loop: a handler may add components.
    for (size_t k = 0; o && k < o->components().size(); ++k) {
        Component* c = o->components()[k].get();
        // enabled() is read when each component's turn comes, so an earlier handler can still
        // switch a later one off.
        if (auto* r = ComponentCast<AnimationEventReceiver>(c); r && c->enabled()) r->OnAnimationEvent(e);
    }
}

// Reports what Apply last wrote, even if no clip has driven the channel since; out is left
// untouched on false.
bool PoseMixer::TryGetFloat(std::string_view path, std::string_view name, float& out) const {
    for (const Channel& c : channels_)
        if (c.property == AnimatedProperty::Float && c.written && c.path == path && c.floatName == name) {
            out = c.last;
            return true;
        }
    return false;
}

}  // namespace td
