/*
 * Shows the price of a second chance and acts on the answer: applying tries HandleReborn again,
 * and a refusal there or a cancel ends in DeclineSecondChance.
 */
#include "ui/MessageBuyKeys.h"

#include <cmath>
#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"

namespace td {

void MessageBuyKeys::StartShowMessage() {
    if (PageMainGame* page = PageMainGame::Main()) {
        // The price doubles with timeSaveMe: 0 asks for 1 key, 3 for 8.
        const float price = std::pow(2.0f, static_cast<float>(Modules::timeSaveMe));
        run::SetText(page->textNeedKeys,
                     run::LanguageText("playKeyNeed") + " " + std::to_string(static_cast<int>(std::nearbyint(price))));
        run::SetText(page->textTotalKeySave, std::to_string(Modules::totalKey));
    }
}

void MessageBuyKeys::ButtonApply() {
    // The click sound and the decline belong to the failed try; after a success the dialog is just
    // hidden.
    if (!Modules::HandleReborn()) {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        DeclineSecondChance();
    }
    run::SetActive(ObjectHandle(gameObject()), false);
}

void MessageBuyKeys::ButtonCancel() {
    DeclineSecondChance();
    run::SetActive(ObjectHandle(gameObject()), false);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace td
