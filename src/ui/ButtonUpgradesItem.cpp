/*
 * Sells one upgrade level per tap: the price is read from the row's cost label, coins and level
 * are checked, then both are changed and saved and the row's UpgradesController reloads. A refusal
 * swaps the progress box for a coloured note, which ReturnValueTotal takes away after
 * kErrorSeconds.
 */
#include "ui/ButtonUpgradesItem.h"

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
#include "ui/UpgradesController.h"
#include "world/EffectUpScore.h"

namespace td {

using namespace shop_rows;

void ButtonUpgradesItem::Start() {
    // ButtonClick calls this too, so only the first run may read the colour; a later one could
    // pick up colorError while a note is showing.
    if (started_) return;
    started_ = true;
    if (Label* l = textNote.Get()) originColorNote = l->color;
}

void ButtonUpgradesItem::ButtonClick() {
    Start();
    SetFont(textNote, true);
    ClickSound();
    // The label's text is what gets charged, so it must hold the current price.
    const int price = Modules::IntParseFast(LabelText(textCost));
    const Level lv = LevelOf(codeItem);
    // A code with no level behind it ends the tap without a charge.
    if (!lv.level) return;
    if (Modules::totalCoin < price) {
        ShowError(run::LanguageText("shopNotEnough"));
        return;
    }
    // The cap itself is reachable: with a maximum of 6, level 5 is raised to 6 and the next tap is
    // refused.
    if (*lv.level >= Modules::maxLevelItem) {
        ShowError(run::LanguageText("shopMaxLevel"));
        return;
    }
    *lv.level += 1;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    ShowCoins(textCoin);
    lv.save();
    // The row is the button's grandparent.
    Transform* parent = transform().parent();
    Transform* row = parent ? parent->parent() : nullptr;
    if (auto* c = row ? row->gameObject()->GetComponent<UpgradesController>() : nullptr) c->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
    run::SetActive(progressBox, false);
    if (Label* l = textNote.Get()) l->gameObject()->SetActive(true);
    run::SetText(textNote, errorData);
    SetColor(textNote, colorError);
    Invoke("ReturnValueTotal", kErrorSeconds, [this] { ReturnValueTotal(); });
}

void ButtonUpgradesItem::ReturnValueTotal() {
    run::SetActive(progressBox, true);
    run::SetText(textNote, "");
    if (Label* l = textNote.Get()) l->gameObject()->SetActive(false);
    SetColor(textNote, originColorNote);
}

}  // namespace td
