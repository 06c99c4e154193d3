// The runner: the player's character on the three-lane track. One instance
// plays (Modules::mainCharacter); copies of the same templates stand on the
// menu pages with their physics removed (onlyShowMenu > 0).
//
// The runner never moves forward: it stays at z = 0 while the track comes
// to it. It moves across between lanes (x) and up and down (y); height comes
// from a rigid body with gravity, switched to code-driven motion in jumps.
//
// Sources by concern:
//   HeroController.cpp  creation, menu copies, restart, per-frame step,
//                       leaving the world, the "hero" state-dump section
//   HeroContacts.cpp    contacts by face, landings, side hits and bounces,
//                       stumbles, crashes, the hoverboard save, walking off
//                       an edge, the end of the run
//   HeroLanes.cpp       left and right gestures, lane changes, the queued
//                       gesture, the edge rule, tutorial steps
//   HeroJump.cpp        up and down gestures, jump, hang, fall, roll, the
//                       ground rays, rigid-body helpers, landing
//   HeroAnimation.cpp   clip playback, return to running, menu clips
//   HeroPowerUps.cpp    pick-ups, power-ups, worn models, running styles
//   HeroFlights.cpp     the balloon flight and the bonus road
//   HeroFlyers.cpp      the flying pet and the boss
// What other systems do for the runner (camera, pet, boss, power-ups, the
// end-of-run pages) is reached through core/Links.h.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/Links.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "world/GroundProbe.h"

namespace td {

class Animation;
class BarrierInformation;
class Collider;
class Rigidbody;

// A clip field of the runner: one clip name, or a list of names of which one
// is picked at random each time. Empty: the character has no such clip.
struct ClipField {
    struct ListTag {};
    std::vector<std::string> names;
    bool list = false;

    ClipField() = default;
    explicit ClipField(ListTag) : list(true) {}
    static ClipField One(std::string name);
    static ClipField List(std::vector<std::string> names);

    bool empty() const { return names.empty(); }
    // The one clip, or a uniform pick from the list; "" when empty.
    std::string Pick() const;
};
inline constexpr ClipField::ListTag kClipList{};

using HeroObjectList = std::vector<ObjectHandle>;
using HeroAnimationRef = ComponentRef<Animation>;
using HeroColliderList = std::vector<ComponentRef<Collider>>;

// The 62 clip fields, in declaration order: X(name, default).
// clang-format off
#define TD_HERO_CLIPS(X)                                                             \
    X(aniRunNormal, )  X(aniRunMagnet, )  X(aniRunSkis, )  X(aniRunSkisMagnet, )     \
    X(aniRunRocket, )  X(aniRunRocketMagnet, )  X(aniRunCable, )                     \
    X(aniRunCableMagnet, )  X(aniRunJumper, )  X(aniRunBonus, )                      \
    X(aniIdleMenu, )  X(aniActionMenu, )  X(aniOhNoMenu, )                           \
    X(aniJumpNormal, kClipList)  X(aniJumpPower, kClipList)                          \
    X(aniJumpMagnet, kClipList)  X(aniJumpMagnetPower, kClipList)                    \
    X(aniJumpSkis, kClipList)  X(aniJumpSkisPower, kClipList)                        \
    X(aniJumpSkisMagnet, kClipList)  X(aniJumpSkisMagnetPower, kClipList)            \
    X(aniFallNormal, )  X(aniFallMagnet, )  X(aniFallSkis, )  X(aniFallSkisMagnet, ) \
    X(aniFallRocket, )  X(aniFallCable, )  X(aniFallJumper, )                        \
    X(aniLeftNormal, )  X(aniLeftMagnet, )  X(aniLeftSkis, )  X(aniLeftSkisMagnet, ) \
    X(aniLeftRocket, )  X(aniLeftRocketMagnet, )                                     \
    X(aniLeftCable, kClipList)  X(aniLeftCableMagnet, kClipList)                     \
    X(aniRightNormal, )  X(aniRightMagnet, )  X(aniRightSkis, )                      \
    X(aniRightSkisMagnet, )  X(aniRightRocket, )  X(aniRightRocketMagnet, )          \
    X(aniRightCable, kClipList)  X(aniRightCableMagnet, kClipList)                   \
    X(aniDownNormal, kClipList)  X(aniDownMagnet, kClipList)                         \
    X(aniDownSkis, kClipList)  X(aniDownSkisMagnet, kClipList)                       \
    X(aniMoveUp, )  X(aniMoveDown, )  X(aniDriver, )                                 \
    X(aniSideLeft, )  X(aniSideRight, )                                              \
    X(aniLeftSkisWall, )  X(aniRightSkisWall, )                                      \
    X(aniLeftSkisWallMagnet, )  X(aniRightSkisWallMagnet, )                          \
    X(aniDieFront, )  X(aniDieBack, )  X(aniDieBackScene, )  X(aniDieCatch, )        \
    X(aniCallSkis, )

// Every field, in declaration order: X(type, name, default...). The
// character template sets the tuning ones; the rest is run state that starts
// at its default at every creation.
#define TD_HERO_FIELDS(X, CLIPS)                                                     \
    /* catalogue and menu */                                                         \
    X(std::string, idHero, "001")                                                    \
    X(std::string, codeBody, "N01")                                                  \
    X(float, costHero, 10000.0f)                                                     \
    X(int, noteHero, 0)                                                              \
    X(ImageRef, iconSale)                                                            \
    X(HeroObjectList, listObjectHide)                                                \
    X(ObjectHandle, modelIdelStun)                                                   \
    X(ObjectHandle, modelIdelWin)                                                    \
    X(ObjectHandle, modelIdelLose)                                                   \
    /* animation */                                                                  \
    X(HeroAnimationRef, aniHero)                                                     \
    CLIPS                                                                            \
    X(float, numSpeedAni, 3.0f)                                                      \
    X(float, numSpeedAct, 2.0f)                                                      \
    X(TypeAniRun, mesAniRunNow, TypeAniRun::runNormal)                               \
    X(TypeAniRun, typeAniRun, TypeAniRun::runNormal)                                 \
    /* points and movement tuning */                                                 \
    X(ObjectHandle, pointCheckRay)                                                   \
    X(ObjectHandle, pointShowHero)                                                   \
    X(float, moveLeftRight, 5.0f)                                                    \
    X(float, speedMoveLeftRight, 1.0f)                                               \
    X(float, speedMoveBack, 1.0f)                                                    \
    X(float, jumpNormalHeight, 5.0f)                                                 \
    X(float, speedJumpNormal, 1.0f)                                                  \
    X(float, jumpPowerHeight, 7.0f)                                                  \
    X(float, speedJumpPower, 1.0f)                                                   \
    X(float, jumpRocketHeight, 20.0f)                                                \
    X(float, speedJumpRocket, 1.0f)                                                  \
    X(float, jumpJumperHeight, 20.0f)                                                \
    X(float, speedJumpJumper, 1.0f)                                                  \
    X(float, jumpCableHeight, 20.0f)                                                 \
    X(float, speedJumpCable, 1.0f)                                                   \
    X(float, jumpBonusHeight, 10.0f)                                                 \
    X(float, speedJumpBonus, 1.0f)                                                   \
    X(float, balloonHeight, 100.0f)                                                  \
    X(float, speedBalloonFly, 1.0f)                                                  \
    X(ObjectHandle, mySkis)                                                          \
    X(ObjectHandle, myCollider)                                                      \
    X(float, originScaleY, 1.0f)                                                     \
    X(float, originScaleX, 1.0f)                                                     \
    X(float, originPointY, 0.5f)                                                     \
    X(StatusHero, statusHero, StatusHero::run)                                       \
    X(int, onlyShowMenu, 0)                                                          \
    /* pet and boss */                                                               \
    X(float, speedPetFly, 0.024f)                                                    \
    X(float, const_SpaceZBoss, 20.0f)                                                \
    X(float, const_SpaceYBoss, 2.0f)                                                 \
    X(float, timerSetPosBoss, 0.0f)                                                  \
    X(float, MaxTimerBoss, 122.0f)                                                   \
    /* lane change */                                                                \
    X(int, addMoreMove, 0)                                                           \
    X(bool, isDown, false)                                                           \
    X(bool, mesStartMove, false)                                                     \
    X(float, speedMove, 1.0f)                                                        \
    X(bool, doneMoveLeftRight, true)                                                 \
    X(bool, stopMoveLeftRight, false)                                                \
    X(int, sightCheckMove, 1)                                                        \
    /* jump and fall */                                                              \
    X(bool, mesStartJump, false)                                                     \
    X(float, speedJump, 1.0f)                                                        \
    X(bool, doneJumpHero, true)                                                      \
    X(bool, checkFalling, false)                                                     \
    X(float, timeLerpJump, 100.0f)                                                   \
    X(float, maxHeightJump, 100.0f)                                                  \
    X(float, timeBeginJump, 0.0f)                                                    \
    X(float, timeFallJumper, 2.0f)                                                   \
    X(float, countTimeFallJumper, 0.0f)                                              \
    X(float, timeFallPower, 0.3f)                                                    \
    X(float, countTimeFallPower, 0.0f)                                               \
    X(float, timeFallNormal, 0.2f)                                                   \
    X(float, countTimeFallNormal, 0.0f)                                              \
    X(bool, hideMeshBonus, false)                                                    \
    X(bool, overBonusRoad, false)                                                    \
    /* bounce back and wall ride */                                                  \
    X(bool, mesStartBack, false)                                                     \
    X(float, speedBack, 1.0f)                                                        \
    X(bool, doneBackHero, true)                                                      \
    X(int, sightCheckBack, 1)                                                        \
    X(int, handleJumpSkisWall, 0)                                                    \
    /* lanes */                                                                      \
    X(Vec3, oldPointBefore, 0.0f, 0.0f, 0.0f)                                        \
    X(int, numberLaneOld, 0)                                                         \
    X(int, numberLaneNew, 0)                                                         \
    /* contacts */                                                                   \
    X(TypeCollider, typeCollider, TypeCollider::top)                                 \
    X(int64_t, checkEnterExitCol, 0)                                                 \
    X(HeroColliderList, listCollCheck)                                               \
    /* power-ups */                                                                  \
    X(std::string, valueChallenge, "")                                               \
    X(int, indexChallenge, -1)                                                       \
    X(ObjectHandle, itemCamera)                                                      \
    X(ObjectHandle, skisHide)                                                        \
    X(ObjectHandle, skisNow)                                                         \
    X(ObjectHandle, myHotAirBalloon)                                                 \
    X(float, speedFlying, 1.0f)                                                      \
    X(float, timeFlying, 0.0f)                                                       \
    X(float, runTimeFlying, 0.0f)                                                    \
    X(bool, isFlying, false)                                                         \
    X(bool, mesFlyBalloon, false)
// clang-format on

class HeroController : public Component, public GroundProbe {
    TD_COMPONENT(HeroController)
public:
#define TD_HERO_DECLARE(type, name, ...) type name = type{__VA_ARGS__};
#define TD_HERO_DECLARE_CLIP(name, ...) ClipField name = ClipField{__VA_ARGS__};
    TD_HERO_FIELDS(TD_HERO_DECLARE, TD_HERO_CLIPS(TD_HERO_DECLARE_CLIP))
#undef TD_HERO_DECLARE_CLIP
#undef TD_HERO_DECLARE

    HeroController() = default;
    HeroController(const HeroController&) = default;

    void VisitReferences(ReferenceVisitor& v) override;
    void Start() override;
    void Update() override;
    // Keeps a fast drop from passing through the ground (HeroJump.cpp).
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;

    // ---- creation and restart (HeroController.cpp)
    void SetupShowMenu(int indexValue);
    void ReStart();
    void ResetStatus();
    // Before a second chance: the power-up models and the multiplier bonus go.
    void ResetItemUse();

    // ---- lanes (HeroLanes.cpp)
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveHero(bool moveLeft);
    void RunMoveHero();
    void SetDoneMoveLeftRight();
    void AutoControlLast();
    // The double tap: the hoverboard, started by the power-ups.
    void UseSkis();

    // ---- jump, roll and fall (HeroJump.cpp)
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    void JumpHero();
    void RunJumpHero();
    void SetFallJumpHero();
    bool ResetDown(bool addFore, bool checkDown);
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool CheckNearGround(float heightCheck);
    float GetGroundNear() override;
    void SetAniFalling();
    void HandleOnTerrain();
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    void SetRigibodyNormal();
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    // A stumble's slowdown of the track ends.
    void RemoveSpeedSlow();

    // ---- contacts, bounces and the end of the run (HeroContacts.cpp)
    // The class of a contact by the face it touched and the obstacle's
    // description (info may be null); records the ground it stands on.
    TypeCollider ClassifyContact(const Collision& c, const BarrierInformation* info);
    void ColliderWithBarrier(TypeFalling typeDie);
    // A stumble: the chaser closes in one step, the track slows.
    void ColliderObjectSlowSpeed();
    void BackHero(float timeMore);
    void RunBackHero();
    void SetDoneBackHero();
    void GetCollWhenBack();
    void HandleBackHero(float timeMore);
    // The hoverboard takes a crash: the way ahead is cleared, the board goes.
    void RebornSkis();
    void SetBackObjectFollow();
    void SetStopGame();
    void ShowBoxSaveMe();
    void CallGameOverFromGun();
    void ShowPanelCrack();

    // ---- the flying pet and the boss (HeroFlyers.cpp)
    // The pet drifts toward a point above and behind the runner, a fresh
    // one each frame, by speedPetFly a frame.
    void PetFlyNearPlayer();
    // A new boss from Modules::listBossUse, ahead of the runner.
    void InitBossFly();
    // The boss timer and the boss's hover ahead of the runner (while playing).
    void RunBossFly();

    // ---- animation (HeroAnimation.cpp)
    void CallAniNew(const ClipField& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    float CallAniMenu(const ClipField& aniClip, float speedAni, bool loopAni);
    void ReturnRunBasic();
    void SetReturnRunBasic(bool autoReturn);
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    // The running clip of a style (an empty field for styles without one).
    const ClipField& RunClipOf(TypeAniRun style) const;
    // Plays the running clip of the current style, looping at run speed.
    void PlayRunStyle();

    // ---- pick-ups and power-ups (HeroPowerUps.cpp)
    // The pick-up handler: the runner ran into a pick-up's trigger.
    void OnTriggerEnter(Collider* other) override;
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    bool CheckAniAllowSkis() const;
    // The double tap's ride, when allowed (connected to Links::useSkis).
    void UseSkisNow();
    void SetLaneFollowItem(float pointItems);
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveJumperItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void RemoveXPointItem();
    void SetAniAddMagnet();
    void SetAniAddRocket();
    void SetAniAddJumper();
    void SetAniAddCable();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    void SetAniRemoveSkis();
    void SetAniRemoveMagnet();
    void SetAniRemoveJumperRocketCable();
    void SetAniAfterFall();
    // Closes every open use panel of that power-up (it ends as they close).
    void RemoveProgress(TypeItems codeItem);
    void UpdateXPoint();
    void AudoHideChallenge();
    // Every 0.5 s: a roof overhead locks the head-start button.
    void CheckCeintBlock();
    // A jet-pack or cable-ride panel is still counting.
    bool FlightPanelOpen() const;

    // ---- balloon and bonus road (HeroFlights.cpp)
    void FlyBalloon();
    void RunFlyBalloon();
    void SetFallBalloon();
    // Takes up the balloon picked up at `pick`, placed at `at`: the one put
    // away after the last flight (or made ahead) dressed as the pick is,
    // else a copy of the pick. Carried, it neither spins nor collides.
    GameObject* CarryBalloon(const GameObject& pick, Vec3 at);
    // The balloon is done with: put away for the next flight.
    void DestroyBalloon();
    // The balloon has come down on `landedOn` (called by the landing contact).
    void LandBalloon(GameObject* landedOn);
    // At the peak of the jump onto the bonus road: true while held there.
    bool HoldAtBonusPeak();
    void SetDownBonusRoad(int typeAni);
    void CheckEffectBonusDone();

    // ---- lookups used above and by tests
    Rigidbody* body() const;
    Animation* player() const;
    Transform* colliderTransform() const;

private:
    void StepGuide(int fromStep, int toStep, const char* textKey, bool hideArrow, Vec3 arrowAngles);
    void PlaySideClip(bool left);
    void SideContact(const BarrierInformation* info);
    void StartWallRide(bool left);
    void PlayJumpClip();
    void PlayDownClip();
    bool FlightActive() const;
    Vec3 LanePoint(int lane) const;

    bool originTaken_ = false;
};

// A carried balloon made ahead from a balloon pick-up on the track (a
// segment template's), so that the first flight clones nothing.
void PrewarmBalloon(const GameObject* item);

// Connects the runner's part of the second chance (its power-ups end, it
// stands on its lane again, it runs) to the run lifecycle's links.
void ConnectSecondChance();

// Connects the runner's own power-up code to the links it calls them by
// (useSkis, checkCeintBlock, setDownBonusRoad). The runner does this when it
// starts; without overwrite, links a test has already set are kept.
void ConnectPowerUps(bool overwrite = false);

// Adds the state-dump section "hero": every field of the playing runner by
// its own name, plus "position" as [x, y, z] (null when there is no runner).
void AddHeroDumpSection();
void RemoveHeroDumpSection();

// The "hero" object for one runner (also used by tests).
nlohmann::json HeroJson(const HeroController& hero);

}  // namespace td
