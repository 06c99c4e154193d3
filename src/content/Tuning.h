// The feel of a run in one place: every tuning value the content sets on the
// track, runner, chaser and camera templates. Changing how the game plays
// starts here; the builders copy these onto the templates.
//
// Units: scene units (a lane is 5 wide, the runner about 2 tall), seconds.
// The shared record starts every run at speedGame 0.78 and caps it at 1.5;
// the track moves numEditSpeed x speedGame units per second.
#pragma once

namespace td::tuning {

// ---------------------------------------------------------------- track

// Segments on the track at once (one more on the bonus road): with 40-60
// unit segments that is 160-240 units, past the end of the fog.
inline constexpr int kMaxShowFront = 4;

// 32 x 0.78 = 25 units per second at the start of a run: a lane's obstacles
// come out of the fog (about 130 units) some five seconds ahead.
inline constexpr float kNumEditSpeed = 32.0f;
// The world speed climbs one step every 2 s ...
inline constexpr float kTimeChangeSpeed = 2.0f;
// ... by 0.006: from 0.78 to the 1.5 cap takes 120 steps, four minutes of
// play, ending at 48 units per second.
inline constexpr float kStepSpeedMove = 0.006f;
// Half a point per unit: about 12 points a second at the start, so the
// score counter visibly rolls without racing.
inline constexpr float kPointBySpeed = 0.5f;
// A segment leaves the track once it lies this far behind the runner: far
// enough that the camera (about 10 behind) never sees the gap.
inline constexpr float kDestanShowMore = 15.0f;

// The engine's physics step, and the shared record's start distance of
// moving obstacles (rangeRunObj): the content's moving trains are laid out
// against both. A driving train at speed -0.2 (the segments' usual) adds
// 0.2 / 0.02 = 10 units a second per unit of world speed to the track's 32:
// it closes about a third faster than a parked one.
inline constexpr float kFixedStep = 0.02f;
inline constexpr float kRangeRunObj = 100.0f;
// Track covered while the runner changes lane at the top speed (a lane
// change takes about a fifth of a second): a lane beside a driving train
// must be open that much before the meeting.
inline constexpr float kLaneChangeRoom = 12.0f;

// ---------------------------------------------------------------- runner

// Lane width: lanes at x = -5, 0, 5, as the track is built.
inline constexpr float kMoveLeftRight = 5.0f;
// Every runner speed is multiplied by this; 2 also sets the downward push
// that starts a fall (7 x speedGame x 2 = 10.9 units per second at start).
inline constexpr float kNumSpeedAct = 2.0f;
// 2 x 12.5 = 25 units per second: one lane (5 units) in 0.2 s.
inline constexpr float kSpeedMoveLeftRight = 12.5f;
// The bounce back after a side hit is a little slower (0.25 s), so the
// stumble reads as a stumble.
inline constexpr float kSpeedMoveBack = 10.0f;
// Clip playback base: 1 keeps clips at their authored pace (running at
// factor 1, jumps at 1.75, side leans at 0.75).
inline constexpr float kNumSpeedAni = 1.0f;
// The ordinary jump: a 2.6 rise at 2 x 6.5 = 13 units per second (about
// 0.21 s, slowing a little as it goes), the 0.2 s hang, then the pushed fall
// (about 0.22 s): some 0.63 s in the air, feet above a knee-high (1 unit)
// barrier for most of it.
inline constexpr float kJumpNormalHeight = 2.6f;
inline constexpr float kSpeedJumpNormal = 6.5f;
// Sneakers: high enough (4.5) to land on a train roof (3.6) from the ground.
inline constexpr float kJumpPowerHeight = 4.5f;
inline constexpr float kSpeedJumpPower = 7.5f;
// Flights climb to the high coin line's neighbourhood in about a second.
inline constexpr float kJumpRocketHeight = 20.0f;
inline constexpr float kSpeedJumpRocket = 9.0f;
inline constexpr float kJumpJumperHeight = 20.0f;
inline constexpr float kSpeedJumpJumper = 11.0f;
inline constexpr float kJumpCableHeight = 20.0f;
inline constexpr float kSpeedJumpCable = 9.0f;
// The leap onto the bonus road: a slow, floaty rise.
inline constexpr float kJumpBonusHeight = 10.0f;
inline constexpr float kSpeedJumpBonus = 4.0f;
// The balloon rises out of sight (100) in about 3.5 s.
inline constexpr float kBalloonHeight = 100.0f;
inline constexpr float kSpeedBalloonFly = 14.0f;

// The runner's collision volume: a box 1.2 wide, 2 tall, 1 deep, its
// centre 1 above the feet (halved while rolling: 1 tall, under a high
// barrier whose board starts at 1.4).
inline constexpr float kColliderWidth = 1.2f;
inline constexpr float kColliderHeight = 2.0f;
inline constexpr float kColliderDepth = 1.0f;
// Ground rays start inside the runner, at its middle.
inline constexpr float kPointCheckRayY = 1.0f;
// At a run start the runner steps in from 2.5 behind its menu spot.
inline constexpr float kPointShowHeroZ = -2.5f;

// The pet's step toward its point over the runner, per frame: 0.2 is 12
// units a second at 60 frames, so it keeps up with a lane change and comes
// down soon after a flight does (its model glides after it, so the steps
// toward a point that wanders every frame read as a flutter, not a shiver).
inline constexpr float kSpeedPetFly = 0.2f;

// ---------------------------------------------------------------- obstacles

// Heights that the runner's moves are measured against.
inline constexpr float kLowBarrierHeight = 1.0f;   // jump it
inline constexpr float kHighBarrierBottom = 1.4f;  // roll under it
inline constexpr float kHighBarrierTop = 3.6f;     // too tall to jump
inline constexpr float kTrainHeight = 3.6f;        // run on its roof from a ramp

// ---------------------------------------------------------------- chaser

// Close behind at the near depth: in view at the bottom of the frame, its
// cap a little below the runner's feet as the camera sees them, so the
// runner is never covered. Out of the frame at the far one.
inline constexpr float kChaserPointZNear = -5.7f;
inline constexpr float kChaserPointZFar = -16.0f;
inline constexpr float kChaserPointX = 0.0f;
inline constexpr int kChaserSpeedMoveNearFar = 15;
inline constexpr int kChaserTimeDelayFollow = 10;  // 0.2 s behind the runner's path
inline constexpr float kChaserNumEditSpeed = 1.0f;
// Where the chaser waits in the menu: off to the left, behind the runner.
inline constexpr float kChaserStartX = -3.0f, kChaserStartZ = -5.0f;

// ---------------------------------------------------------------- camera

// The follow offset from the runner (also where the menu camera ends up).
inline constexpr float kCameraOffsetY = 7.0f, kCameraOffsetZ = -9.5f;
inline constexpr float kCameraPitch = 18.0f;
// Smoothing of the follow: quick enough that a lane change stays framed.
inline constexpr float kCameraTimeFollow = 0.12f;
inline constexpr float kCameraFieldOfView = 62.0f;

}  // namespace td::tuning
