// The segment pool: every segment instance the track will ever show, built
// once behind the loading screen, one per physics step, and kept hidden
// until the track controller places it. Survives the change of scene.
#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class TerrainInformation;

class CreatePoolTerrains : public Component {
    TD_COMPONENT(CreatePoolTerrains)
public:
    std::vector<ObjectHandle> listTypeTerrain;      // one template per distinct code
    std::vector<ListCodeTerrain> listSceneTerrain;  // per scenery set, its codes in order
    std::vector<ListUseTerrain> listUseTerrain;     // built: per set, one instance per code
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0;
    int indexJ = 0;
    std::vector<ObjectHandle> listTerrainNow;  // instances of the set being built

    void VisitReferences(ReferenceVisitor& v) override;

    void Awake() override;
    // Starts the build; the loading screen calls it once.
    void CallStart();
    // Share of the pool built, 0..1. An empty pool counts as built.
    float GetPercent() const;
    void FixedUpdate() override;

    // The pool of one scenery set, or nullptr when it is not (yet) built.
    const ListUseTerrain* UseTerrain(int indexScene) const;
    const ListCodeTerrain* SceneTerrain(int indexScene) const;
    int SceneCount() const { return static_cast<int>(listSceneTerrain.size()); }

private:
    void BuildOne();
    // Sets with no codes add nothing to build; their (empty) pool entry is
    // added at once so that the two lists stay parallel.
    void SkipEmptySets();
    void FinishSet();
};

}  // namespace td
