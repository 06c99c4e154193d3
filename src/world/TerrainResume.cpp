// The resume point: where on the track the last run ended, so the menu and
// the next run continue from the same place with the same segments.
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "world/CreatePoolTerrains.h"
#include "world/GroundProbe.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace td {

namespace {

// Zero when there is no runner or it has no probe.
float HeroGroundNear() {
    GameObject* hero = Modules::mainCharacter.Get();
    GroundProbe* probe = hero ? hero->GetComponent<GroundProbe>() : nullptr;
    return probe ? probe->GetGroundNear() : 0.0f;
}

}  // namespace

// Appends without clearing, so the caller empties the string first. Codes A00 and A01 give
// "A00;A01"; a segment without information leaves no empty entry.
void TerrainController::GetListCodeTerrainNow() {
    for (ObjectHandle h : listShowTerrain) {
        const TerrainInformation* info = Info(h);
        if (!info) continue;
        if (!listCodeTerrain.empty()) listCodeTerrain += ';';
        listCodeTerrain += info->codeTerrain;
    }
}

// In any scenery outside the normal ones this returns four zeros and leaves listCodeTerrain as it
// was.
Vec4 TerrainController::GetPointRunTerrain() {
    if (!IsNormalScene(indexScenesNow)) return {0, 0, 0, 0};

    const float x = static_cast<float>(indexScenesNow);
    float w = HeroGroundNear();
    listCodeTerrain.clear();
    CreatePoolTerrains* pool = Pool();
    const ListUseTerrain* useSet = pool ? pool->UseTerrain(indexScenesNow) : nullptr;
    const int instanceCount = useSet ? static_cast<int>(useSet->listTerrain.size()) : 0;

    // Counts back from the running code position by the segments shown in front, wrapping below
    // zero: position 2 with 4 in front gives -2, which becomes 8 in a set of 10, or 2 during the
    // guide.
    int y = runCodeTerrain - maxShowTerrainFront;
    if (y < 0) y += Modules::gameGuide == "YES" ? maxShowTerrainFront : instanceCount;

    const TerrainInformation* first = listShowTerrain.empty() ? nullptr : Info(listShowTerrain.front());
    const TerrainInformation* second = listShowTerrain.size() < 2 ? nullptr : Info(listShowTerrain[1]);
    const bool firstMenu = first && first->supportMenu;
    const bool secondMenu = second && second->supportMenu;
    bool firstServes = listShowTerrain.size() <= 1 || (firstMenu && secondMenu);
    // The first segment also serves alone while the second is far enough off: with length 5 and a
    // margin of 15, its z must be at least 17.5.
    if (!firstServes && firstMenu && second) {
        const float secondZ = listShowTerrain[1].Get()->transform().position().z;
        firstServes = secondZ >= 0.5f * second->lengthTerrain + destanShowMore;
    }

    float z = 0;
    if (firstServes) {
        if (!listShowTerrain.empty())
            if (GameObject* o = listShowTerrain.front().Get()) z = o->transform().position().z;
        GetListCodeTerrainNow();
    } else {
        // The exact place is dropped here: z stays 0 as well.
        w = 0;
        if (firstMenu) {
            GetListCodeTerrainNow();
        } else {
            // Step back to the nearest earlier segment that the menu can stand on.
            int found = -1;
            // Searches down to 0 without wrapping; if none fits, y becomes -1. listCodeTerrain
            // stays empty on this path, so only the position is kept.
            for (int k = y - 1; k >= 0 && found < 0; --k) {
                if (!useSet || k >= instanceCount) continue;
                const TerrainInformation* info = Info(useSet->listTerrain[static_cast<size_t>(k)]);
                if (info && info->supportMenu) found = k;
            }
            y = found;
        }
    }
    return {x, static_cast<float>(y), z, w};
}

}  // namespace td
