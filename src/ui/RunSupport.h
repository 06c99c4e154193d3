// Small helpers of the run lifecycle and its dialogs: the scene-reference
// helpers of core, and the texts of the language tables.
#pragma once

#include <string>
#include <string_view>

#include "core/ModulesFields.h"
#include "core/SceneRefs.h"

namespace td::run {

// A text of the language tables in the current language, drawn with the
// language's first font (titles, buttons, values) or second (notes).
void SetLanguageText(const LabelRef& label, std::string_view key, bool secondFont = false);
std::string LanguageText(std::string_view key);

}  // namespace td::run
