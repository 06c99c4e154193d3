// What the shop's rows share: the stock and the level behind a row's code,
// and the touches on their labels.
#pragma once

#include <string>

#include "core/Modules.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"
#include "ui/BuyItemController.h"
#include "ui/RunSupport.h"

namespace td::shop_rows {

constexpr float kErrorSeconds = 1;

inline void ClickSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// A missing label or a language index outside the font list changes nothing.
inline void SetFont(const LabelRef& label, bool second) {
    Label* l = label.Get();
    const auto& fonts = second ? AllLanguages::listFontLangB : AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    if (l && i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
}

// Returns a copy, and an empty string for a missing label, so a caller cannot tell that case from
// a blank label.
inline std::string LabelText(const LabelRef& label) {
    const Label* l = label.Get();
    return l ? l->text : std::string();
}

inline void SetColor(const LabelRef& label, Color c) {
    if (Label* l = label.Get()) l->color = c;
}

// The stock of a single-use item, its limit and its save; none for the box.
struct Stock {
    // Points at the counter in Modules itself, so a write through it changes the real stock. Null
    // when the code has no stock: test it before reading it or calling save.
    int* count = nullptr;
    // Copied when StockOf runs, unlike count, so a Stock that is kept does not follow a later
    // change of the limit.
    int limit = 0;
    void (*save)() = nullptr;
};

inline Stock StockOf(int code) {
    switch (code) {
        case kShopHoverboard:
            return {&Modules::totalSkis, Modules::maxHoverboard, &Modules::SaveSkis};
        case kShopHeadStart:
            return {&Modules::totalHeadStart, Modules::maxHeadstart, &Modules::SaveHeadStart};
        case kShopScoreBooster:
            return {&Modules::totalScoreBooster, Modules::maxScorebooster, &Modules::SaveScoreBooster};
        default:
            return {};
    }
}

// The level of an upgrade and its save, by row code.
struct Level {
    // Also the live value in Modules, null for a code without an upgrade.
    int* level = nullptr;
    void (*save)() = nullptr;
};

// Codes 0 to 5 have an upgrade. Any other gives two null pointers, which
// UpgradesController::LoadDataNow shows as level 0.
inline Level LevelOf(int code) {
    switch (code) {
        case 0:
            return {&Modules::levelUpgradeRocket, &Modules::SaveLevelRocket};
        case 1:
            return {&Modules::levelUpgradePower, &Modules::SaveLevelPower};
        case 2:
            return {&Modules::levelUpgradeMagnet, &Modules::SaveLevelMagnet};
        case 3:
            return {&Modules::levelUpgradeXPoint, &Modules::SaveLevelXPoint};
        case 4:
            return {&Modules::levelUpgradeCable, &Modules::SaveLevelCable};
        case 5:
            return {&Modules::levelUpgradeSkis, &Modules::SaveLevelSkis};
        default:
            return {};
    }
}

// A stock of 3 gives the shopTotal text, a space and "3"; a code without a stock gives the
// shopUseRight text and no number.
inline std::string StockLine(int code) {
    const Stock s = StockOf(code);
    if (!s.count) return run::LanguageText("shopUseRight");
    return run::LanguageText("shopTotal") + " " + std::to_string(*s.count);
}

// Writes the total as it is now; call it again after totalCoin changes.
inline void ShowCoins(const LabelRef& label) { run::SetText(label, std::to_string(Modules::totalCoin)); }

}  // namespace td::shop_rows
