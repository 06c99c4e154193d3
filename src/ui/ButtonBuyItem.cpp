/*
 * Handles a tap on a shop row's buy button: the price is read from the cost label and compared
 * with the player's coins, then either the box page opens or the item's stock count rises by one.
 * A refusal takes no coins; it puts its reason in the note, and a delayed call restores the stock
 * line and the starting colour.
 */
#include "ui/ButtonBuyItem.h"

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

void ButtonBuyItem::Start() {
    // ButtonClick calls this too, so without the guard a later call could record the error colour
    // as the original one.
    if (started_) return;
    started_ = true;
    if (Label* l = textNote.Get()) originColorNote = l->color;
}

void ButtonBuyItem::ButtonClick() {
    Start();
    SetFont(textNote, true);
    ClickSound();
    const int price = Modules::IntParseFast(LabelText(textCost));
    if (Modules::totalCoin < price) {
        ShowError("shopNotEnough");
        return;
    }
    if (codeItem == kShopChestBox) {
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        ShowCoins(textCoin);
        // The box page comes back here when the box is open.
        Modules::nextPageOpenBox = "ShopItems";
        run::SetActive(Modules::containOpenBox, true);
        run::SetActive(Modules::containShopItem, false);
        if (auto* box = run::PageOn<PageOpenMysteryBox>(Modules::containOpenBox)) box->CallStart();
        return;
    }
    const Stock s = StockOf(codeItem);
    // An item with no stock counter ends here unpaid. A full one is refused before payment as
    // well: at a limit of 5, a count of 5 is turned away.
    if (!s.count) return;
    if (*s.count >= s.limit) {
        ShowError("shopMaxNumber");
        return;
    }
    *s.count += 1;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    ShowCoins(textCoin);
    s.save();
    run::SetText(textNote, StockLine(codeItem));
}

void ButtonBuyItem::ShowError(const std::string& key) {
    run::SetText(textNote, run::LanguageText(key));
    SetColor(textNote, colorNotCoin);
    Invoke("ReturnValueTotal", kErrorSeconds, [this] { ReturnValueTotal(); });
}

void ButtonBuyItem::ReturnValueTotal() {
    run::SetText(textNote, StockLine(codeItem));
    SetColor(textNote, originColorNote);
}

}  // namespace td
