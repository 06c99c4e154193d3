// The main scene's screens, each built by its own source: the menu
// (MenuBuild.cpp) and the run's HUD with the item pieces (HudBuild.cpp).
// BuildGameScene calls them in this order, the dialogs after them.
//
// Menu buttons. The menu has two rows: along the bottom (pages: characters,
// shop, rankings, online) and down the left side (missions, challenge,
// daily gift, lucky wheel). BuildMenu already places the game's buttons,
// each shown only while its page or dialog is registered (the page's field
// or the record's), so a later page only has to register itself. A button
// for something new is one AddMenuButton call after BuildMenu. The settings
// button sits alone in the top right corner ("ButtonSetting").
#pragma once

#include <functional>

#include "content/UiKit.h"
#include "core/ModulesFields.h"

namespace td {

class PageMainGame;

// The menu: tap to play, the title, the counters and the button rows.
void BuildMenu(Ui& ui, GameObject* canvas, PageMainGame& page);
// The run's HUD: touch surface, counters, score, multiplier, tutorial,
// progress panels and the item pieces.
void BuildHud(Ui& ui, GameObject* canvas, PageMainGame& page);
// The stock-button and timed-panel templates and their holders (in the HUD).
void BuildItemPieces(Ui& ui, GameObject* play);

// The offers of the day (OfferContent.cpp): the mission-item and letter
// catalogues with their models and the reward icons; the mission and
// challenge dialogs; the HUD's progress panels.
void BuildOfferCatalogues(World& w);
void BuildOfferDialogs(Ui& ui, GameObject* canvas, PageMainGame& page);
GameObject* BuildMissionsPanel(Ui& ui, GameObject* play);
GameObject* BuildChallengePanel(Ui& ui, GameObject* play);

// The daily gift's calendar, the lucky wheel and their menu badges
// (DailyRewardsBuild.cpp).
void BuildDailyRewards(Ui& ui, GameObject* canvas, PageMainGame& page);
// The remote configuration, push, analytics and reminder components.
void BuildPlatformServices(World& w);

enum class MenuRow { Bottom, Side };

struct MenuButtonInfo {
    const char* name = "Button";                      // object name, e.g. "ButtonRanking"
    const char* captionKey = nullptr;                 // language key of the caption; none: icon only
    std::function<void(Ui&, GameObject* icon)> icon;  // draws into a 44 x 44 element
    std::function<void()> onClick;                    // the page operation (it plays the click sound)
    std::function<bool()> available;  // shown while true, checked each time the menu shows; empty: always
    Color color = ink::kButton;
};

// Adds a button to a row of the menu that BuildMenu made; the row lays its
// shown buttons out evenly. Returns the button (null without a menu); the
// caption, if any, is written to *caption so the page can relabel it.
Button* AddMenuButton(Ui& ui, PageMainGame& page, MenuRow row, MenuButtonInfo info, LabelRef* caption = nullptr);

// Icons of the menu buttons, drawn from rounded rects and discs into a
// 44 x 44 element.
void HeroIcon(Ui& ui, GameObject* icon);
void ShopIcon(Ui& ui, GameObject* icon);
void TrophyIcon(Ui& ui, GameObject* icon);
void OnlineIcon(Ui& ui, GameObject* icon);
void MissionIcon(Ui& ui, GameObject* icon);
void ChallengeIcon(Ui& ui, GameObject* icon);
void GiftIcon(Ui& ui, GameObject* icon);
void WheelIcon(Ui& ui, GameObject* icon);

}  // namespace td
