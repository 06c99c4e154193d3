// The pages where coins are spent, each a root container of its own with
// its page component on its child "MainCamera": the characters page
// (HeroPageBuild.cpp) and the shop (ShopPageBuild.cpp).
#pragma once

#include "engine/scene/World.h"

namespace td {

class GameObject;
struct Ui;

// Registers Modules::containHeroConstruct.
void BuildHeroPage(World& w);
// Registers Modules::containShopItem.
void BuildShopPage(World& w);
// The menu's, the rankings page's and the box page's ways into the pages.
void ConnectHeroPage();
void ConnectShopPage();
// Draws the pets tab's icon (a small winged flyer) into `icon`.
void PetTabIcon(Ui& ui, GameObject* icon);

}  // namespace td
