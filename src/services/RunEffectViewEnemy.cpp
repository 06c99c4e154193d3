/*
 * Runs the duel view from waiting to result. ResetView shows the rival's avatar and the loading
 * mark, StartView writes the result and counts it, and HideEffect gives the screen back to the
 * rival panel and the result box. A win may also leave a milestone title and coins in the fields.
 */
#include "services/RunEffectViewEnemy.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "services/AvatarImages.h"
#include "services/RivalPanel.h"
#include "services/RivalParts.h"
#include "ui/AllLanguages.h"
#include "world/TerrainController.h"

namespace td {

using namespace rival_parts;

void RunEffectViewEnemy::ResetView() {
    if (GameObject* a = avatarEnemy.Get())
        if (auto* img = a->GetComponent<Image>())
            img->sprite =
                Modules::fbEnemyAvatar.sprite ? Modules::fbEnemyAvatar.sprite : Modules::iconAvatarNull.sprite;
    if (GameObject* c = imageCheck.Get())
        if (auto* img = c->GetComponent<Image>()) img->sprite = nullptr;
    if (GameObject* l = imageLoading.Get()) l->SetActive(true);
    statusRun = false;
}

void RunEffectViewEnemy::StartView(bool gameWin) {
    // Only the first result after a ResetView counts, so a repeated call cannot add a second win
    // or loss.
    if (statusRun) return;
    statusRun = true;
    Label* text = textMessage.Get();
    if (gameWin) {
        if (text) text->SetText("YOU\nWIN"), text->color = colorWin;
        Modules::winNow += 1;
        mesWin = true;
        stringTitle.clear();
        bonusCoins = 0;
        // Counting stops at 100: the win that makes 99 into 100 is the last one checked for a
        // milestone.
        if (Modules::totalWin < 100) {
            Modules::totalWin += 1;
            const WinMilestone m = MilestoneForWin(Modules::totalWin, Modules::bonusWin);
            if (m.bonusCoins > 0) {
                Modules::bonusWin = m.bonusWinAfter;
                std::string title = AllLanguages::Text("playWinXTimes", Modules::indexLanguage);
                // The first '?' of the translated text gives way to the milestone, such as 10; a
                // text without one is used as it is.
                const size_t q = title.find('?');
                if (q != std::string::npos) title.replace(q, 1, std::to_string(m.title));
                stringTitle = title;
                bonusCoins = m.bonusCoins;
            }
            // Saved after every counted win, with or without a bonus.
            Modules::SaveBonusWinFirst();
        }
    } else {
        if (text) text->SetText("YOU\nLOSE"), text->color = colorLose;
        Modules::loseNow += 1;
        mesWin = false;
    }
    Modules::PlayAudioClipFree(Modules::audioShowMessage, false);
}

void RunEffectViewEnemy::HideEffect() {
    gameObject()->SetActive(false);
    if (GameObject* panel = Panel()) panel->SetActive(true);
    if (GameObject* holder = Modules::parentResultOnline.Get()) holder->SetActive(true);
    if (GameObject* box = Modules::resultOnlineBox.Get()) box->SetActive(true);
    Modules::startViewOnline = false;
}

}  // namespace td
