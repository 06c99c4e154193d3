/*
 * Fills the stock line of a single-use shop row, setting the label's font and then the text that
 * StockLine gives for codeItem.
 */
#include "ui/BuyItemController.h"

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

// Start calls this once; after a later change of stock it has to be called again.
void BuyItemController::LoadDataNow() {
    SetFont(textTotal, true);
    run::SetText(textTotal, StockLine(codeItem));
}

}  // namespace td
