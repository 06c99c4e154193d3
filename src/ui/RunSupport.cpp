/*
 * Looks up words of the language tables by key, in the language Modules::indexLanguage selects,
 * and writes them into labels.
 */
#include "ui/RunSupport.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"

namespace td::run {

std::string LanguageText(std::string_view key) { return AllLanguages::Text(key, Modules::indexLanguage); }

void SetLanguageText(const LabelRef& label, std::string_view key, bool secondFont) {
    Label* l = label.Get();
    if (!l) return;
    l->SetText(LanguageText(key));
    const auto& fonts = secondFont ? AllLanguages::listFontLangB : AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    // An index outside the font list keeps the label's old font, although its text has already
    // changed.
    if (i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
}

}  // namespace td::run
