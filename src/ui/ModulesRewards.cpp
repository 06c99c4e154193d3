// The reward of a completed mission or challenge (and of the bonus road's
// boxes): paid into the counters, saved at once and shown on panelBonus.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"
#include "ui/ButtonItemBuy.h"
#include "ui/OfferRecords.h"

namespace td {

int RoundCoinReward(int amount) {
    if (amount < 100) amount = 100;
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(amount) / 100.0)) * 100;
}

namespace {

Label* LabelOf(GameObject* o) { return o ? o->GetComponent<Label>() : nullptr; }

const Font* FontA() {
    const auto& fonts = AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    return i >= 0 && i < static_cast<int>(fonts.size()) ? &fonts[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, Vec3 pointShow) {
    (void)pointShow;
    GameObject* panel = panelBonus.Get();
    if (panel) panel->SetActive(true);
    GameObject* holder = panel && panel->transform().childCount() > 1 ? panel->transform().GetChild(1)->gameObject()
                                                                      : nullptr;
    auto part = [&](int i) -> GameObject* {
        return holder && holder->transform().childCount() > i ? holder->transform().GetChild(i)->gameObject()
                                                              : nullptr;
    };
    if (GameObject* t = part(2)) {
        t->SetActive(!title.empty());
        if (Label* l = LabelOf(t); l && !title.empty()) {
            l->SetText(title);
            if (const Font* f = FontA()) l->font = *f;
        }
    }

    int shown = valueBonus;
    switch (indexBonus) {
        case 0:
            shown = RoundCoinReward(valueBonus);
            totalCoin += shown;
            SaveCoin();
            break;
        case 1:
            totalKey += valueBonus;
            SaveKey();
            break;
        case 2:
            totalSkis = std::min(totalSkis + valueBonus, maxHoverboard);
            SaveSkis();
            break;
        case 3:
            totalHeadStart = std::min(totalHeadStart + valueBonus, maxHeadstart);
            SaveHeadStart();
            ReCreateButtonItemBuys();
            break;
        case 4:
            totalScoreBooster = std::min(totalScoreBooster + valueBonus, maxScorebooster);
            SaveScoreBooster();
            ReCreateButtonItemBuys();
            break;
        default:
            break;
    }

    if (GameObject* icon = part(0))
        if (auto* image = icon->GetComponent<Image>())
            if (indexBonus >= 0 && indexBonus < static_cast<int>(listIconBonus.size()))
                image->sprite = listIconBonus[static_cast<size_t>(indexBonus)].sprite;
    if (Label* l = LabelOf(part(1))) l->SetText("x" + std::to_string(shown));
}

}  // namespace td
