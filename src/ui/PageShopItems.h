// The shop: single-use items bought for coins within their stock limits
// (hoverboards, head starts, score boosters), the mystery box opened as
// soon as it is bought, six power-ups whose level lengthens them in a run,
// and the pets. Lives on the child "MainCamera" of Modules::containShopItem.
//
// Rows carry their own components: a single-use row a BuyItemController and
// its button a ButtonBuyItem; an upgrade row an UpgradesController and its
// button (two levels below the row) a ButtonUpgradesItem; a pet row's button
// a ButtonPetFlyItem.
#pragma once

#include <string>
#include <vector>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// The single-use items by code.
enum ShopItemCode { kShopHoverboard = 2, kShopChestBox = 3, kShopHeadStart = 4, kShopScoreBooster = 5 };

// Adds the dump's "shop" section (the rows as the open shop shows them).
void RegisterShopDump();

// Upgrade price for level L: 250 x 2^(L + 1), never above the cap.
int UpgradePrice(int level, float maxCost);

class BuyItemController : public Component {
    TD_COMPONENT(BuyItemController)
public:
    int codeItem = kShopHoverboard;
    LabelRef textTotal;
    void VisitReferences(ReferenceVisitor& v) override { v(textTotal.object); }
    void Start() override { LoadDataNow(); }
    void LoadDataNow();
};

class ButtonBuyItem : public Component {
    TD_COMPONENT(ButtonBuyItem)
public:
    int codeItem = kShopHoverboard;
    LabelRef textCost, textNote, textCoin;
    Color colorNotCoin{1, 0, 0, 1};
    Color originColorNote{1, 1, 1, 1};
    void VisitReferences(ReferenceVisitor& v) override {
        v(textCost.object);
        v(textNote.object);
        v(textCoin.object);
    }
    void Start() override;
    void ButtonClick();
    void ReturnValueTotal();

private:
    void ShowError(const std::string& key);
    bool started_ = false;
};

class UpgradesController : public Component {
    TD_COMPONENT(UpgradesController)
public:
    int codeItem = 0;
    ObjectHandle progressBox;  // the image whose fill shows the level
    LabelRef textCost, textNote;
    float maxCost = 256000;
    void VisitReferences(ReferenceVisitor& v) override {
        v(progressBox);
        v(textCost.object);
        v(textNote.object);
    }
    void Start() override;
    void LoadDataNow();
};

class ButtonUpgradesItem : public Component {
    TD_COMPONENT(ButtonUpgradesItem)
public:
    int codeItem = 0;
    ObjectHandle progressBox;
    LabelRef textCost, textNote, textCoin;
    Color colorError{1, 0, 0, 1};
    Color originColorNote{1, 1, 1, 1};
    void VisitReferences(ReferenceVisitor& v) override {
        v(progressBox);
        v(textCost.object);
        v(textNote.object);
        v(textCoin.object);
    }
    void Start() override;
    void ButtonClick();
    void ShowError(const std::string& errorData);
    void ReturnValueTotal();

private:
    bool started_ = false;
};

// A pet of the shop's pet panel: it buys the pet at the shown price, or
// chooses it when it is owned, as the characters page does.
class ButtonPetFlyItem : public Component {
    TD_COMPONENT(ButtonPetFlyItem)
public:
    int codeIndexPet = 0;
    LabelRef textCost, textCoin;
    Color colorNotCoin{1, 0, 0, 1};
    void VisitReferences(ReferenceVisitor& v) override {
        v(textCost.object);
        v(textCoin.object);
    }
    void ButtonBuyPetClick();
    // The row's price line: the price, or owned / in use.
    void Refresh();

private:
    bool showError_ = false;
};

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
