// Storing the resume point of the track (what Modules::UpdateIndexRunTerrain
// asks for through its link): it reads the track controller, so it lives
// with the track.
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "world/TerrainController.h"

namespace td {

namespace {

void StoreResumePoint() {
    using M = Modules;
    TerrainController* track = TerrainController::Main();
    if (!track) {
        TD_LOG_WARN("world", "no track controller; the resume point is left as it was");
        return;
    }
    const Vec4 point = track->GetPointRunTerrain();
    const int y = RoundToInt(point.y);
    if (y < 0) return;  // nowhere to stand in the menu: keep the old resume point
    M::indexTypeTerrain = RoundToInt(point.x);
    M::indexRunTerrain = y;
    M::pointRunTerrain = point.z;
    M::pointHeroTerrain = point.w;
    M::listCodeTerrain = track->listCodeTerrain;
    M::SaveIndexTypeTerrain();
    M::SaveIndexRunTerrain();
    M::SavePointRunTerrain();
    M::SavePointHeroTerrain();
    M::SaveCodeRunTerrain();
}

}  // namespace

void ConnectResumePoint() { Links::updateIndexRunTerrain = StoreResumePoint; }

}  // namespace td
