// The live players and animators the animation system steps (internal).
#pragma once

#include "engine/anim/LiveList.h"

namespace td {

class Animation;
class Animator;

namespace detail {

struct AnimationRegistry {
    static LiveList<Animation>& Players();
    static LiveList<Animator>& Animators();
    // Installs the animation system on the current engine, if there is one.
    static void EnsureSystem();
};

}  // namespace detail
}  // namespace td
