// Small helpers of the run lifecycle and its dialogs: scene references that
// may be missing are skipped, as everywhere in the game.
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
// A text of the language tables in the current language, drawn with the
// language's first font (titles, buttons, values) or second (notes).
void SetLanguageText(const LabelRef& label, std::string_view key, bool secondFont = false);
std::string LanguageText(std::string_view key);

}  // namespace run
}  // namespace td
