// The shop: single-use items bought for coins within their stock limits
// (hoverboards, head starts, score boosters), the mystery box opened as
// soon as it is bought, six power-ups whose level lengthens them in a run,
// and the pets. Lives on the child "MainCamera" of Modules::containShopItem.
//
// Rows carry their own components: a single-use row a BuyItemController and
// its button a ButtonBuyItem; an upgrade row an UpgradesController and its
// button (two levels below the row) a ButtonUpgradesItem; a pet row's button
// a ButtonPetFlyItem. Each has its own file.
#pragma once

#include <vector>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// Adds the dump's "shop" section (the rows as the open shop shows them).
void RegisterShopDump();

class PageShopItems : public Component {
    TD_COMPONENT(PageShopItems)
public:
    LabelRef textKey, textCoin, textHighScore;
    ObjectHandle panelBuyItem, panelUpgrades, panelPetFly;
    LabelRef textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse, textPlay;
    std::vector<LabelRef> textBuy;
    LabelRef textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote, textHeadStart, textHeadStartNote,
        textScoreBooster, textScoreBoosterNote;
    LabelRef textJetpack, textJetpackNote, textSuperSneaker, textSuperSneakerNote, textMagnet, textMagnetNote,
        textMultiplier, textMultiplierNote, textHoverbike, textHoverbikeNote, textHoverboardU, textHoverboardUNote;
    ObjectList listSingleItems;
    // The pet panel: its list content and row template (the page fills it
    // from the pet catalogue when it opens).
    ObjectHandle contentPet, itemTempPet, textNoPet;
    // The tabs, the open one lit.
    ObjectHandle tabBuyItem, tabUpgrades, tabPetFly;

    void VisitReferences(ReferenceVisitor& v) override;
    void CallStart();
    void UpdateCoins();
    void UpdateKeys();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonBuyPetFlyClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ChangeAllLanguage();
    void Update() override;

    static PageShopItems* Main();

private:
    void ShowPanel(int which);
    void LoadPets();
    void Leave();
    int open_ = 0;  // the panel open last: 0 items, 1 upgrades, 2 pets
};

}  // namespace td
