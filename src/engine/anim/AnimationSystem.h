// Steps every live clip player (Animation) and animator (Animator) once a
// frame, in the engine's AfterUpdate phase: players first, then animators,
// each in the order they became live.
//
// A player or animator installs the system on the current engine when it
// first becomes live, so game code need not; a front door may Install it
// earlier to fix its place among the other AfterUpdate systems.
#pragma once

namespace td {

class Engine;
class World;

class AnimationSystem {
public:
    static void Install(Engine& engine);
    static bool IsInstalled(const Engine& engine);
    // One step of the live players and animators of world: dt of game time,
    // unscaledDt for those that run on unscaled time.
    static void Step(World& world, float dt, float unscaledDt);
};

}  // namespace td
