// The power-up operations of Modules: durations from the upgrade levels,
// worn models on the runner's bones and layers.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/ItemAddHero.h"
#include "runner/WornItems.h"

namespace td {

const SetupItemBody* ItemAddHero::For(const std::string& codeBody) const {
    for (const SetupItemBody& s : setupItem)
        if (s.codeBody == codeBody) return &s;
    return nullptr;
}

namespace {

// Tests a child, then everything below it, before the next sibling; t itself is never tested. With
// children A and B where A holds its own B, the B inside A is returned.
Transform* FindDeep(Transform& t, const std::string& name) {
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* c = t.GetChild(i);
        if (c->gameObject()->name() == name) return c;
        if (c->childCount() > 0)
            if (Transform* f = FindDeep(*c, name)) return f;
    }
    return nullptr;
}

// Worn models come and go with every power-up. One taken off waits hidden
// beside its template and is put on again for the next power-up of its
// kind, so wearing one clones nothing once each kind has been worn.
struct WornModel {
    ObjectHandle model;
    ObjectHandle from;  // its template
};
// This list lives until the program ends, whatever happens to the objects in it, so its entries
// are handles to be checked on use, not pointers.
std::vector<WornModel>& WornNow() {
    static std::vector<WornModel> list;
    return list;
}
std::vector<WornModel>& WornSpares() {
    static std::vector<WornModel> list;
    return list;
}

// Takes the spare put away last for this template and removes it from the list, so no two wearers
// share a model. A matching entry whose model is gone is dropped on the way. Counting down keeps
// the index right after an erase: with 3 spares, erasing 2 goes on with 1.
GameObject* TakeSpareModel(ObjectHandle from) {
    auto& spares = WornSpares();
    for (size_t i = spares.size(); i-- > 0;) {
        if (!(spares[i].from == from)) continue;
        GameObject* o = spares[i].model.Get();
        spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(i));
        if (o && !o->IsDestroyed()) return o;
    }
    return nullptr;
}

// Every component of the tree starts again, as on a fresh clone.
void StartTreeAgain(GameObject& o) {
    for (const auto& c : o.components()) c->StartAgain();
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) StartTreeAgain(*t.GetChild(i)->gameObject());
}

}  // namespace

Vec2 GetTimeItemUse(TypeItems codeItem) {
    Vec2 base = Modules::timeUseSkis;
    int level = Modules::levelUpgradeSkis;
    switch (codeItem) {
        case TypeItems::sneaker:
            base = Modules::timeUsePower, level = Modules::levelUpgradePower;
            break;
        case TypeItems::magnet:
            base = Modules::timeUseMagnet, level = Modules::levelUpgradeMagnet;
            break;
        case TypeItems::jetpack:
            base = Modules::timeUseRocket, level = Modules::levelUpgradeRocket;
            break;
        case TypeItems::xpoint:
            base = Modules::timeUseXPoint, level = Modules::levelUpgradeXPoint;
            break;
        case TypeItems::hoverbike:
            base = Modules::timeUseCable, level = Modules::levelUpgradeCable;
            break;
        default:
            break;
    }
    // With a base of (10, 15), 2 seconds per level and level 3, add is 6 and the result (16, 21);
    // level 0 leaves the base.
    const float add = Modules::timeAddPerLevel * static_cast<float>(level);
    return {base.x + add, base.y + add};
}

ObjectHandle FindChildByName(ObjectHandle obj, const std::string& name) {
    GameObject* o = obj.Get();
    if (!o) return {};
    Transform* t = FindDeep(o->transform(), name);
    return t ? ObjectHandle(t->gameObject()) : ObjectHandle{};
}

// Settings, entry and bone are all checked before a model is taken, so a failed call uses up no
// spare and makes no clone. It does not take off a model already worn; RemoveModelUseItem does
// that, by the same nameItem.
ObjectHandle SetModelUseItem(ObjectHandle tran, const std::string& codeBody, ObjectHandle itemAdd,
                             const std::string& nameItem, bool autoScale) {
    GameObject* runner = tran.Get();
    GameObject* model = itemAdd.Get();
    if (!runner || !model) return {};
    const auto* settings = model->GetComponent<ItemAddHero>();
    const SetupItemBody* entry = settings ? settings->For(codeBody) : nullptr;
    if (!entry) {
        TD_LOG_DEBUG("runner", "'%s' has no attachment for body '%s'", model->name().c_str(), codeBody.c_str());
        return {};
    }
    GameObject* bone = FindChildByName(tran, entry->nameBoneAdd).Get();
    if (!bone) {
        TD_LOG_WARN("runner", "no bone '%s' for '%s'", entry->nameBoneAdd.c_str(), nameItem.c_str());
        return {};
    }
    GameObject* clone = TakeSpareModel(model);
    if (clone) {
        // Placed as a fresh clone is: at the bone, unturned, the template's scale.
        clone->transform().SetParent(nullptr, false);
        clone->transform().SetLocalPosition(bone->transform().position());
        clone->transform().SetLocalRotation(Quat::Identity());
        // Replaces the scale left from the last wearing, which the autoScale factors would
        // otherwise multiply again.
        clone->transform().SetLocalScale(model->transform().localScale());
        clone->MarkPrefab(false);
        StartTreeAgain(*clone);
    } else {
        clone = runner->world().Instantiate(model, bone->transform().position(), Quat::Identity());
        clone->MarkPrefab(false);
    }
    auto& worn = WornNow();
    // A model destroyed by other means than RemoveModelUseItem leaves its entry behind, so such
    // entries are cleared here.
    std::erase_if(worn, [](const WornModel& w) { return !w.model.Get(); });
    worn.push_back({clone, model});
    clone->SetActive(true);
    clone->SetName(nameItem);
    clone->transform().SetParent(&bone->transform(), true);
    // Point and angles are relative to the bone, so they are set only once it is the parent.
    clone->transform().SetLocalPosition(entry->localPoint);
    clone->transform().SetLocalEulerAngles(entry->localAngle);
    if (autoScale) {
        // The factors multiply the scale the clone has under the bone: (2, 2, 2) with factors
        // (0.5, 1, 1) gives (1, 2, 2). Without autoScale the entry's localScale is ignored.
        const Vec3 s = clone->transform().localScale();
        clone->transform().SetLocalScale(
            {s.x * entry->localScale.x, s.y * entry->localScale.y, s.z * entry->localScale.z});
    }
    return clone;
}

void PrewarmModelUseItem(ObjectHandle itemAdd) {
    GameObject* model = itemAdd.Get();
    if (!model) return;
    // One living spare is enough, so repeated calls make no more; a model being worn does not
    // count.
    for (const WornModel& w : WornSpares())
        if (w.from == itemAdd && w.model.Get()) return;
    GameObject* clone = model->world().Instantiate(model, Vec3{}, Quat::Identity());
    clone->SetActive(false);
    clone->MarkPrefab(true);
    clone->transform().SetParent(model->transform().parent(), false);
    WornSpares().push_back({clone, itemAdd});
}

void RemoveModelUseItem(ObjectHandle tran, const std::string& nameItem) {
    GameObject* o = FindChildByName(tran, nameItem).Get();
    if (!o) return;
    auto& worn = WornNow();
    auto it = std::find_if(worn.begin(), worn.end(), [&](const WornModel& w) { return w.model.Get() == o; });
    GameObject* from = it != worn.end() ? it->from.Get() : nullptr;
    // A null from also covers a model with no entry in the worn list, so the erase below has a
    // valid iterator. Without its template a model has no place to wait and is destroyed.
    if (!from || o->IsDestroyed()) {
        o->world().Destroy(o);
        return;
    }
    worn.erase(it);
    o->SetActive(false);
    o->MarkPrefab(true);
    o->transform().SetParent(from->transform().parent(), false);
    // Whoever still holds the model taken off finds it gone, as before.
    o->world().Reissue(*o);
    // This handle has to be made after Reissue: one taken earlier would read as gone, and
    // TakeSpareModel would drop the spare.
    WornSpares().push_back({o, from});
}

// The model stays on its bone and in the worn list, so RemoveModelUseItem can still find it by
// name.
ObjectHandle HideModelUseItem(ObjectHandle tran, const std::string& nameItem) {
    GameObject* o = FindChildByName(tran, nameItem).Get();
    if (o) o->SetActive(false);
    return o;
}

void SetLayer(ObjectHandle parent, const std::string& layerName, bool includeChildren) {
    GameObject* o = parent.Get();
    if (!o) return;
    const int layer = o->world().NameToLayer(layerName);
    o->SetLayer(layer);
    if (!includeChildren) return;
    Transform& t = o->transform();
    // Passing true takes the layer down to every depth, not just to the direct children.
    for (int i = 0; i < t.childCount(); ++i) SetLayer(t.GetChild(i)->gameObject(), layerName, true);
}

}  // namespace td
