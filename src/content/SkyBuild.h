// What lies beyond the track: a far city skyline that the balloon flight's
// fog fades out, a ring of clouds turning slowly round the sky, and the
// wandering bend of the curved world. Built into the main scene around the
// camera rig; the scenery set's look sets their limits and fog.
#pragma once

#include "content/WorldData.h"

namespace td {

class ChangeHeightFog;
class CurvedController;
class GameObject;
class World;

struct SkyParts {
    CurvedController* curve = nullptr;
    ChangeHeightFog* fog = nullptr;
};

// rig: the camera rig (the backdrop and the clouds go with it); camera: the
// main camera (it carries the fog); curved: the object of the curved world.
SkyParts BuildSky(World& w, GameObject* rig, GameObject* camera, GameObject* curved);

// A scenery set came on: the bend wanders round its own, and the fog
// returns to its own after a balloon flight.
void ApplySkyLook(const SkyParts& sky, const SceneryLook& look);

}  // namespace td
