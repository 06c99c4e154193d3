// Modules::UpdateIndexRunTerrain: storing the resume point of the track.
// It reads the track controller, so it lives with the track rather than in
// core, which stays below the world code.
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "world/TerrainController.h"

namespace td {

void Modules::UpdateIndexRunTerrain() {
    TerrainController* track = TerrainController::Main();
    if (!track) {
        TD_LOG_WARN("world", "no track controller; the resume point is left as it was");
        return;
    }
    const Vec4 point = track->GetPointRunTerrain();
    const int y = RoundToInt(point.y);
    if (y < 0) return;  // nowhere to stand in the menu: keep the old resume point
    indexTypeTerrain = RoundToInt(point.x);
    indexRunTerrain = y;
    pointRunTerrain = point.z;
    pointHeroTerrain = point.w;
    listCodeTerrain = track->listCodeTerrain;
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

}  // namespace td
