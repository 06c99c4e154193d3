// The chaser: runs behind the runner and replays its path a few physics steps
// late. It stands at one of two depths behind the runner, chosen by the
// shared counter Modules::distanceEnemy (2 far and out of sight, 1 near and
// right behind, 0 caught); it glides between them when the counter changes,
// mirrors the runner's running, jumping and falling with its own clips, and
// plays a stun or attack clip once when the run ends. It decides nothing
// about the run: the catch is the runner's.
//
// One chaser exists at a time, cloned from its template by the main page at
// each menu reset. Other systems reach it as EnemyController::Main().
//
// Sources by concern:
//   EnemyController.cpp  restart, depths, recording, the per-frame step, the
//                        glide, showing and hiding, clips
//   EnemyLinks.cpp       UpdateFarEnemy, the links to the runner and the run
//                        lifecycle, the "enemy" state-dump section
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/GameEnums.h"
#include "engine/core/RingQueue.h"
#include "engine/math/Math.h"
#include "engine/render/Registered.h"
#include "engine/scene/Component.h"

namespace td {

class Animation;
class HeroController;

using EnemyAnimationRef = ComponentRef<Animation>;
using EnemyHeroRef = ComponentRef<HeroController>;
using EnemyPointList = RingQueue<Vec3>;
using EnemyStateList = RingQueue<StatusHero>;

// Every field, in declaration order: X(type, name, default...). Clip fields
// name a clip of the player aniEnemy ("" when the chaser has no such clip).
// clang-format off
#define TD_ENEMY_FIELDS(X)                                                          \
    X(EnemyAnimationRef, aniEnemy)                                                  \
    X(std::string, aniRun, "")                                                      \
    X(std::string, aniJump, "")                                                     \
    X(std::string, aniFall, "")                                                     \
    X(std::string, aniStan, "")                                                     \
    X(std::string, aniAttack, "")                                                   \
    X(std::string, aniIdleStart, "")                                                \
    X(float, numEditSpeed, 0.75f)                                                   \
    X(StatusHero, mesRunAniNow, StatusHero::run)                                    \
    X(StatusHero, mesRunAniOld, StatusHero::run)                                    \
    X(Vec3, detalPoint, 0.0f, 0.0f, 0.0f)                                           \
    X(int, timeDelayFollow, 10)                                                     \
    X(bool, playAudio, true)                                                        \
    X(EnemyPointList, stepHero)                                                     \
    X(EnemyStateList, aniHero)                                                      \
    X(int, speedMoveNearFar, 15)                                                    \
    X(float, pointZNear, 0.0f)                                                      \
    X(float, pointZFar, 0.0f)                                                       \
    X(float, pointX, 0.0f)                                                          \
    X(int, oldDistanceEnemy, 1)                                                     \
    X(bool, mesMoveNearFar, false)                                                  \
    X(bool, overGame, false)                                                        \
    X(EnemyHeroRef, myHero)                                                         \
    X(Vec3, pointNewEnemy, 0.0f, 0.0f, 0.0f)                                        \
    X(float, speedMove, 1.0f)                                                       \
    X(float, pointFinalMove, 1.0f)                                                  \
    X(int, sightCheckMove, 1)
// clang-format on

class EnemyController : public Component, public Registered<EnemyController> {
    TD_COMPONENT(EnemyController)
public:
#define TD_ENEMY_DECLARE(type, name, ...) type name = type{__VA_ARGS__};
    TD_ENEMY_FIELDS(TD_ENEMY_DECLARE)
#undef TD_ENEMY_DECLARE

    // How fast the chaser closes in on the replayed point, per second.
    static constexpr float kFollowRate = 20.0f;

    EnemyController() = default;
    EnemyController(const EnemyController&) = default;

    // The live chaser (not a template, not destroyed), or nullptr.
    static EnemyController* Main();

    void VisitReferences(ReferenceVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // A run start or a second chance (false); true skips the run clip.
    void ReStart(bool firstStart);
    // Straight to the depth of the current distance mode; newPointX puts it
    // at pointX across, else it keeps its x.
    void SetNearFarPoint(bool newPointX);
    // The model: every direct child. ShowMesh does nothing on the bonus road.
    void ShowMesh();
    void HideMesh();
    // The glide between depths: started on a change of distance mode,
    // advanced every frame.
    void MoveNearFarFollow();
    void RunMoveNearFarFollow();

    // Clips, as the runner's but at base speed numEditSpeed.
    void PlayAnimation();
    void ReturnRunBasic();
    void CallAniNew(const std::string& aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    // Plays a clip at speedAni with its wrap mode as it is; its playing time
    // in seconds (0 when the player or the clip is missing).
    float CallAniMenu(const std::string& aniClip, float speedAni);

    // The runner this chaser follows (myHero, else the playing runner).
    HeroController* Runner() const;

private:
    // The per-frame and per-step work runs only in these statuses.
    static bool Running();
    void RecordRunner();
};

// The runner's UpdateFarEnemy: the chaser drops back one depth (at most far).
void UpdateFarEnemy();

// Connects the chaser to the runner (UpdateFarEnemy) and to the run
// lifecycle (menu idle, intro run, restart), and adds the "enemy" section of
// the state dump. Safe to call more than once.
void ConnectChaser();

// The "enemy" object for one chaser: every field by its own name and
// "position" as [x, y, z] (also used by tests).
nlohmann::json EnemyJson(const EnemyController& enemy);
void AddEnemyDumpSection();
void RemoveEnemyDumpSection();

}  // namespace td
