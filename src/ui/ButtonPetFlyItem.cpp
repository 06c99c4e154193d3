/*
 * Runs one pet row of the shop, where the price line and the tap both work from the catalogue
 * entry at codeIndexPet. A tap charges for a pet not yet owned, then makes it the pet in use,
 * saves each change to Modules, and has the list's rows redraw their lines. While the not-enough
 * message stands, showError_ holds off both redraws and further taps, until the delayed call
 * clears it.
 */
#include "ui/ButtonPetFlyItem.h"

#include <algorithm>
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
#include "platform/Services.h"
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

void ButtonPetFlyItem::Refresh() {
    if (showError_) return;
    const std::vector<CatalogueEntry> pets = PageConstructHero::Pets();
    // An index outside the catalogue leaves the line as it was.
    if (codeIndexPet < 0 || codeIndexPet >= static_cast<int>(pets.size())) return;
    const CatalogueEntry& e = pets[static_cast<size_t>(codeIndexPet)];
    const auto& owned = Modules::listPetUnlock;
    std::string text = std::to_string(e.cost);
    // Tested before ownership, because a pet in use is normally in the owned list too and would
    // otherwise read as merely unlocked.
    if (e.code == Modules::codePetUse)
        text = run::LanguageText("heroSelected");
    else if (std::find(owned.begin(), owned.end(), e.code) != owned.end())
        text = run::LanguageText("heroUnlocked");
    run::SetText(textCost, text);
    SetColor(textCost, {1, 1, 1, 1});
}

// The pet is bought (or, owned, chosen) as on the characters page: the
// price is charged once and the pet recorded as the player's, then it
// follows the runner at once.
void ButtonPetFlyItem::ButtonBuyPetClick() {
    if (showError_) return;
    ClickSound();
    const std::vector<CatalogueEntry> pets = PageConstructHero::Pets();
    if (codeIndexPet < 0 || codeIndexPet >= static_cast<int>(pets.size())) return;
    const CatalogueEntry& e = pets[static_cast<size_t>(codeIndexPet)];
    if (e.code.empty()) return;
    auto& owned = Modules::listPetUnlock;
    // An owned pet skips the whole payment and goes straight to being chosen.
    if (std::find(owned.begin(), owned.end(), e.code) == owned.end()) {
        const int price = e.cost;
        if (Modules::totalCoin < price) {
            showError_ = true;
            run::SetText(textCost, run::LanguageText("shopNotEnough"));
            SetColor(textCost, colorNotCoin);
            // The flag has to drop before Refresh runs, since Refresh returns at once while it is
            // set and the message would stay.
            Invoke("Refresh", kErrorSeconds, [this] {
                showError_ = false;
                Refresh();
            });
            return;
        }
        // Reached only when the coins cover the price: 500 coins and a price of 300 leave 200.
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        ShowCoins(textCoin);
        owned.push_back(e.code);
        Modules::SaveListPetUnlock();
    }
    Modules::codePetUse = e.code;
    Modules::SaveBodyPet();
    Services::Preferences().SetInt("IndexPetFly", codeIndexPet);
    PageConstructHero::FollowWithPet(codeIndexPet);
    // Every row's line follows (the one in use moves).
    if (Transform* parent = transform().parent())
        if (Transform* list = parent->parent())
            for (int i = 0; i < list->childCount(); ++i)
                if (Transform* b = list->GetChild(i)->FindDeep("ButtonBuyPet"))
                    if (auto* other = b->gameObject()->GetComponent<ButtonPetFlyItem>()) other->Refresh();
    // The walk above needs two parent levels and a child called ButtonBuyPet; this call updates
    // the row's own line even where those are absent.
    Refresh();
}

}  // namespace td
