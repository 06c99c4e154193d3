// The vertical half of the runner: the up gesture and the jump (or a
// flight's take-off), the hang at the peak, the fall, the down gesture and
// the roll, the ground rays and the rigid-body helpers.
//
// Jumps are driven by code: the body loses gravity (or turns kinematic for
// the flights) and the position rises towards a peak. Falls are left to the
// physics engine after a downward velocity push. The rising speed is divided
// by a number that grows each frame, not each second, so a jump is not the
// same at every frame rate; that is how the game has always felt.
#include <algorithm>
#include <cmath>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"

namespace td {

namespace {

bool IsJumpState(TypeAniRun s) {
    const int v = ToInt(s);
    return v >= ToInt(TypeAniRun::jumpNormal) && v <= ToInt(TypeAniRun::jumpSkisMagnetPower);
}

// Where the ground and roof rays start: the runner's ray point, or the
// runner itself when the template has none.
Vec3 RayStart(const HeroController& h) {
    GameObject* p = h.pointCheckRay.Get();
    return p ? p->transform().position() : h.transform().position();
}

}  // namespace

// ---------------------------------------------------------------- rigid body

void HeroController::RemoveForceHero(bool sleep) {
    Rigidbody* rb = body();
    if (!rb) return;
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    if (sleep) rb->Sleep();
}

void HeroController::AddForceHero(float value) {
    RemoveForceHero(false);
    Rigidbody* rb = body();
    if (!rb) return;
    // Set straight away rather than queued as a push, so the ground guard
    // below sees it before the next physics step.
    rb->SetVelocity(Vec3::Down() * (value * Modules::speedGame * numSpeedAct));
    rb->WakeUp();
}

// The roll's slam-down at top speed (20 x 1.5 x 2 units per second) covers
// more than a ground box's thickness in one physics step, and the physics
// step only pushes overlaps apart: the runner would come out under the
// ground and fall out of the world. So before each step, if this step's drop
// would carry the bottom of the collision box past the nearest solid thing
// under it, the drop is cut to end just inside its top: deep enough for the
// contact (and the landing) to register, far short of its other side.
void HeroController::FixedUpdate() {
    if (onlyShowMenu > 0) return;
    Rigidbody* rb = body();
    GameObject* colObject = myCollider.Get();
    const Collider* col = colObject ? colObject->GetComponent<Collider>() : nullptr;
    if (!rb || !col || rb->isKinematic || rb->IsSleeping()) return;
    const float dt = Time::fixedDeltaTime();
    const float gravityStep = rb->useGravity ? Physics::gravity().y * dt : 0.0f;
    Vec3 v = rb->velocity();
    const float drop = -(v.y + gravityStep) * dt;
    if (!(drop > 0)) return;

    // Rays from inside the box (which they do not see) down through its
    // middle and near both sides, so a runner half over an edge is held too.
    const Bounds b = col->bounds();
    const Vec3 lo = b.min(), hi = b.max();
    World* world = World::Current();
    const int heroLayer = world ? world->LayerIndex("ZPL-Hero") : -1;
    LayerMask mask = Physics::DefaultRaycastLayers;
    if (heroLayer >= 0) mask.bits &= ~(1u << heroLayer);
    const float inset = std::min(0.05f, (hi.x - lo.x) * 0.25f);
    const float xs[3] = {b.center.x, lo.x + inset, hi.x - inset};
    const float reach = (b.center.y - lo.y) + drop;
    float top = -INFINITY;
    for (float x : xs) {
        RaycastHit hit;
        if (Physics::Raycast({x, b.center.y, b.center.z}, Vec3::Down(), hit, reach, mask,
                             QueryTriggerInteraction::Ignore))
            top = std::max(top, hit.point.y);
    }
    if (top == -INFINITY) return;
    constexpr float kSkin = 0.1f;
    const float room = std::max(0.0f, lo.y - top) + kSkin;
    if (drop <= room) return;
    v.y = -room / dt - gravityStep;
    rb->SetVelocity(v);
}

void HeroController::SetRigibodyNormal() {
    Rigidbody* rb = body();
    if (!rb) return;
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->interpolation = RigidbodyInterpolation::Interpolate;
}

void HeroController::RemoveSpeedSlow() {
    if (Modules::speedAddMoreUse < 1) Modules::speedAddMoreUse = 1;
}

bool HeroController::CheckAniAllowJump() const { return !IsJumpState(mesAniRunNow) && !FlightActive(); }

bool HeroController::CheckAniAllowDown() const { return !FlightActive(); }

// ---------------------------------------------------------------- up gesture

void HeroController::MoveUp(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    // A lane change in progress does not stop a jump: it goes on in the air.
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    StepGuide(2, 3, "playSwipeDown", false, {0, 0, 90});
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();
    PlayJumpClip();
    statusHero = StatusHero::jump;
}

void HeroController::PlayJumpClip() {
    const bool power = Modules::usePower;
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            if (power) {
                CallAniNew(aniJumpPower, TypeAniRun::jumpPower, true, 2, 0, -1);
            } else {
                CallAniNew(aniJumpNormal, TypeAniRun::jumpNormal, false, 1.75f, 0, -1);
            }
            break;
        case TypeAniRun::runMagnet:
            if (power) {
                CallAniNew(aniJumpMagnetPower, TypeAniRun::jumpMagnetPower, true, 2, 0, -1);
            } else {
                CallAniNew(aniJumpMagnet, TypeAniRun::jumpMagnet, false, 1.75f, 0, -1);
            }
            break;
        case TypeAniRun::runSkis:
            if (power) {
                CallAniNew(aniJumpSkisPower, TypeAniRun::jumpSkisPower, false, 1.75f, 0, -1);
            } else {
                CallAniNew(aniJumpSkis, TypeAniRun::jumpSkis, false, 1.75f, 0, -1);
            }
            break;
        case TypeAniRun::runSkisMagnet:
            if (power) {
                CallAniNew(aniJumpSkisMagnetPower, TypeAniRun::jumpSkisMagnetPower, false, 1.75f, 0, -1);
            } else {
                CallAniNew(aniJumpSkisMagnet, TypeAniRun::jumpSkisMagnet, false, 1.75f, 0, -1);
            }
            break;
        default:
            break;  // flights and the bonus road have no jump clip
    }
}

// ---------------------------------------------------------------- jump

void HeroController::JumpHero() {
    RemoveForceHero(true);
    ResetDown(false, false);
    checkFalling = false;
    const Vec3 p = transform().position();
    if (doneMoveLeftRight && doneJumpHero && doneBackHero) oldPointBefore = LanePoint(numberLaneOld);

    Rigidbody* rb = body();
    if (rb) rb->isKinematic = false;
    countTimeFallNormal = 0;
    timeLerpJump = 1;
    speedJump = numSpeedAct * speedJumpNormal;
    maxHeightJump = p.y + jumpNormalHeight;

    auto fly = [&](float speed, float lerp, float peak) {
        speedJump = numSpeedAct * speed;
        if (rb) rb->isKinematic = true;
        timeLerpJump = lerp;
        maxHeightJump = peak;
    };
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        // The jump onto the bonus road, under the covering background.
        fly(speedJumpBonus, 0.02f, jumpBonusHeight);
        Modules::startBonusRoad = false;
        if (GameObject* panel = Modules::panelBGEffectBonus.Get()) {
            panel->SetActive(true);
            if (Animator* an = panel->GetComponent<Animator>()) an->SetTrigger("TriOpen");
        }
    } else if (Modules::useJumper) {
        fly(speedJumpJumper, 0.03f, jumpJumperHeight);
        countTimeFallJumper = 0;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    } else if (Modules::useRocket) {
        fly(speedJumpRocket, 0.02f, jumpRocketHeight);
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
    } else if (Modules::useCable) {
        fly(speedJumpCable, 0.02f, jumpCableHeight);
        Modules::PlayAudioClipFree(Modules::audioCable, false);
    } else if (Modules::usePower) {
        // Sneakers jump higher, unless a roof is in the way.
        RaycastHit hit;
        const bool roof = Physics::Raycast(RayStart(*this), Vec3::Up(), hit);
        if (!roof || hit.point.y > p.y + jumpPowerHeight + 3.6f) {
            speedJump = numSpeedAct * speedJumpPower;
            timeLerpJump = 1;
            maxHeightJump = p.y + jumpPowerHeight;
        }
        countTimeFallPower = 0;
    }

    doneJumpHero = false;
    if (rb) {
        rb->useGravity = false;
        rb->interpolation = RigidbodyInterpolation::None;
    }
    addMoreMove = 0;
    mesStartJump = true;
    timeBeginJump = 1;

    if (Links::setTimeFollow) Links::setTimeFollow(FlightActive() ? timeLerpJump * p.y : timeLerpJump);
}

void HeroController::RunJumpHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    const float dt = Time::deltaTime();
    const Vec3 here = transform().position();
    const Vec3 target{here.x, maxHeightJump, 0};
    const Vec3 now = MoveTowards(here, target, dt * speedJump / timeBeginJump);
    transform().SetPosition(now);
    if (target.y - now.y <= 0) {
        SetFallJumpHero();
        return;
    }
    const bool climbing = (Modules::useJumper && now.y < jumpJumperHeight) ||
                          (Modules::useRocket && now.y < jumpRocketHeight) ||
                          (Modules::useCable && now.y < jumpCableHeight);
    if (climbing) {
        if (Links::setTimeFollow) Links::setTimeFollow(timeLerpJump * now.y);
        LowerCameraPitch(70 * dt);
    }
}

void HeroController::SetFallJumpHero() {
    if (handleJumpSkisWall != 0) {
        // A wall ride ends at its peak with a slow bounce back to the old lane.
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        HandleBackHero(0.5f);
        return;
    }
    RemoveSpeedSlow();
    if (FlightPanelOpen()) return;

    const float dt = Time::deltaTime();
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        if (HoldAtBonusPeak()) return;
    } else if (Modules::useJumper) {
        if (countTimeFallJumper < timeFallJumper) {
            countTimeFallJumper += dt;
            return;
        }
    } else if (Modules::usePower) {
        if (countTimeFallPower < timeFallPower) {
            countTimeFallPower += dt;
            return;
        }
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }

    checkFalling = true;
    mesStartJump = false;
    SetRigibodyNormal();
    oldPointBefore = LanePoint(numberLaneOld);
    AddForceHero(7);
    bool flightEnded = true;
    if (Modules::useJumper) {
        RemoveJumperItem(true);
    } else if (Modules::useRocket) {
        RemoveRocketItem(true);
    } else if (Modules::useCable) {
        RemoveCableItem(true);
    } else {
        flightEnded = false;
    }
    if (flightEnded && Links::resetTimeFollow) Links::resetTimeFollow();
}

// ---------------------------------------------------------------- down gesture

void HeroController::MoveDown(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    StepGuide(3, 4, "playUseHoverboard", true, {});
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    SetRigibodyNormal();
    AddForceHero(20);  // hard enough to cut a jump short
    PlayDownClip();
    if (Transform* t = colliderTransform()) {
        Vec3 s = t->localScale();
        s.y = originScaleY * 0.5f;
        t->SetLocalScale(s);
        Vec3 p = t->localPosition();
        p.y = originPointY * 0.5f;
        t->SetLocalPosition(p);
    }
    mesStartJump = false;
    isDown = true;
    doneJumpHero = true;
    addMoreMove = 0;
    if (handleJumpSkisWall != 0) {
        // Off the wall at full bounce speed.
        GetCollWhenBack();
        HandleBackHero(1.0f);
    }
}

void HeroController::PlayDownClip() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(aniDownNormal, TypeAniRun::downNormal, false, 1, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(aniDownMagnet, TypeAniRun::downMagnet, false, 1, 0, -1);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(aniDownSkis, TypeAniRun::downSkis, false, 1, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(aniDownSkisMagnet, TypeAniRun::downSkisMagnet, false, 1, 0, -1);
            break;
        default:
            break;
    }
}

bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    isDown = false;
    if (Transform* t = colliderTransform()) {
        Vec3 s = t->localScale();
        s.y = originScaleY;
        t->SetLocalScale(s);
        Vec3 p = t->localPosition();
        p.y = originPointY;
        t->SetLocalPosition(p);
    }
    return SetFallingAfterAction(addFore, checkDown);
}

// ---------------------------------------------------------------- falls

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    const StatusGame s = Modules::statusGame;
    if (s == StatusGame::flyScene || s == StatusGame::bonusEffect || FlightActive() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7);
    if (checkDown && !CheckNearGround(5.5f) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

bool HeroController::CheckNearGround(float heightCheck) {
    const Vec3 from = RayStart(*this);
    RaycastHit hit;
    // Nothing at all below counts as ground: no fall clip over the void.
    if (!Physics::Raycast(from, Vec3::Down(), hit)) return true;
    if (GameObject* o = hit.gameObject())
        if (const auto* trap = o->GetComponent<BonusRoadDown>()) return !trap->GetStatusTrap();
    return std::fabs(hit.point.y - from.y) <= heightCheck;
}

float HeroController::GetGroundNear() {
    World* world = World::Current();
    const int terrain = world ? world->LayerIndex("ZPL-Terrain") : -1;
    Vec3 from{0, RayStart(*this).y, 0};
    for (int i = 0; i < 6; ++i) {
        RaycastHit hit;
        if (!Physics::Raycast(from, Vec3::Down(), hit)) break;
        GameObject* o = hit.gameObject();
        if (o && terrain >= 0 && o->layer() == terrain) {
            // Obstacles lying on the terrain layer are seen through, unless
            // they are there for good.
            const auto* info = o->GetComponent<BarrierInformation>();
            if (!info || info->neverDestroy) return hit.point.y;
        }
        from = {0, hit.point.y - 0.1f, 0};
    }
    return 0;
}

void HeroController::SetAniFalling() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1, 0, -1);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1, 0, -1);
            break;
        default:
            break;
    }
    statusHero = StatusHero::fall;
}

void HeroController::HandleOnTerrain() {
    oldPointBefore = LanePoint(numberLaneOld);
    doneJumpHero = true;
    mesStartJump = false;
    checkFalling = false;
    if (Links::resetTimeFollow) Links::resetTimeFollow();
    statusHero = StatusHero::run;
}

}  // namespace td
