// Small helpers over the shared record's scene references, which may be
// missing (a page not built, a test's small scene): a missing one is
// skipped, as everywhere in the game.
#pragma once

#include <string>
#include <string_view>

#include "core/ModulesFields.h"
#include "engine/scene/Handle.h"

namespace td {

class Animator;

namespace run {

// Shows or hides an object; a missing one is skipped.
void SetActive(ObjectHandle object, bool on);
bool IsActive(ObjectHandle object);
// Fires a trigger on the object's animator, if it has one.
void FireTrigger(ObjectHandle object, std::string_view trigger);
Animator* AnimatorOf(ObjectHandle object);
void SetText(const LabelRef& label, std::string text);

}  // namespace run
}  // namespace td
