/*
 * Animates a loading label through a named timer that re-arms itself at every step.
 */
#include "ui/TextLoading.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"

namespace td {

void TextLoading::CallStart() {
    originText = AllLanguages::Text("topLoading", Modules::indexLanguage);
    // Without this, a restart would leave the earlier chain running beside the new one.
    CancelInvoke("UpdateText");
    numDots = 0;
    Invoke("UpdateText", kFirstStep, [this] { UpdateText(); });
}

void TextLoading::UpdateText() {
    // The count runs 1, 2, 3, 0 and round again.
    numDots = numDots >= 3 ? 0 : numDots + 1;
    if (Label* label = textLoading.Get()) label->SetText(originText + std::string(static_cast<size_t>(numDots), '.'));
    Invoke("UpdateText", kStep, [this] { UpdateText(); });
}

}  // namespace td
