/*
 * Returns a segment's contents to their authored places and rolls them again each time the segment
 * is reused. GetStart must come first: it gathers default and alternative objects into two lists
 * and records their local positions in two parallel ones. Restart then either walks both lists at
 * once or only arms a gradual reset, which Update carries on through ResetStep using startReset,
 * typeReset and runReset. Either way the alternatives are hidden before the default objects are
 * shown and rolled.
 */
#include "world/TerrainInformation.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierController.h"
#include "world/ItemInformation.h"

namespace td {

namespace {

// Direct children only, in sibling order; an empty handle adds nothing, which is what makes the
// containers optional.
void AddChildren(ObjectHandle parent, std::vector<ObjectHandle>& out) {
    GameObject* p = parent.Get();
    if (!p) return;
    Transform& t = p->transform();
    for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i)->gameObject());
}

// Coin containers hold rows; each row's children are the pick-ups.
void AddGrandChildren(ObjectHandle parent, std::vector<ObjectHandle>& out) {
    GameObject* p = parent.Get();
    if (!p) return;
    Transform& t = p->transform();
    for (int i = 0; i < t.childCount(); ++i) AddChildren(t.GetChild(i)->gameObject(), out);
}

// The authored place of entry i; lists filled by hand rather than by
// GetStart may be shorter, and then the object stays where it is.
const Vec3* OriginAt(const std::vector<Vec3>& origins, size_t i) { return i < origins.size() ? &origins[i] : nullptr; }

bool IsPlaceable(const GameObject* o) {
    return o->GetComponent<BarrierController>() || o->GetComponent<ItemInformation>();
}

}  // namespace

// The origin lists hold plain positions, not handles, so they are not visited.
void TerrainInformation::VisitReferences(ReferenceVisitor& v) {
    v(objectTwoSide);
    v(containDisplays);
    v(containInsteads);
    v(coinDisplays);
    v(coinInsteads);
    for (auto& h : listObjectChilds) v(h);
    for (auto& h : listDisplays) v(h);
    for (auto& h : listInsteads) v(h);
}

// Clearing first lets a second call rebuild the lists instead of doubling them. The positions
// recorded are wherever the objects stand now, so call this before anything has moved them.
void TerrainInformation::GetStart() {
    listDisplays.clear();
    listInsteads.clear();
    listOriginPointDisplays.clear();
    listOriginPointInsteads.clear();
    AddChildren(containDisplays, listDisplays);
    AddChildren(containInsteads, listInsteads);
    AddGrandChildren(coinDisplays, listDisplays);
    AddGrandChildren(coinInsteads, listInsteads);
    // An entry that is itself a barrier or an item is taken as it is; any other counts as a
    // container and gives its children.
    for (ObjectHandle h : listObjectChilds) {
        GameObject* o = h.Get();
        if (!o) continue;
        if (IsPlaceable(o))
            listDisplays.push_back(o);
        else
            AddChildren(o, listDisplays);
    }
    // A missing object still gets a zero position, so that index i means the same object in both
    // lists.
    for (ObjectHandle h : listDisplays) {
        GameObject* o = h.Get();
        listOriginPointDisplays.push_back(o ? o->transform().localPosition() : Vec3{});
    }
    for (ObjectHandle h : listInsteads) {
        GameObject* o = h.Get();
        listOriginPointInsteads.push_back(o ? o->transform().localPosition() : Vec3{});
    }
}

// Positions are local to the parent, so they hold wherever the segment lies on the track.
void TerrainInformation::PutBack(GameObject* o, const Vec3* localPosition, bool show) {
    if (!o) return;
    if (localPosition) o->transform().SetLocalPosition(*localPosition);
    o->SetActive(show);
}

void TerrainInformation::Roll(GameObject* o) {
    if (!o) return;
    if (auto* barrier = o->GetComponent<BarrierController>())
        barrier->CallStart();
    else if (auto* item = o->GetComponent<ItemInformation>())
        item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    if (GameObject* side = objectTwoSide.Get()) side->SetActive(Modules::reducedEffect != 2);
    // Only rewinds the cursor; the work starts with the next Update. Calling it during a gradual
    // reset starts that reset over.
    if (handleSafe) {
        runReset = 0;
        typeReset = 0;
        startReset = true;
        return;
    }
    // An at-once reset replaces any gradual one still under way, which would
    // otherwise roll the same objects a second time on the next frames.
    startReset = false;
    for (size_t i = 0; i < listInsteads.size(); ++i)
        PutBack(listInsteads[i].Get(), OriginAt(listOriginPointInsteads, i), false);
    for (size_t i = 0; i < listDisplays.size(); ++i) {
        GameObject* o = listDisplays[i].Get();
        PutBack(o, OriginAt(listOriginPointDisplays, i), true);
        Roll(o);
    }
}

// Handles at most one object per call, and each phase change takes a call of its own. With 20
// alternatives and 30 default objects that is 20 + 1 + 30 + 1 = 52 steps, or three frames at 18
// steps each.
bool TerrainInformation::ResetStep() {
    if (typeReset == 0) {
        if (runReset >= static_cast<int>(listInsteads.size())) {
            runReset = 0;
            typeReset = 1;
        } else {
            PutBack(listInsteads[runReset].Get(), OriginAt(listOriginPointInsteads, static_cast<size_t>(runReset)),
                    false);
            ++runReset;
        }
        return true;
    }
    if (runReset >= static_cast<int>(listDisplays.size())) {
        runReset = 0;
        typeReset = 0;
        startReset = false;
        return false;
    }
    GameObject* o = listDisplays[runReset].Get();
    PutBack(o, OriginAt(listOriginPointDisplays, static_cast<size_t>(runReset)), true);
    Roll(o);
    ++runReset;
    return true;
}

void TerrainInformation::Update() {
    if (!startReset) return;
    for (int step = 0; step < handelPerTime && startReset; ++step)
        if (!ResetStep()) break;
}

}  // namespace td
