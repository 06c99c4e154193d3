// The runner's two flyers: the pet that keeps it company the whole run, and
// the boss that comes in ahead of it on a timer and opens fire. Their links
// to the runner and their state-dump section ("flyers").
#include <nlohmann/json.hpp>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/DumpValue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/GunShooterControl.h"
#include "runner/HeroController.h"
#include "runner/ProjectileFire.h"

namespace td {

namespace {

// Where the boss's next period is drawn from, after the first.
constexpr float kBossPeriodMin = 260.0f, kBossPeriodMax = 560.0f;
// The boss's hover: a step of at most this a frame toward a point that
// wanders about (±3 across, ±2 along) its place ahead of the runner.
constexpr float kBossStep = 0.05f;
constexpr float kBossWanderX = 3.0f, kBossWanderZ = 2.0f;
// The pet's point: up to 1 either side, 4.3 to 8 above, 2.6 behind.
constexpr float kPetWanderX = 1.0f, kPetLow = 4.3f, kPetHigh = 8.0f, kPetBehind = -2.6f;

int bossesArrived = 0;

}  // namespace

void HeroController::PetFlyNearPlayer() {
    GameObject* pet = Modules::petFlyGame.Get();
    if (!pet) return;
    const Vec3 target = transform().position() +
                        Vec3{Random::Range(-kPetWanderX, kPetWanderX), Random::Range(kPetLow, kPetHigh), kPetBehind};
    // A step a frame, not a speed: the pet hangs back a little more when
    // the frame rate drops.
    pet->transform().SetPosition(MoveTowards(pet->transform().position(), target, speedPetFly));
}

void HeroController::InitBossFly() {
    if (GameObject* old = Modules::bossFlyGame.Get()) old->world().Destroy(old);
    Modules::bossFlyGame = ObjectHandle{};
    if (Modules::listBossUse.empty()) {
        TD_LOG_WARN("runner", "no boss templates; the boss stays away");
        return;
    }
    const int pick = Random::Range(0, static_cast<int>(Modules::listBossUse.size()));
    GameObject* templ = Modules::listBossUse[static_cast<size_t>(pick)].Get();
    if (!templ) return;
    GameObject* parent = Modules::containMainGame.Get();
    GameObject* boss = templ->world().Instantiate(templ, parent ? &parent->transform() : nullptr);
    if (!boss) return;
    boss->SetActive(true);  // templates rest hidden
    boss->transform().SetPosition(transform().position() + Vec3{0, const_SpaceYBoss, const_SpaceZBoss});
    Modules::bossFlyGame = boss;
    ++bossesArrived;
}

void HeroController::RunBossFly() {
    timerSetPosBoss += Time::deltaTime();
    if (MaxTimerBoss <= timerSetPosBoss) {
        InitBossFly();
        timerSetPosBoss = 0;
        MaxTimerBoss = Random::Range(kBossPeriodMin, kBossPeriodMax);
    }
    GameObject* boss = Modules::bossFlyGame.Get();
    if (!boss) return;
    const Vec3 target =
        transform().position() + Vec3{Random::Range(-kBossWanderX, kBossWanderX), const_SpaceYBoss,
                                      Random::Range(const_SpaceZBoss - kBossWanderZ, const_SpaceZBoss + kBossWanderZ)};
    boss->transform().SetPosition(MoveTowards(boss->transform().position(), target, kBossStep));
}

namespace {

using nlohmann::json;

json Flyer(ObjectHandle h) {
    GameObject* o = h.Get();
    if (!o) return nullptr;
    return json{{"name", o->name()}, {"position", DumpVec(o->transform().position())}};
}

}  // namespace

void ConnectFlyers() {
    Links::petFlyNearPlayer = [](HeroController& hero) { hero.PetFlyNearPlayer(); };
    Links::runBoss = [](HeroController& hero) { hero.RunBossFly(); };
    bossesArrived = 0;
    GunShooterControl::shotsFired = 0;
    ProjectileFire::hits = 0;
    if (StateDump::HasSection("flyers")) return;
    StateDump::AddSection("flyers", [] {
        json shots = json::array();
        if (World* w = World::Current())
            for (GameObject* root : w->RootObjects())
                if (root->activeInHierarchy() && root->GetComponent<ProjectileFire>())
                    shots.push_back(DumpVec(root->transform().position()));
        json boss = Flyer(Modules::bossFlyGame);
        if (boss.is_object()) {
            const GunShooterControl* gun = GunShooterControl::instanceGunShooterControl.Get();
            boss["firing"] = gun && gun->gameObject() == Modules::bossFlyGame.Get();
        }
        return json{{"flyers",
                     {{"pet", Flyer(Modules::petFlyGame)},
                      {"boss", boss},
                      {"shots", shots},
                      {"bossesArrived", bossesArrived},
                      {"shotsFired", GunShooterControl::shotsFired},
                      {"shotHits", ProjectileFire::hits}}}};
    });
}

}  // namespace td
