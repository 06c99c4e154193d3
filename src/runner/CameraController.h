// The follow camera, on the main camera next to the main page and the
// camera's animator. In the menu the animator moves the camera; once the
// animator reaches its state "CameraMenuRun" this component takes over: it
// switches the animator off and follows the runner with spring-damped
// smoothing of position and angles at a fixed offset. Other systems change
// the offset, the smoothing time or the followed object, or hold the camera
// at a fixed shot for a moment; under a ceiling the camera comes down as the
// runner climbs, so it stays below the roof.
//
// Angles are the camera's own Euler angles as set (degrees), smoothed as a
// plain vector: no wrap-around at 360.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/render/Registered.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class HeroController;

// Every field, in declaration order: X(type, name, default...).
// clang-format off
#define TD_CAMERA_FIELDS(X)                                                         \
    X(float, timeFollow, 0.25f)                                                     \
    X(float, originTimeFollow, 0.25f)                                               \
    X(Vec3, originDeltaPoint, 0.0f, 0.0f, 0.0f)                                     \
    X(Vec3, originPoint, 0.0f, 0.0f, 0.0f)                                          \
    X(Vec3, originAngle, 0.0f, 0.0f, 0.0f)                                          \
    X(Vec3, deltaPoint, 0.0f, 0.0f, 0.0f)                                           \
    X(Vec3, deltaAngle, 0.0f, 0.0f, 0.0f)                                           \
    X(bool, mesStartFollow, false)                                                  \
    X(Vec3, velocityPoint, 0.0f, 0.0f, 0.0f)                                        \
    X(Vec3, velocityRotate, 0.0f, 0.0f, 0.0f)                                       \
    X(ObjectHandle, objectFollow)                                                   \
    X(float, heightBasic, -1.0f)                                                    \
    X(float, heightUnder, -20.7f)                                                   \
    X(float, numConver, 2.5f)                                                       \
    X(float, heightMaxAllow, 15.0f)                                                 \
    X(bool, allowFollow, true)
// clang-format on

class CameraController : public Component, public Registered<CameraController> {
    TD_COMPONENT(CameraController)
public:
#define TD_CAMERA_DECLARE(type, name, ...) type name = type{__VA_ARGS__};
    TD_CAMERA_FIELDS(TD_CAMERA_DECLARE)
#undef TD_CAMERA_DECLARE

    // The animator state at which the camera takes over, and how often the
    // hand-over is looked for.
    static constexpr const char* kStateMenuRun = "CameraMenuRun";
    static constexpr float kCheckInterval = 0.1f;

    CameraController() = default;
    CameraController(const CameraController& o) = default;

    // The controller on the main camera, else any live one; nullptr if none.
    static CameraController* Main();

    void VisitReferences(ReferenceVisitor& v) override { v(objectFollow); }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The menu reset: back to the menu place, waiting for the animator again.
    void CallStart();
    void ResetPointAngle();
    void ResetTimeFollow();
    // Another system's smoothing time (a jump follows slowly, a flight by
    // height); ResetTimeFollow brings the template's back.
    void SetTimeFollow(float newTimeFollow);
    void ResetDeltaPoint();
    void UpdateDeltaPoint(Vec3 addMore);
    void SetObjectFollow(ObjectHandle newObject);
    // A fixed shot: the camera jumps to newPoint / newAngle, stays timeStay
    // seconds, then follows again with smoothing time newTimeFollow.
    void SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow);
    void StartAllowFollow();
    // The hand-over from the animator, polled every kCheckInterval seconds.
    void CheckDoneAnimation();

    // The follow's offset height for a runner at height h under a ceiling.
    float LoweredOffsetY(float h) const;

private:
    // The runner when the followed object is the playing runner.
    HeroController* FollowedRunner() const;
    // The template's smoothing time, taken once before anything changes it.
    void TakeOriginTimeFollow();
    void ScheduleCheck();

    bool originTaken_ = false;
};

// Connects the camera to the runner (ResetTimeFollow, the jump's follow
// time) and to the run lifecycle (CallStart at the menu reset), and adds the
// "camera" section of the state dump. Safe to call more than once.
void ConnectCamera();

// Lowers the main camera's nose by `degrees`, never past level: flights
// and jumps off a ramp do it while they climb.
void LowerCameraPitch(float degrees);

// The "camera" object for one controller: every field by its own name,
// "position" and "angles" of the camera (also used by tests).
nlohmann::json CameraJson(const CameraController& camera);
void AddCameraDumpSection();
void RemoveCameraDumpSection();

}  // namespace td
