// What the settings dialog and the rating dialog share: the words for a
// setting's state and the first-font labels.
#pragma once

#include <string>

#include "core/Modules.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"

namespace td::setting_texts {

inline const char* OnOff(int setting) { return setting == 1 ? "menuOn" : "menuOff"; }

inline const char* EffectLevel(int level) {
    if (level == 2) return "menuLow";
    if (level == 1) return "menuMedium";
    return "menuHigh";
}

// A value written in the language's first font, like every label here.
inline void SetPlainText(const LabelRef& label, std::string text) {
    Label* l = label.Get();
    if (!l) return;
    l->SetText(std::move(text));
    const auto& fonts = AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    if (i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
}

inline void Click() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

}  // namespace td::setting_texts
