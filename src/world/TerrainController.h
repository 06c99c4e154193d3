// The track: a short row of pooled segments that slides toward the runner
// after every frame, recycles the one left behind and places the next at the
// far end. Also owns the world speed, the distance score, the changes of
// scenery, the reversed bonus scenery, the end-of-run drift and the resume
// point. One instance, on the main camera's object.
//
// Sources: TerrainController.cpp (start, placement, scenery changes),
// TerrainMovement.cpp (after-frame movement, score, speed steps, drift),
// TerrainResume.cpp (resume point), TerrainDump.cpp (state dump sections).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Registered.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public Component, public Registered<TerrainController> {
    TD_COMPONENT(TerrainController)
public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    int originMaxShowFront = 4;
    int originMaxShowBack = 4;
    int runFront = 1;                           // 1 forward, -1 reverse (bonus scenery)
    std::vector<ObjectHandle> listShowTerrain;  // on the track, in placement order
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0;
    std::string listCodeTerrain;  // codes to replay, ";"-separated
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1;
    float timeChangeSpeed = 3;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15;
    ObjectHandle effectAvatar;
    ObjectHandle containEffectAvatar;
    ComponentRef<CreatePoolTerrains> poolTerrains;
    float oldSpeedGame = 1;
    int oldIndexScenesNow = -1;
    float pointFirst = 0;
    float distanEffect = 3;
    float speedEffect = 0.25f;
    float oldTimeEffect = 0;
    float oldTimeLoad = 0;

    // The one track controller: the one on the main camera, else any live one.
    static TerrainController* Main();

    void VisitReferences(ReferenceVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    void ResetTerrain();
    void AddNewTerrain(bool handleSafe);
    void SetNewScene(int indexScene);
    void SetBonusScene();
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    // (scenery set, code position of the first segment, its z, ground height).
    Vec4 GetPointRunTerrain();
    void GetListCodeTerrainNow();

    // Not part of the track's own behaviour: lookups used above and by tests.
    CreatePoolTerrains* Pool();
    static TerrainInformation* Info(ObjectHandle segment);
    bool IsNormalScene(int indexScene) const;

private:
    void FirstStart();
    void ClearTrack();
    void TurnAround(bool handleSafe);
    void MoveTrack();
    void RunGameOverEffect();
    void ShowScore();

    bool firstStarted_ = false;
};

// The HUD form of a score: rounded to the nearest integer (halves to even),
// at least seven digits, zeros in front.
std::string FormatScoreLabel(float score);

// Adds the state-dump sections "terrain" (every field of the track
// controller) and "track" (the segments on the track, first to last, each
// {"code", "z"}). The track controller adds them when it wakes.
void AddTerrainDumpSections();
void RemoveTerrainDumpSections();

// Points Modules::UpdateIndexRunTerrain's link at the track's resume point
// (the track controller does it as it wakes).
void ConnectResumePoint();

}  // namespace td
