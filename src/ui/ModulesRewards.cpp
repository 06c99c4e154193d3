// Paying a reward: a mission or challenge completed, or a box taken on the
// bonus road. The stock is written through at once, so a crash straight
// after the box keeps it; the reward panel shows what was paid.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"
#include "ui/ButtonItemBuy.h"
#include "ui/Rewards.h"

namespace td {

namespace {

// Child `index` of the panel's second child (picture, amount, title).
GameObject* PartOf(GameObject* panel, int index) {
    Transform& t = panel->transform();
    if (t.childCount() < 2) return nullptr;
    Transform& parts = *t.GetChild(1);
    return index < parts.childCount() ? parts.GetChild(index)->gameObject() : nullptr;
}

void AddCapped(int& counter, int amount, int cap) { counter = std::min(counter + amount, cap); }

// Coins come in whole hundreds, at least one; halves go to the even hundred.
int RoundCoins(int amount) {
    const int atLeast = std::max(amount, 100);
    return static_cast<int>(std::nearbyint(atLeast / 100.0)) * 100;
}

}  // namespace

void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, Vec3 /*pointShow*/) {
    int shown = valueBonus;
    switch (indexBonus) {
        case 0:
            shown = RoundCoins(valueBonus);
            Modules::totalCoin += shown;
            Modules::SaveCoin();
            // Coins that come from outside a run's own pick-ups: the soak
            // adds these up to check the profile's total.
            TD_LOG_INFO("reward", "%s: paid %d coins", title.empty() ? "reward" : title.c_str(), shown);
            break;
        case 1:
            Modules::totalKey += valueBonus;
            Modules::SaveKey();
            break;
        case 2:
            AddCapped(Modules::totalSkis, valueBonus, Modules::maxHoverboard);
            Modules::SaveSkis();
            break;
        case 3:
            AddCapped(Modules::totalHeadStart, valueBonus, Modules::maxHeadstart);
            Modules::SaveHeadStart();
            ReCreateButtonItemBuys();
            break;
        case 4:
            AddCapped(Modules::totalScoreBooster, valueBonus, Modules::maxScorebooster);
            Modules::SaveScoreBooster();
            ReCreateButtonItemBuys();
            break;
        default:
            TD_LOG_WARN("reward", "reward kind %d is not one the game pays", indexBonus);
            break;
    }

    GameObject* panel = Modules::panelBonus.Get();
    if (!panel) return;
    panel->SetActive(true);
    if (GameObject* picture = PartOf(panel, 0))
        if (auto* image = picture->GetComponent<Image>()) {
            const bool known = indexBonus >= 0 && indexBonus < static_cast<int>(Modules::listIconBonus.size());
            image->sprite = known ? Modules::listIconBonus[static_cast<size_t>(indexBonus)].sprite : nullptr;
        }
    if (GameObject* amount = PartOf(panel, 1))
        if (auto* label = amount->GetComponent<Label>()) label->SetText("x" + std::to_string(shown));
    if (GameObject* caption = PartOf(panel, 2)) {
        caption->SetActive(!title.empty());
        if (auto* label = caption->GetComponent<Label>(); label && !title.empty()) {
            label->SetText(title);
            const int i = Modules::indexLanguage;
            if (i >= 0 && i < static_cast<int>(AllLanguages::listFontLangA.size()))
                label->font = AllLanguages::listFontLangA[static_cast<size_t>(i)];
        }
    }
    if (auto* animator = panel->GetComponent<Animator>()) animator->Play(Modules::kBonusPanelState, 0);
}

}  // namespace td
