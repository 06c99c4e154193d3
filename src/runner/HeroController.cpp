// The runner's creation, menu copies, restart and per-frame step, the test
// for leaving the world, and its state-dump section.
#include "runner/HeroController.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/core/DumpValue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/ShadowFixed.h"

namespace td {

// ---------------------------------------------------------------- clip fields

ClipField ClipField::One(std::string name) {
    ClipField f;
    f.names.push_back(std::move(name));
    return f;
}

ClipField ClipField::List(std::vector<std::string> names) {
    // The list flag stays set whatever the number of names, so a list of one is still dumped as an
    // array and an empty list as an empty array.
    ClipField f{kClipList};
    f.names = std::move(names);
    return f;
}

std::string ClipField::Pick() const {
    if (names.empty()) return {};
    // A single name comes back without drawing a random number.
    if (names.size() == 1) return names.front();
    return names[static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))];
}

// ---------------------------------------------------------------- lookups

Rigidbody* HeroController::body() const { return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr; }

Animation* HeroController::player() const { return aniHero.Get(); }

Transform* HeroController::colliderTransform() const {
    GameObject* o = myCollider.Get();
    return o ? &o->transform() : nullptr;
}

Vec3 HeroController::LanePoint(int lane) const {
    // With the default lane width of 5, lane 1 gives x = 5 and lane 0 gives x = 0. The height is
    // the runner's current one, so a caller that moves to this point does not change y.
    return {moveLeftRight * static_cast<float>(lane), transform().position().y, 0};
}

// The balloon flight and the bonus road do not count as flights here.
bool HeroController::FlightActive() const { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

// This list is kept by hand, unlike the declarations and the dump, which expand from
// TD_HERO_FIELDS. A new field that holds an object handle, a component reference or a list of them
// needs its own entry here.
void HeroController::VisitReferences(ReferenceVisitor& v) {
    for (ObjectHandle& h : listObjectHide) v(h);
    v(modelIdelStun);
    v(modelIdelWin);
    v(modelIdelLose);
    v(aniHero.object);
    v(pointCheckRay);
    v(pointShowHero);
    v(mySkis);
    v(myCollider);
    for (auto& c : listCollCheck) v(c.object);
    v(itemCamera);
    v(skisHide);
    v(skisNow);
    v(myHotAirBalloon);
}

// ---------------------------------------------------------------- second chance

namespace {

// Looked up afresh on each call, so the links below keep no pointer to a runner and act on
// whichever one is the main character at that moment.
HeroController* Runner() {
    GameObject* o = Modules::mainCharacter.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

}  // namespace

void ConnectSecondChance() {
    Links::runnerEndPowerUps = [] {
        if (HeroController* hero = Runner()) hero->ResetItemUse();
    };
    // The position is read after the restart, so the caller gets the lane point the runner now
    // stands on; an empty result means there is no runner.
    Links::runnerReStart = []() -> std::optional<Vec3> {
        HeroController* hero = Runner();
        if (!hero) return std::nullopt;
        hero->ReStart();
        return hero->transform().position();
    };
    Links::runnerRuns = [] {
        if (HeroController* hero = Runner()) hero->statusHero = StatusHero::run;
    };
}

// ---------------------------------------------------------------- creation

void HeroController::Start() {
    // The roll and the flights scale the collision child from these.
    AddHeroDumpSection();
    ConnectPowerUps();
    ConnectSecondChance();
    // Connected once and kept: the runner comes in as an argument, so one function serves every
    // instance, and a link set earlier is not replaced.
    if (!Links::removeShadow)
        Links::removeShadow = [](HeroController& h) {
            if (auto* s = h.gameObject()->GetComponent<ShadowFixed>()) s->RemoveShadow();
        };
    // The resting shape of the collision child is measured once. Measuring again after a roll or
    // flight has scaled it would store the changed size as the original.
    if (originTaken_) return;
    if (Transform* t = colliderTransform()) {
        originScaleY = t->localScale().y;
        originScaleX = t->localScale().x;
        originPointY = t->localPosition().y;
        // Set only when the child was found; without one the field defaults (1, 1 and 0.5) stay in
        // force and a later Start tries again.
        originTaken_ = true;
    }
}

// Zero or less leaves a playable runner, 1 strips the rigid body and the collision child, and 2 or
// more drops the shadow too. The value is stored in all cases, because Update and ReStart do
// nothing while it is above zero.
void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    if (indexValue <= 0) return;
    if (Rigidbody* rb = body()) gameObject()->DestroyComponent(rb);
    if (GameObject* col = myCollider.Get()) col->world().Destroy(col);
    if (indexValue > 1 && Links::removeShadow) Links::removeShadow(*this);
}

// Clears the start requests and marks lane change, jump and bounce as finished, so that no
// half-done movement carries over into a restart.
void HeroController::ResetStatus() {
    doneMoveLeftRight = true;
    mesStartMove = false;
    mesStartJump = false;
    doneJumpHero = true;
    mesStartBack = false;
    doneBackHero = true;
}

void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    if (Links::resetTimeFollow) Links::resetTimeFollow();
    ResetStatus();
    ResetDown(false, false);
    numberLaneOld = numberLaneNew = 0;
    handleJumpSkisWall = 0;
    addMoreMove = 0;
    // Both lane numbers are already zero here, so this is the middle lane at the runner's present
    // height.
    const Vec3 p = LanePoint(numberLaneOld);
    transform().SetPosition(p);
    oldPointBefore = p;
    checkFalling = false;
    overBonusRoad = false;
    AddForceHero(7);
    typeAniRun = TypeAniRun::runNormal;
    statusHero = StatusHero::run;
    CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1 + Modules::moreSpeedAni, 0, Modules::maxSpeedAni);

    // Must come before the two timers are set: otherwise each restart would add another repeating
    // check on top of the earlier one.
    CancelInvoke();
    // The link is tested when the timer fires, not now, so it may be connected after the restart.
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy), [] {
        if (Links::updateFarEnemy) Links::updateFarEnemy();
    });
    InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f, [this] {
        if (Links::checkCeintBlock) Links::checkCeintBlock(*this);
    });
}

// ---------------------------------------------------------------- per frame

void HeroController::Update() {
    if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;

    if (Links::petFlyNearPlayer) Links::petFlyNearPlayer(*this);
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    RunFlyBalloon();
    // The gate's camera point keeps to the runner's lane for its swing: the
    // gate stands still on the track, but a lane change during the swing
    // must not take the runner off the side of a narrow screen.
    if (GameObject* gate = itemCamera.Get()) {
        // Copied after the movement steps above, so the gate gets this frame's x and does not
        // trail by a frame.
        Vec3 g = gate->transform().position();
        g.x = transform().position().x;
        gate->transform().SetPosition(g);
    }

    // A sleeping body is skipped by the physics step, so gravity would stop acting on it until
    // something woke it.
    if (Rigidbody* rb = body(); rb && rb->IsSleeping()) rb->WakeUp();

    if (Modules::statusGame == StatusGame::play) {
        if (Links::runBoss) Links::runBoss(*this);
        const Vec3 p = transform().position();
        if (Modules::useBonus) {
            // On the bonus road a drop below -5 leads back down instead of ending the run, so the
            // limits in the other branch do not apply there.
            if (p.y < -5 && Links::setDownBonusRoad) Links::setDownBonusRoad(*this, 0);
        } else if (p.y < -50 || p.x > 10 || p.x < -10) {
            // Off the track: no second chance, the run is banked at once.
            Modules::startViewOnline = false;
            // The status changes before the handler is called, and as it is then no longer play,
            // this branch does not run again on the next frame.
            Modules::SetStatusGame(StatusGame::over);
            if (Links::handleGameOver) {
                Links::handleGameOver();
            } else {
                TD_LOG_WARN("runner", "left the world with nothing to end the run");
            }
        }
    }
    // Outside the play block, so it also catches a run that ended earlier in this same frame or
    // somewhere else.
    if (Modules::statusGame == StatusGame::over) timerSetPosBoss = 0;
}

// ---------------------------------------------------------------- state dump

namespace {

using nlohmann::json;

// A single clip as its name (null when unset), a list as an array of names.
json DumpClip(const ClipField& clip) {
    if (clip.list) return clip.names;
    return clip.names.empty() ? json(nullptr) : json(clip.names.front());
}

}  // namespace

json HeroJson(const HeroController& h) {
    json j = json::object();
#define TD_HERO_DUMP(type, name, ...) j[#name] = DumpValue(h.name);
#define TD_HERO_DUMP_CLIP(name, ...) j[#name] = DumpClip(h.name);
    // Expands the same list that declares the fields, so a new field appears in the dump under its
    // own name without an edit here, provided DumpValue accepts its type.
    TD_HERO_FIELDS(TD_HERO_DUMP, TD_HERO_CLIPS(TD_HERO_DUMP_CLIP))
#undef TD_HERO_DUMP_CLIP
#undef TD_HERO_DUMP
    j["position"] = h.gameObject() ? DumpValue(h.gameObject()->transform().position()) : json(nullptr);
    // The clip the player sees on the runner now: of those playing, the one
    // with the most weight (null once a single-shot clip has ended).
    const AnimationState* shown = nullptr;
    // The comparison is strict, so of two clips with equal weight the earlier one in the player's
    // list wins.
    if (const Animation* anim = h.aniHero.Get())
        for (const auto& st : anim->states())
            if (st->enabled && (!shown || st->weight > shown->weight)) shown = st.get();
    j["clipPlaying"] = shown ? json(shown->name) : json(nullptr);
    return j;
}

void AddHeroDumpSection() {
    // Every runner that starts calls this, menu copies included, so the section is added only the
    // first time.
    if (StateDump::HasSection("hero")) return;
    // The runner is looked up when the dump is taken, so the section stays valid after the main
    // character is replaced.
    StateDump::AddSection("hero", [] {
        GameObject* o = Modules::mainCharacter.Get();
        const HeroController* h = o ? o->GetComponent<HeroController>() : nullptr;
        return json{{"hero", h ? HeroJson(*h) : json(nullptr)}};
    });
}

void RemoveHeroDumpSection() { StateDump::RemoveSection("hero"); }

}  // namespace td
