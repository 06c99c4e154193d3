// Contacts of the runner with solid things, and what they lead to.
//
// A contact is read by where it touched the runner (below, left, right,
// ahead) and by the touched obstacle's description: a landing, a bounce back
// to the lane it came from with a stumble that brings the chaser closer, a
// ride along a wall on the hoverboard, a crash the hoverboard absorbs, or the
// end of the run. Also the fall that starts when the runner walks off what it
// stands on, and the end-of-run steps (the fall clip, the second-chance
// offer after its delay, the cracked screen, the duel stop, the boss shot).
#include <cmath>
#include <vector>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/CameraController.h"
#include "runner/EnemyController.h"
#include "runner/HeroController.h"
#include "world/BarrierInformation.h"

namespace td {

namespace {

// Below the runner: the lowest tenth of its collision box (a fifth of the
// squashed box while rolling), in the box's own unit frame.
constexpr float kBelow = -0.4f;
constexpr float kBelowRolling = -0.1f;
// Off the middle of the box far enough to be a side.
constexpr float kSide = 0.05f;
// An obstacle this close across to the lane being left stands in that lane.
constexpr float kSameLane = 1.5f;
// A touch this far below an obstacle's top is its face, not its roof.
constexpr float kBelowTop = 1.5f;
// Obstacles near a bounce, watched for running into one on the way back.
constexpr float kBounceWatch = 15.0f;

bool TutorialRuns() { return Modules::gameGuide == "YES"; }

bool SameLaneAsLeft(const HeroController& h, const Transform& other) {
    return std::fabs(other.position().x - h.oldPointBefore.x) < kSameLane;
}

// What a kind of fall does: the runner's state, its clip and the wait
// before the second-chance offer.
struct FallKind {
    StatusHero statusHero;
    ClipField HeroController::*clip;
    TypeAniRun state;
    float dialogDelay;
};

FallKind FallOf(TypeFalling typeDie) {
    switch (typeDie) {
        case TypeFalling::backScene:
            return {StatusHero::fallB, &HeroController::aniDieBackScene, TypeAniRun::dieBackScene, 2};
        case TypeFalling::policeCatch:
            return {StatusHero::fallC, &HeroController::aniDieCatch, TypeAniRun::dieCatch, 3};
        case TypeFalling::front:
            return {StatusHero::fallA, &HeroController::aniDieFront, TypeAniRun::dieFront, 1};
        case TypeFalling::back:
            break;
    }
    return {StatusHero::fallA, &HeroController::aniDieBack, TypeAniRun::dieBack, 1};
}

}  // namespace

// ---------------------------------------------------------------- contacts

TypeCollider HeroController::ClassifyContact(const Collision& c, const BarrierInformation* info) {
    const Transform& other = c.gameObject->transform();
    const int64_t id = static_cast<int64_t>(c.gameObject->id());
    TypeCollider type = TypeCollider::front;
    Transform* mine = colliderTransform();
    if (c.contactCount > 0 && mine) {
        const Vec3 p = c.GetContact(c.contactCount - 1).point;
        const Vec3 q = mine->InverseTransformPoint(p);
        if (q.y < (isDown ? kBelowRolling : kBelow)) {
            type = TypeCollider::bottom;
            // Caught low on an obstacle's face while coming down onto it.
            const float top = other.localScale().y * 0.5f + other.position().y;
            if (info && info->typeBarrier != TypeBarrier::neverFall && p.y < top - kBelowTop)
                type = TypeCollider::front;
        } else if (q.x < -kSide || q.x > kSide) {
            type = q.x < 0 ? TypeCollider::left : TypeCollider::right;
            // Something standing on the lane being left is hit head on.
            if (SameLaneAsLeft(*this, other)) type = TypeCollider::front;
        } else {
            // Its origin behind the runner: the runner is on it already.
            if (other.position().z < transform().position().z) type = TypeCollider::bottom;
            // A ramp or roof in the runner's lane is walked onto.
            if (info && info->typeBarrier == TypeBarrier::neverFall && SameLaneAsLeft(*this, other))
                type = TypeCollider::bottom;
        }
    }

    auto wallRule = [&] {
        if (info->isWallLeft) {
            type = TypeCollider::left;
        } else if (info->isWallRight) {
            type = TypeCollider::right;
        } else if (type == TypeCollider::bottom) {
            checkEnterExitCol = id;
        }
    };
    if (!info) {
        if (type == TypeCollider::bottom) checkEnterExitCol = id;
        return type;
    }
    switch (info->typeBarrier) {
        case TypeBarrier::slowSpeed:
            type = TypeCollider::slower;
            break;
        case TypeBarrier::alwaysFall:
            type = TypeCollider::front;
            wallRule();
            break;
        case TypeBarrier::normal:
        case TypeBarrier::neverFall:
            if (type == TypeCollider::front || type == TypeCollider::bottom) wallRule();
            break;
    }
    return type;
}

void HeroController::OnCollisionEnter(const Collision& c) {
    if (onlyShowMenu > 0 || !c.gameObject) return;
    GameObject& other = *c.gameObject;
    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        checkEnterExitCol = static_cast<int64_t>(other.id());
        return;
    }
    doneJumpHero = true;
    // So that the next clip to finish returns to running, even in the air.
    if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

    const BarrierInformation* info = other.GetComponent<BarrierInformation>();
    typeCollider = ClassifyContact(c, info);

    if (FlightActive()) return;  // flights fly over everything
    switch (typeCollider) {
        case TypeCollider::bottom:
            if (!checkFalling) break;
            if (status == StatusGame::flyScene) {
                if (mesAniRunNow == TypeAniRun::balloonDriver && Links::landBalloon) Links::landBalloon(*this, other);
                break;
            }
            HandleOnTerrain();
            if (!isDown) SetReturnRunBasic(false);
            AutoControlLast();
            break;
        case TypeCollider::front:
            if (Modules::useSkis) {
                RebornSkis();
            } else if (info) {
                Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
                ColliderWithBarrier(info->typeFalling);
            }
            break;
        case TypeCollider::slower:
            ColliderObjectSlowSpeed();
            break;
        case TypeCollider::left:
        case TypeCollider::right:
            SideContact(info);
            break;
        case TypeCollider::top:
            break;
    }
}

void HeroController::SideContact(const BarrierInformation* info) {
    if (!doneBackHero) {
        // Hit again on the way back.
        if (Modules::useSkis) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
        }
        return;
    }
    if (handleJumpSkisWall != 0) return;
    if (info && info->supportSkis && Modules::useSkis) {
        StartWallRide(typeCollider == TypeCollider::left);
        return;
    }
    ColliderObjectSlowSpeed();
    GetCollWhenBack();
    HandleBackHero(1);
}

void HeroController::StartWallRide(bool left) {
    JumpHero();
    const bool magnet = Modules::useMagnet;
    handleJumpSkisWall = left ? 1 : 2;
    if (left) {
        CallAniNew(magnet ? aniLeftSkisWallMagnet : aniLeftSkisWall,
                   magnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis, false, 1, 0, -1);
    } else {
        CallAniNew(magnet ? aniRightSkisWallMagnet : aniRightSkisWall,
                   magnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis, false, 1, 0, -1);
    }
    if (GameObject* board = skisNow.Get(); board && Links::playSparksSkis) Links::playSparksSkis(*board, left);
    // The lane change freezes where it is; the ride ends at the jump's peak.
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
}

void HeroController::OnCollisionExit(const Collision& c) {
    if (onlyShowMenu > 0 || !c.gameObject || Modules::statusGame != StatusGame::play) return;
    if (checkEnterExitCol != static_cast<int64_t>(c.gameObject->id())) return;
    if (mesStartMove || mesStartJump || mesStartBack) return;
    // Walked off the edge of what the runner stood on.
    SetRigibodyNormal();
    AddForceHero(7);
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        if (Links::resetTimeFollow) Links::resetTimeFollow();
    }
}

// ---------------------------------------------------------------- stumble

void HeroController::ColliderObjectSlowSpeed() {
    if (Modules::statusGame != StatusGame::play || TutorialRuns()) return;
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy == 0) {
        if (Modules::useSkis) {
            // The board takes the catch.
            if (Links::removeProgress) Links::removeProgress(*this, TypeItems::hoverboard);
            Modules::distanceEnemy = 2;
            statusHero = StatusHero::run;
        } else {
            ColliderWithBarrier(TypeFalling::policeCatch);
        }
    }
    if (Modules::distanceEnemy != 0 && !FlightActive()) {
        // The track slows (by default it halts) until the bounce, lane
        // change, roll or jump that follows ends; the chaser drops back later.
        Modules::speedAddMoreUse = Modules::speedSlowCollider;
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy), [] {
            if (Links::updateFarEnemy) Links::updateFarEnemy();
        });
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

// ---------------------------------------------------------------- bounce back

void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    sightCheckBack = 1;
    numberLaneNew = numberLaneOld;
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    if (oldPointBefore.x < transform().position().x) sightCheckBack = -1;
    doneBackHero = false;
    if (Rigidbody* rb = body()) {
        rb->isKinematic = false;
        rb->useGravity = false;
        rb->interpolation = RigidbodyInterpolation::Interpolate;
    }
    mesStartMove = false;
    mesStartBack = true;
}

void HeroController::HandleBackHero(float timeMore) {
    if (!doneBackHero) return;
    BackHero(timeMore);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
}

void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    World* world = World::Current();
    const int layer = world ? world->LayerIndex("ZPL-Barrier") : -1;
    if (layer < 0) return;
    const std::vector<Collider*> near =
        Physics::OverlapSphere(transform().position(), kBounceWatch, LayerMask{1u << layer});
    for (Collider* c : near) listCollCheck.push_back(c);
}

void HeroController::RunBackHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartBack = false;
        return;
    }
    if (!mesStartBack) return;
    const Vec3 here = transform().position();
    for (const ComponentRef<Collider>& ref : listCollCheck) {
        Collider* c = ref.Get();
        // A cleared or hidden obstacle is no longer there to run into.
        if (!c || !c->IsSimulated() || !c->bounds().Contains(here)) continue;
        if (Modules::useSkis) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
        }
        break;
    }
    const Vec3 target{oldPointBefore.x, here.y, 0};
    const Vec3 now = MoveTowards(here, target, speedBack * Time::deltaTime());
    transform().SetPosition(now);
    if ((target.x - now.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    doneBackHero = true;
    mesStartBack = false;
    handleJumpSkisWall = 0;
    const StatusGame s = Modules::statusGame;
    if (s == StatusGame::flyScene || s == StatusGame::bonusEffect || FlightActive()) return;
    transform().SetPosition({oldPointBefore.x, transform().position().y, 0});
    SetRigibodyNormal();
    if (s == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
        // A look over the shoulder at the chaser.
        if (Random::Range(0, 2) == 0) {
            CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1, 0, -1);
        } else {
            CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1, 0, -1);
        }
    }
    AddForceHero(7);
}

// ---------------------------------------------------------------- hoverboard save

void HeroController::RebornSkis() {
    if (GameObject* par = Modules::parSkisCollider.Get()) {
        par->SetActive(true);
        if (auto* ps = par->GetComponent<ParticleSystem>()) ps->Play();
    }
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
    ClearTheWay(transform().position(), Modules::rangeReborn * Modules::speedGame);
    if (Links::removeProgress) Links::removeProgress(*this, TypeItems::hoverboard);
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

// ---------------------------------------------------------------- end of the run

void HeroController::SetBackObjectFollow() {
    if (Links::resetTimeFollow) Links::resetTimeFollow();
    if (CameraController* cam = CameraController::Main()) cam->SetObjectFollow(Modules::mainCharacter);
    if (GameObject* gate = itemCamera.Get()) gate->world().Destroy(gate);
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules::statusGame == StatusGame::stop) return;
    if (Modules::useBonus) {
        // A crash on the bonus road only ends the road.
        if (Links::setDownBonusRoad) Links::setDownBonusRoad(*this, 1);
        return;
    }
    doneJumpHero = true;
    mesStartJump = false;
    SetBackObjectFollow();
    HandleBackHero(1);
    CancelInvoke();

    const FallKind fall = FallOf(typeDie);
    statusHero = fall.statusHero;
    CallAniNew(this->*fall.clip, fall.state, false, 1, 0, -1);
    if (typeDie == TypeFalling::backScene) {
        if (Links::setTimeFollow) Links::setTimeFollow(0.01f);
    } else if (typeDie == TypeFalling::policeCatch) {
        Modules::distanceEnemy = 0;
        if (EnemyController* chaser = EnemyController::Main()) chaser->SetNearFarPoint(false);
    }

    if (GameObject* panel = Modules::panelChallenge.Get()) panel->SetActive(false);
    Modules::SetStatusGame(StatusGame::over);
    Invoke("ShowBoxSaveMe", fall.dialogDelay, [this] { ShowBoxSaveMe(); });
}

void HeroController::ShowBoxSaveMe() {
    if (Modules::statusGame == StatusGame::stop) return;
    // (The recorder keeps going: its stop button does nothing in this game.)
    if (Modules::startViewOnline || Modules::statusGame != StatusGame::over) return;
    if (Links::openSaveMeBox) {
        Links::openSaveMeBox();
    } else {
        TD_LOG_WARN("runner", "crash with no second-chance offer to open");
    }
}

void HeroController::ShowPanelCrack() {
    GameObject* panel = Modules::panelCrackGlass.Get();
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
    if (Links::resetTimeFollow) Links::resetTimeFollow();
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    statusHero = StatusHero::fallB;
    Modules::SetStatusGame(StatusGame::stop);
    CancelInvoke();
}

void HeroController::CallGameOverFromGun() {
    if (GameObject* boss = Modules::bossFlyGame.Get()) boss->world().Destroy(boss);
    timerSetPosBoss = 0;
    Modules::startViewOnline = false;
    Modules::SetStatusGame(StatusGame::over);
    if (Links::handleGameOver) {
        Links::handleGameOver();
    } else {
        TD_LOG_WARN("runner", "shot down with nothing to end the run");
    }
}

}  // namespace td
