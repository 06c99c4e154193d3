// The two trips that take the runner off the track: the hot-air balloon,
// which rises, changes the scenery under it and drops the runner onto the
// new one; and the bonus road, reached by a jump under a covering panel and
// left at its first reward box, at a crash or by dropping off its end.
#include <algorithm>
#include <vector>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/CameraController.h"
#include "runner/EnemyController.h"
#include "runner/HeroController.h"
#include "world/ItemInformation.h"
#include "world/ShadowFixed.h"
#include "world/TerrainController.h"

namespace td {

namespace {

// This name has to match the state in the panel's animator. BonusPanelShown compares against it,
// so with a different name the waits in HoldAtBonusPeak and CheckEffectBonusDone would never end
// for a panel that has an animator.
constexpr const char* kBonusShown = "BGEffectBonusRoadShow";

Animator* BonusPanelAnimator() {
    GameObject* panel = Modules::panelBGEffectBonus.Get();
    return panel ? panel->GetComponent<Animator>() : nullptr;
}

// The covering panel is up. A panel without an animator counts as up at once.
bool BonusPanelShown() {
    Animator* an = BonusPanelAnimator();
    return !an || an->IsInState(kBonusShown);
}

// Closes the covering panel; one without an animator simply goes.
void CloseBonusPanel() {
    GameObject* panel = Modules::panelBGEffectBonus.Get();
    if (!panel) return;
    if (Animator* an = panel->GetComponent<Animator>()) {
        an->SetTrigger("TriClose");
    } else {
        panel->SetActive(false);
    }
}

ObjectHandle CameraObject() {
    Camera* cam = Camera::main();
    return cam ? ObjectHandle(cam->gameObject()) : ObjectHandle{};
}

// The runner's look on the bonus road's way in: children and shadow.
void ShowRunnerLook(GameObject& runner, bool on) {
    std::vector<BlobShadow*> shadows;
    runner.GetComponentsInChildren<BlobShadow>(shadows, true);
    for (BlobShadow* s : shadows) s->SetEnabled(on);
    if (auto* ground = runner.GetComponent<ShadowFixed>()) ground->SetActiveShadow(on);
    Transform& t = runner.transform();
    // Only the direct children are switched, not the runner's own object, which still has to run
    // the wait at the peak and turn the look back on. Switching on activates all direct children,
    // whatever state they were in before.
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- balloon

void HeroController::FlyBalloon() {
    checkFalling = false;
    if (Links::resetTimeFollow) Links::resetTimeFollow();
    speedFlying = numSpeedAct * speedBalloonFly;
    if (Rigidbody* rb = body()) {
        rb->isKinematic = true;
        rb->useGravity = false;
        rb->interpolation = RigidbodyInterpolation::None;
    }
    mesFlyBalloon = true;
    if (Links::enableHeightFog) Links::enableHeightFog();
    runTimeFlying = 0;
}

void HeroController::RunFlyBalloon() {
    if (!mesFlyBalloon) return;
    const float dt = Time::deltaTime();
    const Vec3 here = transform().position();
    // Only the height is a real goal: x keeps its present value and z is drawn to 0. The step is
    // capped at the target, so y ends on balloonHeight itself and the test below stops returning
    // early.
    const Vec3 now = MoveTowards(here, {here.x, balloonHeight, 0}, speedFlying * dt);
    transform().SetPosition(now);
    if (now.y < balloonHeight) {
        LowerCameraPitch(70 * dt);
        return;
    }
    // isFlying works as a latch here. The scenery is changed on the first frame at full height and
    // not again in this flight; without the latch the track would be relaid every frame.
    if (!isFlying) {
        if (TerrainController* track = TerrainController::Main()) track->SetNewScene(-1);
        isFlying = true;
    }
    // The climb returns before this point, so timeFlying measures the stay at the top and not the
    // whole trip.
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

// Clearing mesFlyBalloon stops RunFlyBalloon from writing the position, and the normal body then
// falls by gravity alone, without the AddForceHero push that ends a jump. checkFalling stays set
// until HandleOnTerrain clears it.
void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    isFlying = false;
    checkFalling = true;
    mesFlyBalloon = false;
    SetRigibodyNormal();
    if (CameraController* cam = CameraController::Main()) cam->ResetDeltaPoint();
}

void HeroController::LandBalloon(GameObject* landedOn) {
    HandleOnTerrain();
    CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1, 0, -1);
    // The balloon stays behind on the track and goes a little later.
    if (GameObject* balloon = myHotAirBalloon.Get())
        balloon->transform().SetParent(landedOn ? &landedOn->transform() : nullptr, true);
    Invoke("DestroyBalloon", 3, [this] { DestroyBalloon(); });
    if (Links::resetHeightFog) Links::resetHeightFog();
}

namespace {

// The one balloon waiting hidden for the next flight (a template, so
// nothing updates or draws it), or none.
ObjectHandle& SpareBalloon() {
    static ObjectHandle spare;
    return spare;
}

// A balloon to carry is scenery: no spin, no expiry, nothing to touch.
void MakeCarried(GameObject& balloon) {
    static std::vector<Collider*> colliders;  // kept: filled again each time
    colliders.clear();
    balloon.GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) c->SetEnabled(false);
    if (auto* info = balloon.GetComponent<ItemInformation>()) info->SetEnabled(false);
}

// The spare's tree takes on the pick's local placements and switches, so
// it looks just as a copy made now would (the model's spin, the halo's
// turn). Children the pick has beyond the spare's (a sparkle playing on
// it) are left out; a spare of another build does not fit.
bool Dress(GameObject& spare, const GameObject& pick) {
    Transform& to = spare.transform();
    const Transform& from = pick.transform();
    if (to.childCount() > from.childCount()) return false;
    for (int i = 0; i < to.childCount(); ++i)
        if (to.GetChild(i)->gameObject()->name() != from.GetChild(i)->gameObject()->name()) return false;
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    for (int i = 0; i < to.childCount(); ++i) {
        GameObject* child = to.GetChild(i)->gameObject();
        const GameObject* like = from.GetChild(i)->gameObject();
        if (!Dress(*child, *like)) return false;
        child->SetActive(like->activeSelf());
    }
    return true;
}

// Every component of the tree starts again, as on a fresh copy.
void StartTreeAgain(GameObject& o) {
    for (const auto& c : o.components()) c->StartAgain();
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) StartTreeAgain(*t.GetChild(i)->gameObject());
}

}  // namespace

void PrewarmBalloon(const GameObject* item) {
    if (!item || SpareBalloon().Get()) return;
    GameObject* spare = item->world().Instantiate(item, Vec3{}, Quat::Identity());
    MakeCarried(*spare);
    spare->SetActive(false);
    spare->MarkPrefab(true);
    SpareBalloon() = spare;
}

GameObject* HeroController::CarryBalloon(const GameObject& pick, Vec3 at) {
    GameObject* balloon = SpareBalloon().Get();
    if (balloon && !balloon->IsDestroyed() && Dress(*balloon, pick)) {
        SpareBalloon() = ObjectHandle{};
        balloon->transform().SetParent(nullptr, false);
        balloon->transform().SetLocalPosition(at);
        balloon->transform().SetLocalRotation(pick.transform().rotation());
        balloon->MarkPrefab(false);
        StartTreeAgain(*balloon);
        MakeCarried(*balloon);
        balloon->SetActive(true);
    } else {
        balloon = pick.world().Instantiate(&pick, at, pick.transform().rotation());
        MakeCarried(*balloon);
    }
    balloon->transform().SetParent(&transform(), true);
    return balloon;
}

void HeroController::DestroyBalloon() {
    GameObject* balloon = myHotAirBalloon.Get();
    myHotAirBalloon = ObjectHandle{};
    if (!balloon || balloon->IsDestroyed()) return;
    GameObject* spare = SpareBalloon().Get();
    if (spare && !spare->IsDestroyed()) {
        balloon->world().Destroy(balloon);
        return;
    }
    balloon->SetActive(false);
    balloon->MarkPrefab(true);
    balloon->transform().SetParent(nullptr, false);
    // Whoever still holds the balloon of that flight finds it gone, as before.
    balloon->world().Reissue(*balloon);
    SpareBalloon() = balloon;
}

// ---------------------------------------------------------------- bonus road

bool HeroController::HoldAtBonusPeak() {
    if (!Modules::startBonusRoad) {
        if (!hideMeshBonus && BonusPanelShown()) {
            // Under the cover: the runner vanishes and the road is laid.
            hideMeshBonus = true;
            ShowRunnerLook(*gameObject(), false);
            numberLaneOld = numberLaneNew = 0;
            Vec3 p = transform().position();
            p.x = 0;
            transform().SetPosition(p);
            oldPointBefore = p;
            if (EnemyController* chaser = EnemyController::Main()) chaser->HideMesh();
            if (TerrainController* track = TerrainController::Main()) track->SetBonusScene();
            if (CameraController* cam = CameraController::Main())
                cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, Modules::timeShowChest, 1);
            Modules::PlayAudioClipLoop(Modules::audioRoadBonus, CameraObject());
            CloseBonusPanel();
        }
        const Vec3 p = transform().position();
        transform().SetPosition({p.x, jumpBonusHeight, 0});
        return true;
    }
    Modules::SetStatusGame(StatusGame::play);
    Modules::startBonusRoad = false;
    doneMoveLeftRight = true;
    mesStartMove = false;
    mesStartBack = false;
    doneBackHero = true;
    hideMeshBonus = false;
    ShowRunnerLook(*gameObject(), true);
    SetAniFalling();
    if (Links::resetTimeFollow) Links::resetTimeFollow();
    return false;
}

void HeroController::SetDownBonusRoad(int typeAni) {
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules::SetStatusGame(StatusGame::bonusEffect);
    switch (typeAni) {
        case 1:
            CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
            break;
        case 2:
            CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
            break;
        default:
            SetAniFalling();
            break;
    }
    if (GameObject* panel = Modules::panelBGEffectBonus.Get()) {
        panel->SetActive(true);
        if (Animator* an = panel->GetComponent<Animator>()) an->SetTrigger("TriOpen");
    }
    Invoke("CheckEffectBonusDone", 0.1f, [this] { CheckEffectBonusDone(); });
}

void HeroController::CheckEffectBonusDone() {
    if (!BonusPanelShown()) {
        Invoke("CheckEffectBonusDone", 0.1f, [this] { CheckEffectBonusDone(); });
        return;
    }
    RemoveSpeedSlow();
    Modules::useBonus = false;
    Modules::SetAllowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    transform().SetPosition({0, jumpCableHeight, 0});
    oldPointBefore = transform().position();
    ResetStatus();
    doneJumpHero = false;  // falling from the cable: the landing ends the jump
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7);
    if (Modules::distanceEnemy <= 1) {
        if (EnemyController* chaser = EnemyController::Main()) chaser->ShowMesh();
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy), [] {
            if (Links::updateFarEnemy) Links::updateFarEnemy();
        });
    }
    if (Links::resetTimeFollow) Links::resetTimeFollow();
    if (TerrainController* track = TerrainController::Main()) track->SetNewScene(-1);
    Modules::runAffterDownBonus = true;
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, CameraObject());
    CloseBonusPanel();
    Modules::SetStatusGame(StatusGame::play);
    overBonusRoad = false;
}

}  // namespace td
