// The advertising parts of the main scene: the ad controller, the overlay
// where house ads appear, the menu's free-key and free-hoverboard dialogs
// and the rankings page's double-coins offer.
#pragma once

namespace td {

class GameObject;
class PageMainGame;
struct Ui;

// Call after every other screen is built: the overlay covers them all.
void BuildAds(Ui& ui, GameObject* canvas, PageMainGame& page);

}  // namespace td
