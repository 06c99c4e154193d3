/*
 * Builds one hidden instance per code, one per physics step once CallStart has run, with indexI
 * walking the sets and indexJ the codes of a set. Instances gather in listTerrainNow until
 * FinishSet moves them to listUseTerrain, which keeps the built sets in the order of
 * listSceneTerrain. runTime against totalObject both ends the build and gives the progress.
 */
#include "world/CreatePoolTerrains.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/TerrainInformation.h"

namespace td {

void CreatePoolTerrains::VisitReferences(ReferenceVisitor& v) {
    for (auto& h : listTypeTerrain) v(h);
    for (auto& set : listUseTerrain)
        for (auto& h : set.listTerrain) v(h);
    for (auto& h : listTerrainNow) v(h);
}

void CreatePoolTerrains::Awake() {
    if (GameObject* self = gameObject()) self->world().KeepAcrossScenes(self);
}

void CreatePoolTerrains::CallStart() {
    if (mesStart) {
        TD_LOG_WARN("world", "segment pool build asked for twice; the first one goes on");
        return;
    }
    indexI = 0;
    indexJ = 0;
    totalObject = 0;
    runTime = 0;
    listTerrainNow.clear();
    for (const ListCodeTerrain& set : listSceneTerrain) totalObject += static_cast<int>(set.listTerrain.size());
    if (totalObject == 0) TD_LOG_WARN("world", "segment pool has no codes to build");
    mesStart = true;
    // Empty sets at the front are closed here, because BuildOne reads the code at indexJ without
    // testing for an empty list.
    SkipEmptySets();
}

float CreatePoolTerrains::GetPercent() const {
    // Nothing to build is as good as built: the loading screen must not wait forever.
    if (totalObject <= 0) return 1.0f;
    // With sets of 3, 0 and 2 codes the total is 5, so two steps give 0.4.
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

void CreatePoolTerrains::FixedUpdate() {
    if (mesStart && runTime < totalObject) BuildOne();
}

// For set sizes 0, 2, 0, 1 the start closes set 0, and the end of set 1 closes set 2 as well,
// which leaves indexI at 3.
void CreatePoolTerrains::SkipEmptySets() {
    while (indexI < SceneCount() && listSceneTerrain[indexI].listTerrain.empty() && indexJ == 0) FinishSet();
}

void CreatePoolTerrains::FinishSet() {
    listUseTerrain.emplace_back(std::move(listTerrainNow));
    // A moved-from vector has no promised content, so it is emptied before the next set uses it.
    listTerrainNow.clear();
    ++indexI;
    indexJ = 0;
}

void CreatePoolTerrains::BuildOne() {
    if (indexI >= SceneCount()) return;
    const std::string& code = listSceneTerrain[indexI].listTerrain[indexJ];
    GameObject* source = nullptr;
    for (ObjectHandle h : listTypeTerrain) {
        GameObject* t = h.Get();
        const TerrainInformation* info = t ? t->GetComponent<TerrainInformation>() : nullptr;
        if (info && info->codeTerrain == code) {
            source = t;
            break;
        }
    }
    GameObject* self = gameObject();
    if (source && self) {
        GameObject* made = self->world().Instantiate(source, &self->transform());
        if (auto* info = made->GetComponent<TerrainInformation>()) info->GetStart();
        made->SetActive(false);
        listTerrainNow.push_back(made);
    } else {
        // Keep the slot so that instance i still belongs to code i; the
        // track controller skips an empty slot.
        TD_LOG_WARN("world", "no segment template for code '%s' (set %d, position %d)", code.c_str(), indexI, indexJ);
        listTerrainNow.push_back(ObjectHandle{});
    }
    // Counted for an empty slot too; otherwise one missing template would keep GetPercent below 1
    // for good.
    ++runTime;
    ++indexJ;
    if (indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
        FinishSet();
        SkipEmptySets();
    }
}

// The pointer is good only until the next set is finished, since growing listUseTerrain may move
// its elements.
const ListUseTerrain* CreatePoolTerrains::UseTerrain(int indexScene) const {
    if (indexScene < 0 || indexScene >= static_cast<int>(listUseTerrain.size())) return nullptr;
    return &listUseTerrain[static_cast<size_t>(indexScene)];
}

const ListCodeTerrain* CreatePoolTerrains::SceneTerrain(int indexScene) const {
    if (indexScene < 0 || indexScene >= SceneCount()) return nullptr;
    return &listSceneTerrain[static_cast<size_t>(indexScene)];
}

}  // namespace td
