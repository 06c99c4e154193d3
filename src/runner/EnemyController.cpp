// The chaser's restart, its two depths and the glide between them, the
// replay of the runner's recorded path, showing and hiding its model, and
// its clips.
#include "runner/EnemyController.h"

#include <cassert>
#include <vector>

#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "runner/HeroController.h"

namespace td {

// ---------------------------------------------------------------- lookups

EnemyController* EnemyController::Main() {
    // Disabled chasers have left the registry; this also passes over destroyed objects and
    // prefabs.
    for (EnemyController* e : All()) {
        GameObject* o = e->gameObject();
        if (o && !o->IsDestroyed() && !o->IsPrefab()) return e;
    }
    return nullptr;
}

// Prefers the runner bound by ReStart and falls back to the main character, so a depth can be set
// before the first restart.
HeroController* EnemyController::Runner() const {
    if (HeroController* h = myHero.Get()) return h;
    GameObject* o = Modules::mainCharacter.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

// The states over and stop still count as running, because the fall clips and a glide under way
// play out in them.
bool EnemyController::Running() {
    if (Time::timeScale() == 0) return false;
    const StatusGame s = Modules::statusGame;
    return s != StatusGame::menu && s != StatusGame::start && s != StatusGame::pause;
}

void EnemyController::VisitReferences(ReferenceVisitor& v) {
    v(aniEnemy.object);
    v(myHero.object);
}

// ---------------------------------------------------------------- creation

void EnemyController::Awake() {
    // The first chaser to wake connects the links, so a game that never
    // called ConnectChaser still gets its menu idle and its restarts.
    ConnectChaser();
}

void EnemyController::OnEnable() { Register(this); }

void EnemyController::OnDisable() { Unregister(); }

void EnemyController::Start() {
    // The idle is the menu's pose; a chaser that starts late, when the
    // intro already runs, keeps the run clip the intro gave it.
    if (Modules::statusGame == StatusGame::menu) CallAniNew(aniIdleStart, StatusHero::idle, true, 1, 0, -1);
}

// Puts the chaser in place for a new run. Clearing both queues makes the replay delay build up
// afresh, so no step of the last run is followed. The chaser is placed before detalPoint is
// measured, since that offset must come from its starting place. A first start leaves the current
// clip alone.
void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    SetNearFarPoint(true);
    HeroController* hero = nullptr;
    if (GameObject* o = Modules::mainCharacter.Get()) hero = o->GetComponent<HeroController>();
    myHero = hero;
    if (hero) {
        detalPoint = hero->transform().position() - transform().position();
    } else {
        TD_LOG_WARN("chaser", "restart without a runner to follow");
    }
    if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1 + Modules::moreSpeedAni, 0, Modules::maxSpeedAni);
}

// ---------------------------------------------------------------- depths

void EnemyController::SetNearFarPoint(bool newPointX) {
    const Vec3 here = transform().position();
    const HeroController* hero = Runner();
    const bool far = Modules::distanceEnemy > 1;
    // With newPointX false the chaser keeps its lane. A distance above 1 means the far depth,
    // hidden; 1 or 0 means the near one, shown.
    const Vec3 p{newPointX ? pointX : here.x, hero ? hero->transform().position().y : here.y,
                 far ? pointZFar : pointZNear};
    transform().SetPosition(p);
    // The follow target moves along with the chaser; otherwise Update would pull it back towards
    // the old one.
    pointNewEnemy = p;
    if (far) {
        HideMesh();
    } else {
        ShowMesh();
    }
}

// Switches the children and not the chaser's own object, so this component keeps running while the
// model is hidden. During a bonus the call does nothing, while HideMesh works at any time.
void EnemyController::ShowMesh() {
    if (Modules::useBonus) return;
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(true);
}

void EnemyController::HideMesh() {
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(false);
}

void EnemyController::MoveNearFarFollow() {
    // Fixed for the whole glide: a later change of speedGame affects only the next one.
    speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
    if (oldDistanceEnemy == 2) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        // The sign of travel along z, which RunMoveNearFarFollow uses to tell when the target is
        // reached.
        sightCheckMove = -1;
    } else if (oldDistanceEnemy == 1) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        ShowMesh();  // seen as soon as it starts closing in
    }
    mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
    if (!mesMoveNearFar) return;
    const Vec3 here = transform().position();
    const Vec3 p = MoveTowards(here, {here.x, here.y, pointFinalMove}, speedMove * Time::deltaTime());
    transform().SetPosition(p);
    // What is left, times the sign, is positive until arrival. Closing in from z = -5 to -3 with
    // sign 1 gives 2, then 0 at the target, which ends the glide.
    if ((pointFinalMove - p.z) * static_cast<float>(sightCheckMove) <= 0) {
        mesMoveNearFar = false;
        if (sightCheckMove < 0) HideMesh();  // gone only once it has dropped back
    }
}

// ---------------------------------------------------------------- replay

void EnemyController::FixedUpdate() {
    if (!Running() || !myHero.Get()) return;
    RecordRunner();
}

// Delays the runner's path by a queue of fixed steps; the caller has checked that myHero is alive.
// With timeDelayFollow = 3 the third step is the first to release a sample, and from then on each
// step adds one and removes one, so the chaser replays what the runner did two steps earlier.
void EnemyController::RecordRunner() {
    HeroController* hero = myHero.Get();
    stepHero.push_back(hero->transform().position());
    aniHero.push_back(hero->statusHero);
    if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;

    const Vec3 oldest = stepHero.front();
    // Once the run is over the chaser stays behind the lane the runner came from.
    const float x = Modules::statusGame == StatusGame::over ? hero->oldPointBefore.x : oldest.x - detalPoint.x;
    // Subtracting the offset keeps the starting gap: a runner at x = 0 and a chaser at x = 1 give
    // -1, so a recorded x of 3 becomes 4. The depth stays the chaser's own, as only the glide
    // changes it.
    pointNewEnemy = {x, oldest.y - detalPoint.y, transform().position().z};
    mesRunAniNow = aniHero.front();
    stepHero.pop_front();
    aniHero.pop_front();
}

void EnemyController::Update() {
    // A chaser that was never restarted stands where the menu put it.
    HeroController* hero = myHero.Get();
    if (!Running() || !hero) return;
    const StatusGame status = Modules::statusGame;

    // overGame lets the closing clip start once per run; it stays false until the runner's status
    // is one of the three falls.
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
        switch (hero->statusHero) {
            case StatusHero::fallC:
                CallAniNew(aniAttack, StatusHero::fallC, false, 1, 0, -1);
                overGame = true;
                break;
            case StatusHero::fallB:
                CallAniNew(aniStan, StatusHero::fallB, false, 1, 0, -1);
                overGame = true;
                break;
            case StatusHero::fallA:
                CallAniNew(aniStan, StatusHero::fallA, false, 1, 0, -1);
                overGame = true;
                break;
            default:
                break;  // not down yet: asked again next frame
        }
    }

    // A catch (0) is the runner's business and starts no glide.
    if (oldDistanceEnemy != Modules::distanceEnemy && Modules::distanceEnemy != 0) {
        // Stored before the call, because MoveNearFarFollow reads the new distance from this
        // field.
        oldDistanceEnemy = Modules::distanceEnemy;
        MoveNearFarFollow();
    }
    RunMoveNearFarFollow();

    // Read again after the glide, whose step along z would be undone by an older position.
    const Vec3 here = transform().position();
    // Closes a share of the sideways and height gap each frame: a factor of 0.2 leaves 0.8 of a
    // gap of 1.
    transform().SetPosition(
        Lerp(here, Vec3{pointNewEnemy.x, pointNewEnemy.y, here.z}, kFollowRate * Time::deltaTime()));

    // Starts a clip only when the replayed status changes, so a running loop is not rewound every
    // frame.
    if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
        PlayAnimation();
        mesRunAniOld = mesRunAniNow;
    }
    ReturnRunBasic();
}

// ---------------------------------------------------------------- clips

void EnemyController::PlayAnimation() {
    // Other statuses start nothing and leave the current clip as it is.
    switch (mesRunAniNow) {
        case StatusHero::fall:
            CallAniNew(aniFall, StatusHero::fall, false, 1, 0, -1);
            break;
        case StatusHero::jump:
            CallAniNew(aniJump, StatusHero::jump, false, 1, 0, -1);
            break;
        case StatusHero::run:
            CallAniNew(aniRun, StatusHero::run, true, 1 + Modules::moreSpeedAni, 0, Modules::maxSpeedAni);
            break;
        default:
            break;
    }
}

// Keeps the chaser moving when a one-shot clip has ended by playing the clip of the replayed
// status again. A fall is left at its end, and after the run is over the closing clip is not
// replaced.
void EnemyController::ReturnRunBasic() {
    if (Modules::statusGame == StatusGame::over) return;
    const Animation* a = aniEnemy.Get();
    if (!a || a->isPlaying() || mesRunAniNow == StatusHero::fall) return;
    PlayAnimation();
}

// Starts a clip from its beginning and notes its status. A missing animation or clip returns
// early, leaving the status unchanged.
void EnemyController::CallAniNew(const std::string& aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
    Animation* a = aniEnemy.Get();
    if (!a || aniClip.empty()) return;
    AnimationState* s = a->GetState(aniClip);
    if (!s) {
        TD_LOG_DEBUG("chaser", "no clip '%s' on the chaser", aniClip.c_str());
        return;
    }
    mesRunAniNow = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    // A maxSpeed of -1 means no cap. With numEditSpeed 1 and speedMore 1.5 the speed is 1.5, or
    // 1.2 under a cap of 1.2.
    if (maxSpeed != -1 && maxSpeed < speed) speed = maxSpeed;
    s->time = 0;
    s->speed = speed;
    s->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
    a->Play(aniClip);
}

// Returns how many seconds the clip lasts at this speed, 4 for a clip of 2 seconds at 0.5, or 0
// when nothing was started. Unlike CallAniNew it leaves the replayed status, the clip's time and
// its wrap mode alone.
float EnemyController::CallAniMenu(const std::string& aniClip, float speedAni) {
    Animation* a = aniEnemy.Get();
    if (!a || aniClip.empty()) return 0;
    AnimationState* s = a->GetState(aniClip);
    if (!s) return 0;
    assert(speedAni > 0);
    // Still needed where asserts are compiled out: it keeps zero from the division below, and the
    // negated test also catches NaN.
    if (!(speedAni > 0)) return 0;
    s->speed = speedAni;
    a->Play(aniClip);
    return s->length() / speedAni;
}

}  // namespace td
