// The follow camera: the hand-over from the menu animator, the spring-damped
// follow with the ceiling rule, the fixed shots, the links to the runner and
// the run lifecycle, and the "camera" state-dump section.
#include "runner/CameraController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/core/DumpValue.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "runner/HeroController.h"

namespace td {

namespace {

bool Unrotated(const Transform* t) {
    if (!t) return true;
    const Quat q = t->rotation();
    return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f && std::fabs(q.z) < 1e-6f;
}

// Euler angles as they were set when nothing above turns the object, so a
// pitch of -5 stays -5 instead of reading 355.
Vec3 AnglesOf(const Transform& t) { return Unrotated(t.parent()) ? t.localEulerAngles() : t.eulerAngles(); }

void SetAnglesOf(Transform& t, Vec3 degrees) {
    if (Unrotated(t.parent())) {
        t.SetLocalEulerAngles(degrees);
    } else {
        t.SetEulerAngles(degrees);
    }
}

bool Usable(const CameraController* c) {
    const GameObject* o = c ? c->gameObject() : nullptr;
    return o && !o->IsDestroyed() && !o->IsPrefab();
}

}  // namespace

// ---------------------------------------------------------------- lookups

void LowerCameraPitch(float degrees) {
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform& t = cam->transform();
    Vec3 e = t.localEulerAngles();
    e.x = std::max(0.0f, e.x - degrees);
    t.SetLocalEulerAngles(e);
}

CameraController* CameraController::Main() {
    if (Camera* cam = Camera::main())
        if (auto* c = cam->gameObject()->GetComponent<CameraController>(); Usable(c)) return c;
    for (CameraController* c : All())
        if (Usable(c)) return c;
    return nullptr;
}

HeroController* CameraController::FollowedRunner() const {
    if (objectFollow.IsNull() || !(objectFollow == Modules::mainCharacter)) return nullptr;
    GameObject* o = objectFollow.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

// ---------------------------------------------------------------- lifecycle

void CameraController::TakeOriginTimeFollow() {
    // The menu reset may reach the camera before its own start; the template's
    // value is taken by whichever comes first, before anything changes it.
    if (originTaken_) return;
    originTimeFollow = timeFollow;
    originTaken_ = true;
}

void CameraController::ScheduleCheck() {
    Invoke("CheckDoneAnimation", kCheckInterval, [this] { CheckDoneAnimation(); });
}

void CameraController::Awake() { ConnectCamera(); }

void CameraController::Start() {
    allowFollow = true;
    TakeOriginTimeFollow();
}

void CameraController::OnEnable() {
    Register(this);
    CancelInvoke();
    ScheduleCheck();
}

void CameraController::OnDisable() {
    Unregister();
    CancelInvoke();
}

void CameraController::CallStart() {
    TakeOriginTimeFollow();
    CancelInvoke();
    deltaPoint = Vec3{};
    deltaAngle = Vec3{};
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    // Back in the menu the animator drives the camera until it hands over
    // again; a follow left running (a gate's point outliving the run) would
    // fight it, and an old velocity would kick the next hand-over.
    mesStartFollow = false;
    velocityPoint = Vec3{};
    velocityRotate = Vec3{};
    ScheduleCheck();
}

void CameraController::ResetPointAngle() {
    transform().SetPosition(originPoint);
    SetAnglesOf(transform(), originAngle);
}

void CameraController::ResetTimeFollow() {
    TakeOriginTimeFollow();
    timeFollow = originTimeFollow;
}

void CameraController::SetTimeFollow(float newTimeFollow) {
    TakeOriginTimeFollow();
    timeFollow = newTimeFollow;
}

void CameraController::ResetDeltaPoint() { deltaPoint = originDeltaPoint; }

void CameraController::UpdateDeltaPoint(Vec3 addMore) { deltaPoint += addMore; }

void CameraController::SetObjectFollow(ObjectHandle newObject) { objectFollow = newObject; }

void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) {
    allowFollow = false;
    SetTimeFollow(newTimeFollow);
    transform().SetPosition(newPoint);
    SetAnglesOf(transform(), newAngle);
    Invoke("StartAllowFollow", timeStay, [this] { StartAllowFollow(); });
}

void CameraController::StartAllowFollow() { allowFollow = true; }

void CameraController::CheckDoneAnimation() {
    Animator* animator = gameObject()->GetComponent<Animator>();
    if (animator && !animator->IsInState(kStateMenuRun)) {
        ScheduleCheck();
        return;
    }
    // Without an animator nothing else moves the camera: it takes over at once.
    objectFollow = Modules::mainCharacter;
    if (animator) animator->SetEnabled(false);
    mesStartFollow = true;
    // The runner stands at x = 0, z = 0 in the menu, so the menu place is
    // also the offset from it.
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
}

// ---------------------------------------------------------------- follow

float CameraController::LoweredOffsetY(float h) const {
    const float base = h < heightBasic ? heightUnder : heightBasic;
    if (!(h < base + heightMaxAllow) || numConver == 0) return deltaPoint.y;
    return deltaPoint.y - (h - base) / numConver;
}

void CameraController::LateUpdate() {
    if (!mesStartFollow || !allowFollow) return;
    GameObject* target = objectFollow.Get();
    if (!target) return;
    const Transform& to = target->transform();
    const Vec3 there = to.position();

    float offsetY = deltaPoint.y;
    if (const HeroController* hero = FollowedRunner()) {
        // Item buttons are locked exactly when a roof or tunnel is overhead.
        const bool flight = Modules::useJumper || Modules::useRocket || Modules::useCable;
        if (!flight && Modules::statusGame != StatusGame::flyScene && !hero->hideMeshBonus &&
            !Modules::allowUseHoverbike)
            offsetY = LoweredOffsetY(there.y);
    }

    const float dt = Time::deltaTime();
    Transform& me = transform();
    me.SetPosition(
        SmoothDamp(me.position(), there + Vec3{deltaPoint.x, offsetY, deltaPoint.z}, velocityPoint, timeFollow, dt));
    SetAnglesOf(me, SmoothDamp(AnglesOf(me), AnglesOf(to) + deltaAngle, velocityRotate, timeFollow, dt));
}

// ---------------------------------------------------------------- links

void ConnectCamera() {
    Links::resetTimeFollow = [] {
        if (CameraController* c = CameraController::Main()) c->ResetTimeFollow();
    };
    Links::setTimeFollow = [](float t) {
        if (CameraController* c = CameraController::Main()) c->SetTimeFollow(t);
    };
    Links::cameraCallStart = [] {
        if (CameraController* c = CameraController::Main()) {
            c->CallStart();
        } else {
            TD_LOG_WARN("camera", "menu reset without a follow camera");
        }
    };
    AddCameraDumpSection();
}

// ---------------------------------------------------------------- state dump

namespace {

using nlohmann::json;

}  // namespace

json CameraJson(const CameraController& c) {
    json j = json::object();
#define TD_CAMERA_DUMP(type, name, ...) j[#name] = DumpValue(c.name);
    TD_CAMERA_FIELDS(TD_CAMERA_DUMP)
#undef TD_CAMERA_DUMP
    if (const GameObject* o = c.gameObject()) {
        j["position"] = DumpValue(o->transform().position());
        j["angles"] = DumpValue(AnglesOf(o->transform()));
    } else {
        j["position"] = j["angles"] = nullptr;
    }
    return j;
}

void AddCameraDumpSection() {
    if (StateDump::HasSection("camera")) return;
    StateDump::AddSection("camera", [] {
        const CameraController* c = CameraController::Main();
        return json{{"camera", c ? CameraJson(*c) : json(nullptr)}};
    });
}

void RemoveCameraDumpSection() { StateDump::RemoveSection("camera"); }

}  // namespace td
