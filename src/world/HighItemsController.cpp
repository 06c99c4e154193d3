// The high coin line and the effect pools.
#include "world/HighItemsController.h"

#include <cmath>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "world/ItemInformation.h"
#include "world/PlayParticle.h"
#include "world/TerrainController.h"

namespace td {

namespace {

// A handle whose object is gone also counts as hidden, so a caller that wants to use the object
// has to check the handle as well.
bool Hidden(ObjectHandle h) {
    GameObject* o = h.Get();
    return !o || !o->activeInHierarchy();
}

// Halves go to the even neighbour under the default rounding mode: 7.5 gives 8, 2.5 gives 2.
int Nearest(float v) { return static_cast<int>(std::nearbyint(v)); }

bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

// Takes the first effect in pool order that is not playing; nullptr means all are busy, and the
// callers then show nothing.
PlayParticle* FreeEffect(const std::vector<ObjectHandle>& pool) {
    for (ObjectHandle h : pool) {
        GameObject* o = h.Get();
        PlayParticle* p = o ? o->GetComponent<PlayParticle>() : nullptr;
        if (p && !p->IsPlay()) return p;
    }
    return nullptr;
}

}  // namespace

HighItemsController* HighItemsController::Main() {
    GameObject* o = Modules::poolOthers.Get();
    return o ? o->GetComponent<HighItemsController>() : nullptr;
}

void HighItemsController::VisitReferences(ReferenceVisitor& v) {
    for (auto* list : {&listCoins, &listItems, &listParCoins, &listParEatCoins, &listParEatItems})
        for (ObjectHandle& h : *list) v(h);
}

void HighItemsController::Awake() { ConnectHighItems(); }

void HighItemsController::ResetAllItems() {
    for (auto* list : {&listCoins, &listItems})
        for (ObjectHandle h : *list)
            if (GameObject* o = h.Get()) {
                o->SetActive(false);
                // Back home, so no segment carries pool objects around.
                o->transform().SetParent(&transform(), true);
            }
}

void HighItemsController::PlayEffectCoin(Transform& parent) {
    // A sparkle stays on its pick-up once played. A free one already there
    // plays again, so no pick-up ever holds two and none grows its list of
    // children during a run (each has room for one sparkle beside its model).
    GameObject* chosen = nullptr;
    ParticleSystem* chosenPs = nullptr;
    for (ObjectHandle h : listParCoins) {
        GameObject* o = h.Get();
        ParticleSystem* ps = o ? o->GetComponent<ParticleSystem>() : nullptr;
        if (!ps || ps->isPlaying()) continue;
        // The first idle sparkle is only the fallback: a later idle one already on this parent
        // replaces it and ends the search.
        if (!chosen || o->transform().parent() == &parent) {
            chosen = o;
            chosenPs = ps;
        }
        if (o->transform().parent() == &parent) break;
    }
    if (!chosen) return;
    chosen->transform().SetParent(&parent, false);
    chosen->transform().SetLocalPosition({0, 0, 0});
    chosen->SetActive(true);
    chosenPs->Play();
}

void HighItemsController::PlayEffectEatCoins(Vec3 pointShow) {
    if (PlayParticle* p = FreeEffect(listParEatCoins)) {
        p->transform().SetPosition(pointShow);
        p->gameObject()->SetActive(true);
        p->Play(true);
    }
}

void HighItemsController::PlayEffectEatItems(Vec3 pointShow) {
    if (PlayParticle* p = FreeEffect(listParEatItems)) {
        p->transform().SetPosition(pointShow);
        p->gameObject()->SetActive(true);
        p->Play(false);
    }
}

// Shows a line object far ahead and hands it to the last segment, so that
// it comes toward the runner with the track.
void HighItemsController::LayHigh(GameObject& o, float x) {
    // Off its old segment first; the handover to the last segment comes at the end, once the
    // object stands at its new world position.
    o.transform().SetParent(&transform(), true);
    o.SetActive(true);
    o.transform().SetPosition({x, heighItems, farMaxItems});
    // Has to follow the move, because the placement roll reads the object's z.
    if (auto* item = o.GetComponent<ItemInformation>()) item->CallStart();
    TerrainController* track = TerrainController::Main();
    if (track && !track->listShowTerrain.empty())
        if (GameObject* last = track->listShowTerrain.back().Get()) o.transform().SetParent(&last->transform(), true);
}

// The integer range leaves out its upper end, so 15 and 30 give 15 to 29. Counting starts at 1:
// with a total of 15 the run ends after 14 more coins.
void HighItemsController::NewLaneRun() {
    totalCoinLane = Random::Range(Nearest(rangeChange.x), Nearest(rangeChange.y));
    runCoinLane = 1;
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Flying()) {
        // The lock makes the clearing happen once when a flight ends, not on every step on the
        // ground.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;

    GameObject* newest = listCoins[static_cast<size_t>(oldIndexCoins)].Get();
    if (!newest) return;
    if (Hidden(newest)) {
        // The line starts (or its newest coin was taken): lay it again.
        LayHigh(*newest, 5.0f * static_cast<float>(indexLane));
        NewLaneRun();
        return;
    }
    // Spacing is measured from the newest coin: with 50 and 5, the next one is laid when that coin
    // has come to z 45 or nearer.
    if (newest->transform().position().z > farMaxItems - distance) return;

    int free = -1;
    for (size_t i = 0; i < listCoins.size() && free < 0; ++i)
        if (listCoins[i].Get() && Hidden(listCoins[i])) free = static_cast<int>(i);
    // With the whole pool on show nothing changes, and the next step tries again.
    if (free < 0) return;
    float x = 5.0f * static_cast<float>(indexLane);
    // A change is always between the middle and an outer lane, so the outer one alone gives the
    // halfway point: 0 to 1 lays at 2.5, -1 to 0 at -2.5.
    if (indexLane != oldLane) {
        // The first coin of a new run sits halfway between the two lanes.
        x = 2.5f * static_cast<float>(indexLane == 0 ? oldLane : indexLane);
        oldLane = indexLane;
    }
    LayHigh(*listCoins[static_cast<size_t>(free)].Get(), x);
    oldIndexCoins = free;
    runCoinLane += 1;

    // The equality lets this happen once per run, near the middle of the shortest one: 15 * 0.5
    // rounds to 8, so it comes when the count reaches 8. With the jumper it is certain, otherwise
    // percentItems in 100.
    if (runCoinLane == Nearest(rangeChange.x * 0.5f) && (Modules::useJumper || Random::Range(0, 100) < percentItems))
        AddItemsBeside();
    if (runCoinLane < totalCoinLane) return;
    // The lane just left is kept for the halfway coin. From an outer lane the line returns to the
    // middle; from the middle it goes to either side with equal chance.
    oldLane = indexLane;
    indexLane = indexLane != 0 ? 0 : (Random::Range(0, 2) == 0 ? 1 : -1);
    NewLaneRun();
}

void HighItemsController::AddItemsBeside() {
    const bool jumper = Modules::useJumper;
    std::vector<GameObject*> candidates;
    for (ObjectHandle h : listItems) {
        GameObject* o = h.Get();
        if (!o || !Hidden(h)) continue;
        const auto* item = o->GetComponent<ItemInformation>();
        const bool flight = item && (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike);
        // Jetpack and hoverbike are offered only during a jumper flight.
        if (flight && !jumper) continue;
        candidates.push_back(o);
    }
    // Two with the jumper, otherwise one or two, as the range excludes 3.
    const int count = jumper ? 2 : Random::Range(1, 3);
    std::vector<int> lanes;
    if (count == 2) {
        // A pair is laid whole or not at all; it takes the two lanes the coin line is not in.
        if (candidates.size() < 2) return;
        if (indexLane == -1)
            lanes = {0, 1};
        else if (indexLane == 1)
            lanes = {0, -1};
        else
            lanes = {-1, 1};
    } else {
        if (candidates.empty()) return;
        lanes = {indexLane != 0 ? 0 : (Random::Range(0, 2) == 0 ? 1 : -1)};
    }
    for (int lane : lanes) {
        // Each pick leaves the candidates, so no object is laid in two lanes; the size checks
        // above keep the range from being empty.
        const int k = Random::Range(0, static_cast<int>(candidates.size()));
        GameObject* o = candidates[static_cast<size_t>(k)];
        candidates.erase(candidates.begin() + k);
        LayHigh(*o, 5.0f * static_cast<float>(lane));
    }
}

// The controller is looked up when the link is called, not here, so connecting may come before the
// pool exists. Connecting again merely assigns the same links.
void ConnectHighItems() {
    Links::resetAllItems = [] {
        if (HighItemsController* c = HighItemsController::Main()) c->ResetAllItems();
    };
    Links::resetItem = [](ItemInformation& item) { item.ResetItem(); };
}

}  // namespace td
