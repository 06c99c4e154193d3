/*
 * Places pooled segments end to end and picks the scenery set they come from. ResetTerrain,
 * SetNewScene and SetBonusScene each clear the track, choose a set and a start position, then call
 * AddNewTerrain repeatedly to fill it. runCodeTerrain is the next position in the set, runFront
 * the direction it moves, and listShowTerrain the placed row, whose back is where new segments
 * join. In the bonus scenery positions count down until they pass 0, where TurnAround flips the
 * row and goes on forward. oldIndexScenesNow and oldSpeedGame hold what to return to, with index
 * -1 meaning no bonus to leave.
 */
#include "world/TerrainController.h"

#include <algorithm>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SplitText.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "world/CreatePoolTerrains.h"
#include "world/TerrainInformation.h"

namespace td {

namespace {

// With from at 1 it drops the code just used: A, B, C gives "B;C", and a single code gives an
// empty string, which ends the replay.
std::string JoinCodes(const std::vector<std::string>& codes, size_t from) {
    std::string out;
    for (size_t i = from; i < codes.size(); ++i) {
        if (i > from) out += ';';
        out += codes[i];
    }
    return out;
}

bool IsShown(ObjectHandle h) {
    GameObject* o = h.Get();
    return o && o->activeSelf();
}

float ZOf(ObjectHandle h) {
    GameObject* o = h.Get();
    return o ? o->transform().position().z : 0.0f;
}

void SetShown(ObjectHandle h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- lookups

TerrainController* TerrainController::Main() {
    if (Camera* cam = Camera::main())
        if (auto* t = cam->gameObject()->GetComponent<TerrainController>())
            if (!t->gameObject()->IsDestroyed()) return t;
    for (TerrainController* t : All())
        if (t->gameObject() && !t->gameObject()->IsDestroyed() && !t->gameObject()->IsPrefab()) return t;
    return nullptr;
}

CreatePoolTerrains* TerrainController::Pool() {
    // Looked up again on each call until found, since the pool may not exist yet at the first one;
    // callers must handle null.
    if (!poolTerrains) {
        if (GameObject* o = Modules::poolTerrains.Get()) poolTerrains = o->GetComponent<CreatePoolTerrains>();
    }
    return poolTerrains.Get();
}

TerrainInformation* TerrainController::Info(ObjectHandle segment) {
    GameObject* o = segment.Get();
    return o ? o->GetComponent<TerrainInformation>() : nullptr;
}

bool TerrainController::IsNormalScene(int indexScene) const {
    return std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScene) !=
           listIndexScenesNormal.end();
}

// ---------------------------------------------------------------- lifecycle

void TerrainController::VisitReferences(ReferenceVisitor& v) {
    for (auto& h : listShowTerrain) v(h);
    v(effectAvatar);
    v(containEffectAvatar);
    v(poolTerrains.object);
}

void TerrainController::Awake() {
    AddTerrainDumpSections();
    ConnectResumePoint();
}
void TerrainController::OnEnable() { Register(this); }
void TerrainController::OnDisable() { Unregister(); }
void TerrainController::Start() { FirstStart(); }

// The menu reset may reach the controller before the engine has started
// it (both start in the same frame), so every entry point makes sure the
// first-start values are taken from the authored ones first.
void TerrainController::FirstStart() {
    if (firstStarted_) return;
    firstStarted_ = true;
    Pool();
    // Taken once: SetBonusScene raises the maxima by one, and reading them again after that would
    // make 5 the new normal instead of 4.
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
}

void TerrainController::ClearTrack() {
    // Pool instances are only hidden, so they can be placed again.
    for (ObjectHandle h : listShowTerrain) SetShown(h, false);
    listShowTerrain.clear();
}

// ---------------------------------------------------------------- placement

void TerrainController::AddNewTerrain(bool handleSafe) {
    FirstStart();
    CreatePoolTerrains* pool = Pool();
    const ListCodeTerrain* codeSet = pool ? pool->SceneTerrain(indexScenesNow) : nullptr;
    const ListUseTerrain* useSet = pool ? pool->UseTerrain(indexScenesNow) : nullptr;
    // Positions index the instances, so a set whose instances do not match its codes in number is
    // refused before anything is placed.
    if (!codeSet || !useSet || useSet->listTerrain.size() != codeSet->listTerrain.size()) {
        TD_LOG_WARN("world", "scenery set %d is not built; no segment placed", indexScenesNow);
        return;
    }
    const std::vector<ObjectHandle>& instances = useSet->listTerrain;
    const int count = static_cast<int>(instances.size());
    if (count == 0) {
        TD_LOG_WARN("world", "scenery set %d has no segments", indexScenesNow);
        return;
    }

    if (runCodeTerrain >= count) {
        if (Modules::useBonus) return;  // the bonus road simply ends
        runCodeTerrain = 0;
    } else if (runCodeTerrain < 0) {
        TurnAround(handleSafe);
        return;
    }
    // The guide repeats the opening positions: with maxShowTerrainFront at 4 it runs 0, 1, 2, 3
    // and then 0 again.
    if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

    const int i = runCodeTerrain;
    int c = i;
    // Only a forward run swaps in alternatives; a reversed one keeps the plain order, because
    // TurnAround takes the next position from the row's length.
    if (runFront > 0) {
        const TerrainInformation* here = Info(instances[i]);
        static const std::vector<std::string> kNone;
        const std::vector<std::string>& ran = here ? here->listTerrainRan : kNone;
        int wanted = -1;
        if (!listCodeTerrain.empty()) {
            // One stored code is used up per placement, even when this position does not list it
            // as an alternative; the position's own segment is then kept.
            std::vector<std::string> codes = SplitFields(listCodeTerrain, ';');
            auto it = std::find(ran.begin(), ran.end(), codes.front());
            if (it != ran.end()) wanted = static_cast<int>(it - ran.begin());
            listCodeTerrain = JoinCodes(codes, 1);
        } else {
            // With percentRan at 30, rolls 0 to 29 pick an alternative and 30 to 99 keep the
            // position's own segment.
            const int r = Random::Range(0, 100);
            if (!ran.empty() && here && r < here->percentRan) wanted = Random::Range(0, static_cast<int>(ran.size()));
        }
        if (wanted >= 0) {
            const std::string& a = ran[static_cast<size_t>(wanted)];
            auto fits = [&](int k) {
                const TerrainInformation* info = Info(instances[k]);
                return info && info->codeTerrain == a && !IsShown(instances[k]);
            };
            int found = -1;
            // Positions i to i + maxShowTerrainFront - 1 are skipped because they are due next in
            // normal order. At i = 5 with a maximum of 4, the search covers 0 to 4 and then 9
            // onward.
            for (int k = 0; k < i && found < 0; ++k)
                if (fits(k)) found = k;
            for (int k = i + maxShowTerrainFront; k < count && found < 0; ++k)
                if (fits(k)) found = k;
            if (found >= 0) c = found;
        }
    }

    // An instance taken earlier as an alternative from before position i can
    // still be on the track when the set loops back to it; moving it would
    // tear a hole in the road, so another hidden copy of the same code stands
    // in (or, failing that, the next hidden instance of the set).
    if (IsShown(instances[c])) {
        const TerrainInformation* info = Info(instances[c]);
        int spare = -1;
        for (int k = 0; k < count && spare < 0; ++k) {
            const TerrainInformation* other = Info(instances[k]);
            if (other && info && other->codeTerrain == info->codeTerrain && !IsShown(instances[k])) spare = k;
        }
        for (int step = 1; step < count && spare < 0; ++step) {
            int k = (c + step) % count;
            if (instances[k] && !IsShown(instances[k])) spare = k;
        }
        TD_LOG_WARN("world", "segment %d of set %d is still on the track; using %d", c, indexScenesNow, spare);
        // With nothing hidden left, spare is -1; the segment is then null, a warning is logged and
        // the position still advances.
        c = spare;
    }

    GameObject* segment = c >= 0 ? instances[c].Get() : nullptr;
    TerrainInformation* info = segment ? segment->GetComponent<TerrainInformation>() : nullptr;
    if (segment && info) {
        // Only the first segment on an empty track uses the stored z.
        float z = pointCodeTerrain;
        if (!listShowTerrain.empty()) {
            ObjectHandle last = listShowTerrain.back();
            const TerrainInformation* lastInfo = Info(last);
            const float lastLength = lastInfo ? lastInfo->lengthTerrain : 0.0f;
            // Positions are segment centres, so neighbours sit half of each length apart. After a
            // segment at 40 with length 20, one of length 30 lands at 65 going forward or at 15 in
            // reverse.
            z = ZOf(last) + runFront * 0.5f * lastLength + runFront * 0.5f * info->lengthTerrain;
        }
        segment->transform().SetPosition({0, 0, z});
        segment->SetActive(true);
        info->Restart(handleSafe);
        listShowTerrain.push_back(segment);
    } else {
        TD_LOG_WARN("world", "no segment instance at position %d of set %d", c, indexScenesNow);
    }
    runCodeTerrain += runFront > 0 ? 1 : -1;
}

// The reversed bonus run has placed its code 0: the road turns round and
// runs forward from the segments now on the track.
void TerrainController::TurnAround(bool handleSafe) {
    // The reversed run ended at position 0, so a row of 5 holds 4, 3, 2, 1, 0 and the next
    // position is 5.
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    // AddNewTerrain measures from the back, which must now be the farthest segment: 0, 1, 2, 3, 4.
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    // Cancelled so that a pending call cannot run once the old speed is back.
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame;
    Modules::startBonusRoad = true;
    runFront = 1;
    // Makes the placement the caller asked for; the position is no longer negative, so the road
    // does not turn again.
    AddNewTerrain(handleSafe);
    if (Links::showMessageBonusRoad) Links::showMessageBonusRoad(2);
}

// ---------------------------------------------------------------- resets and scenery

void TerrainController::ResetTerrain() {
    FirstStart();
    // Both timers are dropped first, so that a repeated reset does not leave two running.
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    oldIndexScenesNow = -1;
    SetShown(Modules::panelFakeCity, true);

    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    pointCodeTerrain = Modules::pointRunTerrain;
    listCodeTerrain = Modules::listCodeTerrain;
    runFront = 1;

    // A stored resume point that names no set of the pool, or a negative
    // position (which would read as the end of a reversed run), starts the
    // first normal set from its beginning instead.
    CreatePoolTerrains* pool = Pool();
    const bool setExists = pool && pool->SceneTerrain(indexScenesNow);
    if (!setExists || runCodeTerrain < 0) {
        TD_LOG_WARN("world", "stored track position (set %d, position %d) is not usable; starting afresh",
                    indexScenesNow, runCodeTerrain);
        indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
        runCodeTerrain = 0;
        pointCodeTerrain = 0;
        listCodeTerrain.clear();
    }

    ClearTrack();
    // Filled only after the fields above are set, since each call reads and advances them.
    for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(k > 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed, [this] { UpdateSpeedMap(); });
}

void TerrainController::SetNewScene(int indexScene) {
    FirstStart();
    // Remembered as the set a random pick must avoid and the one to fall back on.
    const int current = indexScenesNow;
    // Leaving a reversed run early must not carry its speed ramp over.
    if (runFront < 0) {
        CancelInvoke("UpdateSpeedBack");
        Modules::speedGame = oldSpeedGame;
    }
    SetShown(Modules::panelFakeCity, true);
    runFront = 1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    ClearTrack();

    int set = indexScene;
    // Leaving a bonus run returns to the set it interrupted, whatever indexScene asked for.
    if (oldIndexScenesNow != -1) {
        set = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    }
    // A negative request means a random normal set other than the current one.
    if (set < 0) {
        // Without a different entry in the list, the reroll below would never end.
        const bool anyOther = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                          [&](int s) { return s != current; });
        if (anyOther) {
            do {
                set = listIndexScenesNormal[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(listIndexScenesNormal.size())))];
            } while (set == current);
        } else {
            TD_LOG_WARN("world", "no other normal scenery set to change to; staying on set %d", current);
            set = current;
        }
    }
    CreatePoolTerrains* pool = Pool();
    if (!pool || !pool->SceneTerrain(set)) {
        TD_LOG_WARN("world", "scenery set %d does not exist; staying on set %d", set, current);
        set = current;
    }
    indexScenesNow = set;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
    FirstStart();
    if (listIndexScenesBonus.empty()) {
        TD_LOG_WARN("world", "no bonus scenery set; the track stays as it is");
        return;
    }
    SetShown(Modules::panelFakeCity, false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    // A second call before the road is left keeps the set and the speed of
    // before the first, so that the way back still leads home.
    const bool alreadyInBonus = oldIndexScenesNow != -1;
    if (!alreadyInBonus) oldSpeedGame = Modules::speedGame;
    // The order matters: saving the speed after this line would store 0 as the one to return to.
    Modules::speedGame = 0;
    runFront = -1;
    ClearTrack();

    // Must come before the next assignment, which overwrites the set to return to.
    if (!alreadyInBonus) oldIndexScenesNow = indexScenesNow;
    indexScenesNow =
        listIndexScenesBonus[static_cast<size_t>(Random::Range(0, static_cast<int>(listIndexScenesBonus.size())))];
    CreatePoolTerrains* pool = Pool();
    const ListCodeTerrain* codes = pool ? pool->SceneTerrain(indexScenesNow) : nullptr;
    // A reversed run starts at the far end of the set: with 12 codes it begins at 11 and counts
    // down.
    runCodeTerrain = codes ? static_cast<int>(codes->listTerrain.size()) - 1 : 0;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();

    for (int k = 0; k < maxShowTerrainBack; ++k) AddNewTerrain(true);
    CancelInvoke("UpdateSpeedBack");
    Invoke("UpdateSpeedBack", Modules::timeShowChest, [this] { UpdateSpeedBack(); });
}

}  // namespace td
