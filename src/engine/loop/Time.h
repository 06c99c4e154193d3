// The game clock, read by game code as Time::deltaTime() and so on.
//
// Game time advances by the frame's elapsed seconds times the time scale;
// at time scale 0 per-frame movement, fixed steps and delayed calls stand
// still while unscaled time goes on (for count-downs over a paused game).
#pragma once

namespace td {

struct Clock {
    double gameTime = 0;      // scaled seconds since start
    double realTime = 0;      // unscaled seconds since start
    double fixedTime = 0;     // game time of the last fixed step
    float deltaTime = 0;      // this frame, scaled
    float unscaledDelta = 0;  // this frame, unscaled
    float smoothDelta = 1.0f / 60.0f;
    float fixedDelta = 0.02f;
    float timeScale = 1;
    long long frame = 0;
    long long fixedSteps = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;  // -1: the platform default (vsync)
    int vSyncCount = 1;
};

class Time {
public:
    // Inside a fixed step this is the fixed step length, as physics code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace td
