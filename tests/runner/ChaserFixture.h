// The runner's small track (RunnerFixture.h) with a chaser and a follow
// camera added the way the main page makes them: a chaser with a model child
// carrying its clip player, a main camera with the follow controller, a pool
// of effect sources for the chaser's sounds, and the run started as the
// intro's end starts it (runner restarted, then the chaser).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "RunnerFixture.h"
#include "core/Links.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "runner/CameraController.h"
#include "runner/EnemyController.h"

namespace td::test {

// Chaser clip lengths, seconds at speed 1.
constexpr float kEnemyRunClip = 0.6f;
constexpr float kEnemyActionClip = 0.5f;  // jump and fall
constexpr float kEnemyEndClip = 1.0f;     // stun, attack, idle

// Chaser depths and the camera template of the fixture.
constexpr float kNear = -3.0f;
constexpr float kFar = -14.0f;
constexpr Vec3 kCameraPoint{0, 7, -9.5f};
constexpr Vec3 kCameraAngle{18, 0, 0};
constexpr float kCameraTimeFollow = 0.25f;

// The critically damped spring the camera is meant to be, solved exactly
// over each frame toward the target it saw that frame, never passing it.
struct Spring {
    double x = 0, v = 0;
    void Step(double target, double smoothTime, double dt) {
        const double w = 2.0 / std::max(smoothTime, 1e-4);
        const double c0 = x - target;
        const double e = std::exp(-w * dt);
        const double c = (c0 + (v + w * c0) * dt) * e;
        v = (v - w * (v + w * c0) * dt) * e;
        const double next = target + c;
        if ((target - x > 0) == (next > target)) {
            x = target;
            v = 0;
        } else {
            x = next;
        }
    }
};

struct ChaseTest : RunnerTest {
    GameObject* chaserObject = nullptr;
    GameObject* chaserModel = nullptr;
    EnemyController* chaser = nullptr;
    Animation* enemyPlayer = nullptr;
    GameObject* cameraObject = nullptr;
    CameraController* camera = nullptr;
    std::vector<AudioSource*> sources;
    AudioClipRef soundNear, soundFar;

    void SetUp() override {
        RunnerTest::SetUp();
        BuildSounds();
        BuildChaser();
        BuildCamera();
        Frames(1, 60);  // starts the chaser and the camera
        StartRun();
    }

    void TearDown() override {
        Links::Clear();
        RunnerTest::TearDown();
    }

    static AudioClipRef Sound(const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->samples.assign(44100, 0.0f);  // one second
        return c;
    }

    void BuildSounds() {
        GameObject* o = world.CreateObject("Sounds");
        Modules::audioSource.clear();
        for (int i = 0; i < 4; ++i) {
            sources.push_back(o->AddComponent<AudioSource>());
            Modules::audioSource.push_back(sources.back());
        }
        soundNear = Sound("near");
        soundFar = Sound("far");
        Modules::audioPoNear = soundNear;
        Modules::audioPoFar = soundFar;
    }

    void BuildChaser() {
        chaserObject = world.CreateObject("Chaser");
        chaserObject->transform().SetPosition({-3, 0.3f, -5});  // its menu place
        chaser = chaserObject->AddComponent<EnemyController>();
        chaserModel = world.CreateObject("Model", &chaserObject->transform());
        enemyPlayer = chaserModel->AddComponent<Animation>();
        enemyPlayer->playAutomatically = false;
        struct {
            std::string EnemyController::*field;
            const char* clip;
            float length;
        } const clips[] = {{&EnemyController::aniRun, "EnemyRun", kEnemyRunClip},
                           {&EnemyController::aniJump, "EnemyJump", kEnemyActionClip},
                           {&EnemyController::aniFall, "EnemyFall", kEnemyActionClip},
                           {&EnemyController::aniStan, "EnemyStun", kEnemyEndClip},
                           {&EnemyController::aniAttack, "EnemyAttack", kEnemyEndClip},
                           {&EnemyController::aniIdleStart, "EnemyIdle", kEnemyEndClip}};
        for (const auto& c : clips) {
            chaser->*c.field = c.clip;
            enemyPlayer->AddClip(Clip(c.clip, c.length), c.clip);
        }
        chaser->aniEnemy = enemyPlayer;
        chaser->pointZNear = kNear;
        chaser->pointZFar = kFar;
        chaser->pointX = 0;
    }

    void BuildCamera() {
        cameraObject = world.CreateObject("MainCamera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        camera = cameraObject->AddComponent<CameraController>();
        camera->originPoint = kCameraPoint;
        camera->originAngle = kCameraAngle;
        camera->timeFollow = kCameraTimeFollow;
        cameraObject->transform().SetPosition(kCameraPoint);
        cameraObject->transform().SetLocalEulerAngles(kCameraAngle);
    }

    // The camera's menu animator: a menu state, the run state it hands over
    // in, "TriPlay" to go there and "TriReset" to come back.
    Animator* AddCameraAnimator() {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddParameter("TriPlay", AnimatorParameterType::Trigger);
        ctrl->AddParameter("TriReset", AnimatorParameterType::Trigger);
        ctrl->AddState("CameraMenu", nullptr);
        ctrl->AddState("CameraMenuRun", nullptr);
        ctrl->AddTransition("CameraMenu", "CameraMenuRun").conditions.push_back({"TriPlay"});
        ctrl->AddTransition("CameraMenuRun", "CameraMenu").conditions.push_back({"TriReset"});
        ctrl->defaultState = "CameraMenu";
        ctrl->Finish();
        auto* a = cameraObject->AddComponent<Animator>();
        a->runtimeAnimatorController = ctrl;
        return a;
    }

    // As the end of the intro does it.
    void StartRun() {
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        chaser->ReStart(false);
    }

    // What a side hit does to the chaser's counter, with the drop back it
    // schedules on the runner.
    void Stumble() {
        Modules::distanceEnemy -= 1;
        hero->CancelInvoke("UpdateFarEnemy");
        hero->Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy), [] {
            if (Links::updateFarEnemy) Links::updateFarEnemy();
        });
    }

    // The runner's own catch: the run is over, caught, the drop back off.
    void Catch() {
        hero->CancelInvoke();
        Modules::statusGame = StatusGame::over;
        hero->statusHero = StatusHero::fallC;
        Modules::distanceEnemy = 0;
        chaser->SetNearFarPoint(false);
    }

    Vec3 chaserPos() const { return chaserObject->transform().position(); }
    Vec3 cameraPos() const { return cameraObject->transform().position(); }
    Vec3 cameraAngles() const { return cameraObject->transform().localEulerAngles(); }
    bool ModelShown() const { return chaserModel->activeSelf(); }
    std::string ChaserClip() const {
        for (const auto& s : enemyPlayer->states())
            if (s->enabled) return s->name;
        return {};
    }
    // Names of the clips the effect sources are sounding now.
    std::vector<std::string> Sounding() const {
        std::vector<std::string> out;
        for (const AudioSource* s : sources)
            if (s->isPlaying() && s->clip) out.push_back(s->clip->name);
        return out;
    }
    int CountSounding(const std::string& name) const {
        int n = 0;
        for (const std::string& s : Sounding()) n += s == name;
        return n;
    }
};

}  // namespace td::test
