/*
 * Shows an upgrade's level as a filled bar and the price of its next level as text. LoadDataNow
 * reads both from the level LevelOf finds for codeItem. Start calls it once, so it must be called
 * again after the level changes.
 */
#include "ui/UpgradesController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"
#include "ui/PageConstructHero.h"
#include "ui/PageMainGame.h"
#include "ui/PageOpenMysteryBox.h"
#include "ui/ResultPages.h"
#include "ui/RunSupport.h"
#include "ui/ShopRows.h"
#include "world/EffectUpScore.h"

namespace td {

using namespace shop_rows;

int UpgradePrice(int level, float maxCost) {
    // 250 x 2^(L + 1) grows past any cap long before it overflows a double.
    const double price = 250.0 * std::pow(2.0, std::clamp(level, 0, 60) + 1);
    // With a cap of 256000, level 0 costs 500, level 8 costs 128000, and level 9 reaches the cap
    // exactly. A negative cap counts as 0.
    return static_cast<int>(std::lround(std::min(price, static_cast<double>(std::max(maxCost, 0.0f)))));
}

void UpgradesController::Start() {
    LoadDataNow();
    if (Label* l = textNote.Get()) l->gameObject()->SetActive(false);
}

void UpgradesController::LoadDataNow() {
    const Level lv = LevelOf(codeItem);
    const int level = lv.level ? *lv.level : 0;
    run::SetText(textCost, std::to_string(UpgradePrice(level, maxCost)));
    // Level 3 of 6 fills half the bar; a maximum of 0 shows it full instead of dividing by zero.
    if (GameObject* p = progressBox.Get())
        if (auto* img = p->GetComponent<Image>())
            img->fillAmount =
                Modules::maxLevelItem > 0
                    ? std::clamp(static_cast<float>(level) / static_cast<float>(Modules::maxLevelItem), 0.0f, 1.0f)
                    : 1.0f;
}

}  // namespace td
