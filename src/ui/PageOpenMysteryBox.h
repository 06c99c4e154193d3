// The mystery-box page: opens the boxes picked up in a run (or the one just
// bought in the shop) one at a time and pays a random reward, banked at
// once. Tap (or the back key) opens the box; the next tap goes on to the
// next box, or to the page named by Modules::nextPageOpenBox. Lives on the
// child "MainCamera" of Modules::containOpenBox.
#pragma once

#include <string>
#include <vector>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class PageOpenMysteryBox : public Component {
    TD_COMPONENT(PageOpenMysteryBox)
public:
    // The reward kinds, also the indexes of their templates in listItemBonus.
    enum Kind { kCoins = 0, kKeys = 1, kHoverboards = 2, kHeadStarts = 3, kScoreBoosters = 4, kKindCount = 5 };

    ObjectList listItemBonus;       // the five reward templates in kind order (ItemBonusInformation on each)
    ObjectHandle containItemBonus;  // holder of the shown reward; "TriOpen" pops it in
    ObjectHandle mysteryBox;        // template of the closed box ("TriOpen" opens it)
    ObjectHandle effectAura;        // template of its glow ("TriOpen" flares it)
    ObjectHandle effectExplosion;   // optional burst at the opening
    // Where the box, its glow and the burst are placed: a part of the page
    // (the container itself when not set).
    ObjectHandle holderBox;
    LabelRef textKey;
    LabelRef textCoin;
    LabelRef textBox;  // boxes left
    LabelRef textStatus;
    LabelRef textTitleItem;
    LabelRef textNoteItem;
    float timeCreateItem = 0.5f;  // seconds from the tap to the reward
    bool openDone = false;        // the current box is open
    bool allowTap = true;         // taps accepted
    ObjectHandle mysteryBoxUse;   // the live clones
    ObjectHandle effectAuraUse;
    ObjectHandle itemBonus;

    void VisitReferences(ReferenceVisitor& v) override;

    // A fresh closed box; called when the page is entered and for each
    // further box.
    void CallStart();
    // A tap anywhere on the page (and the back key).
    void TapScene();
    void AllowClickTap();
    // Draws the reward, shows it and banks it.
    void CreateItemBonus();

    void Update() override;

    // The reward kind a roll r in 0..99 picks: 40 % coins, 20 % keys,
    // 15 % hoverboards, 15 % head starts, 10 % score boosters.
    static int KindForRoll(int r);
    // Coins paid for a drawn amount: at least 100, to the nearest hundred
    // (halves to the even hundred).
    static int CoinReward(int amount);
};

}  // namespace td
