// Pick-ups: placement, start, spin, expiry and reveal.
#include "world/ItemInformation.h"

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/HighItemsController.h"
#include "world/MoveToMagnet.h"
#include "world/PlacementRoll.h"

namespace td {

namespace {

// Touches direct children only. The object itself stays active, so a pick-up with a hidden model
// still gets the physics steps that reveal it.
void SetChildrenActive(GameObject& o, bool on) {
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(on);
}

float RunnerZ() {
    GameObject* hero = Modules::mainCharacter.Get();
    return hero ? hero->transform().position().z : 0.0f;
}

}  // namespace

// The object must already stand in its place, since its z goes into the roll. When the roll does
// not keep it, StartKept is skipped and startNow stays as it was.
void ItemInformation::CallStart() {
    GameObject* self = gameObject();
    if (!self) return;
    PlacementRollInput in;
    in.referenceZ = self->transform().position().z;
    // In flight only the high line can be reached.
    in.hideInFlight = (Modules::useRocket || Modules::useCable) && !heightItem;
    // Letters and mission tokens are pointless while their task list is empty.
    in.hideWithoutTask = (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
                         (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty());
    in.percentShow = percentShow;
    in.objectOther = objectOther;
    if (RunPlacementRoll(*self, in)) StartKept();
}

void ItemInformation::StartKept() {
    GameObject* self = gameObject();
    World& world = self->world();
    // The previous model goes even when there is no new one; the cleared handle then makes the
    // spin skip this pick-up.
    auto replaceModel = [&](ObjectHandle model) {
        if (GameObject* old = meshShow.Get()) world.Destroy(old);
        meshShow = ObjectHandle{};
        GameObject* m = model.Get();
        if (!m) return;
        GameObject* clone = world.Instantiate(m, &self->transform());
        clone->SetActive(true);
        clone->MarkPrefab(false);
        clone->transform().SetLocalPosition({0, 0, 0});
        meshShow = clone;
    };

    if (typeItem == TypeItems::coin || heightItem) {
        // Shown only once it comes within sight (FixedUpdate).
        SetChildrenActive(*self, false);
        checkShowItems = true;
    } else if (typeItem == TypeItems::challenge) {
        // Always the next letter the word still needs.
        const size_t n = Modules::listTextColect.size();
        // The number of letters collected is the index of the next one: with two collected,
        // listTextRequire[2], the third letter, is shown. Going by position keeps repeated letters
        // in a word apart.
        const ListChallengeClass* entry = nullptr;
        if (n < Modules::listTextRequire.size()) {
            valueText = Modules::listTextRequire[n];
            indexText = static_cast<int>(n);
            for (const ListChallengeClass& c : Modules::listChallenge)
                if (c.value == valueText) {
                    entry = &c;
                    break;
                }
        }
        // Either the word is complete or no entry matches the letter. The pick-up hides and
        // returns before startNow is set.
        if (!entry) {
            self->SetActive(false);
            return;
        }
        replaceModel(entry->model);
    } else if (typeItem == TypeItems::missions) {
        const int i = Modules::indexItemMissions;
        if (i >= 0 && i < static_cast<int>(Modules::listMissions.size())) {
            replaceModel(Modules::listMissions[static_cast<size_t>(i)].model);
        } else {
            TD_LOG_WARN("world", "mission item %d has no model; the token shows its own", i);
        }
    }
    startNow = true;
}

// Clearing startNow stops the spin, the expiry and the reveal together, until StartKept sets it
// again.
void ItemInformation::ResetItem() {
    startNow = false;
    if (GameObject* m = meshShow.Get()) m->transform().SetLocalRotation(Quat::Identity());
}

// A pick-up without children counts as shown.
bool ItemInformation::ModelShown() const {
    const Transform& t = gameObject()->transform();
    return t.childCount() == 0 || t.GetChild(0)->gameObject()->activeSelf();
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    GameObject* self = gameObject();
    if (GameObject* m = meshShow.Get(); m && m->activeInHierarchy()) {
        Transform& t = m->transform();
        // The turn is multiplied on the left, so it is about the parent's vertical axis and a
        // tilted model keeps its tilt. At 50 degrees per second a step of 0.02 s turns it by 1
        // degree.
        t.SetLocalRotation(Quat::AngleAxis(speedRotate * Time::fixedDeltaTime(), Vec3::Up()) * t.localRotation());
    }
    const float z = self->transform().position().z;
    // Expiry waits while no run is being played, so pick-ups behind the runner stay in place then.
    if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) {
        self->SetActive(false);
        return;
    }
    if (!checkShowItems || MoveToMagnet::Pulled(*self)) return;
    // The jumper allows both kinds to appear; rocket and cable allow only the high ones.
    const bool flying = Modules::useJumper || Modules::useRocket || Modules::useCable;
    const bool canShow = heightItem ? flying : !(Modules::useRocket || Modules::useCable);
    // The lower bound keeps a pick-up level with or behind the runner from popping up.
    if (canShow && z <= Modules::rangeShowCoin && z > RunnerZ()) Reveal();
}

// Happens once per placement, as checkShowItems is cleared at the end. The sparkle is left out
// when reducedEffect is above 1 or no run is being played; the model shows either way.
void ItemInformation::Reveal() {
    GameObject* self = gameObject();
    if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play)
        if (HighItemsController* pool = HighItemsController::Main()) pool->PlayEffectCoin(self->transform());
    SetChildrenActive(*self, true);
    checkShowItems = false;
}

}  // namespace td
