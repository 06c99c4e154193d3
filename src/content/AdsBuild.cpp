/*
 * Builds the game's advertising screens once, at scene set-up, and leaves the behaviour to the
 * components it attaches. BuildAds is the entry point: it makes two cooldown dialogs from one
 * template, turns the menu counters into buttons, adds the double-coins panel to the rankings page
 * and puts an ad overlay on a canvas of its own. Each builder creates its objects, stores them in
 * component or page fields, and binds clicks through object handles. The controller is created at
 * most once and outlives the scene, while the screens are built on every call; ConnectAds runs
 * last, when both are in place.
 */
#include "content/AdsBuild.h"

#include "content/UiKit.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "services/AdOverlay.h"
#include "services/AdServiceController.h"
#include "services/CooldownKey.h"
#include "services/CooldownSkis.h"
#include "services/CooldownVideo.h"
#include "services/PageAchievement.h"
#include "services/PanelRewardVideoControl.h"
#include "ui/PageMainGame.h"

namespace td {

namespace {

// A horizontal bar that fills from the left; returns the fill.
Image* FillBar(Ui& ui, GameObject* parent, const char* name, Vec2 pos, Vec2 size, Color c) {
    // The fill is inset by 4 units on each side, and both radii are half the height, so the ends
    // stay round. A 300 by 28 bar gets a 292 by 20 fill with radius 10. It starts empty, and the
    // caller moves it through fillAmount.
    GameObject* back = ui.Element(name, parent, {0.5f, 0.5f}, size, pos);
    ui.Panel(back, ink::kPanel, size.y * 0.5f, false);
    GameObject* fillObject = ui.Element("Fill", back, {0.5f, 0.5f}, {size.x - 8, size.y - 8});
    Image* fill = ui.Panel(fillObject, c, (size.y - 8) * 0.5f, false);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = kFillLeft;
    fill->fillAmount = 0;
    return fill;
}

// The free-key / free-hoverboard dialog: title, the icon, the note, the
// cooldown bar and the button that asks for the video.
template <class T>
GameObject* BuildCooldown(Ui& ui, GameObject* canvas, const char* name, void (Ui::*icon)(GameObject*),
                          Label* menuCount) {
    // T is bound by use alone: it must offer messageBox, textNumMenu, textTitle, textInfo,
    // runProgress, textStatus and the two click methods. Renaming one of these in either cooldown
    // class breaks the build here.
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, name, canvas, {380, 420}, card);
    T* c = box->AddComponent<T>();
    // The component sits on the box, not on the card, so the click bindings below must hold the
    // box's handle to find it.
    const ObjectHandle self = box;
    c->messageBox = box;
    c->textNumMenu = menuCount;
    c->textTitle = ui.Lang(ui.Element("TextTitle", card, {0.5f, 1}, {300, 50}, {0, -18}, {0.5f, 1}), "menuGetKeys", 34,
                           false, ink::kTitle);
    GameObject* badge = ui.Element("Icon", card, {0.5f, 1}, {96, 96}, {0, -120});
    ui.Panel(badge, ink::kPanel, 48, false);
    GameObject* pic = ui.Element("Picture", badge, {0.5f, 0.5f}, {30, 30});
    // The icon is drawn in a 30 unit square and doubled by scale, so it covers about 60 of the
    // badge's 96 units.
    pic->transform().SetLocalScale({2, 2, 1});
    (ui.*icon)(pic);
    Label* info = ui.Lang(ui.Element("TextInfo", card, {0.5f, 0.5f}, {330, 80}, {0, -6}), "menuNoteKeys", 22, true);
    info->wrap = true;
    c->textInfo = info;
    c->runProgress = FillBar(ui, card, "RunProgress", {0, -74}, {300, 28}, ink::kKey);
    GameObject* view = ui.Element("ButtonViewAds", card, {0.5f, 0}, {240, 62}, {0, 24}, {0.5f, 0});
    ui.Panel(view, ink::kBuy, 20);
    // The button's caption doubles as the status text: the component keeps this label, so it can
    // change the wording while the button itself stays the same.
    c->textStatus = ui.Lang(ui.Element("TextStatus", view, {0.5f, 0.5f}, {224, 54}), "menuPleaseWait", 28);
    ui.Clickable(view, On(self, &T::ButtonViewAdsClick));
    ui.CloseCross(card, On(self, &T::ButtonCloseClick));
    return box;
}

// The menu's key and hoverboard counters open their dialogs; a "+" says so.
void CounterOpens(Ui& ui, PageMainGame& page, const char* counter, void (PageMainGame::*op)()) {
    // Both the menu and the counter inside it are looked up by handle and name. When either is
    // absent the function leaves quietly, and that counter simply does not become a button.
    GameObject* menu = page.containUIMenu.Get();
    Transform* t = menu ? menu->transform().FindDeep(counter) : nullptr;
    if (!t) return;
    GameObject* panel = t->gameObject();
    GameObject* plus = ui.Element("Plus", panel, {1, 0.5f}, {26, 26}, {-4, 0}, {1, 0.5f});
    ui.Panel(plus, ink::kBuy, 13, false);
    // Two centred bars, 14 by 4 and 4 by 14, cross to form the plus sign, so no glyph or picture
    // is needed.
    ui.Bar("Across", plus, {0, 0}, {14, 4}, ink::kText);
    ui.Bar("Down", plus, {0, 0}, {4, 14}, ink::kText);
    const ObjectHandle self = page.gameObject();
    // The lambda outlives this call, so it keeps a handle and the method pointer, not the page
    // reference. The page is looked up again at each click, and a click does nothing once the
    // object or its component is gone.
    ui.Clickable(panel, [self, op] {
        if (GameObject* o = self.Get())
            if (auto* p = o->GetComponent<PageMainGame>()) (p->*op)();
    });
}

// The rankings page's offer: watch a video for the run's coins again.
void BuildDoubleCoins(Ui& ui, PageAchievement& rankings) {
    GameObject* root = rankings.gameObject();
    GameObject* panel = ui.Stretch("PanelRewardVideoAds", root);
    // The dim sheet spans the whole page and is a raycast target, so touches beside the card land
    // on it and not on the rankings behind.
    ui.Panel(panel, ink::kDim, 0, false)->raycastTarget = true;
    GameObject* card = ui.Element("Card", panel, {0.5f, 0.5f}, {360, 300}, {0, 20});
    ui.Panel(card, ink::kCard, 26)->raycastTarget = true;
    auto* control = panel->AddComponent<PanelRewardVideoControl>();
    (void)control;
    // Both buttons reach the control through the panel's handle, because the component was added
    // to the panel and not to the card.
    const ObjectHandle self = panel;
    ui.Lang(ui.Element("TextTitle", card, {0.5f, 1}, {320, 50}, {0, -18}, {0.5f, 1}), "topDoubleCoin", 34, false,
            ink::kTitle);
    GameObject* coins = ui.Element("Coins", card, {0.5f, 0.5f}, {30, 30}, {-30, 16});
    coins->transform().SetLocalScale({2, 2, 1});
    ui.CoinIcon(coins);
    ui.Text(ui.Element("Times", card, {0.5f, 0.5f}, {80, 60}, {40, 16}), "x2", 44, ink::kGold);
    GameObject* watch = ui.Element("ButtonWatchVideo", card, {0.5f, 0}, {240, 62}, {0, 24}, {0.5f, 0});
    ui.Panel(watch, ink::kBuy, 20);
    ui.Lang(ui.Element("Caption", watch, {0.5f, 0.5f}, {224, 54}), "menuClickView", 28);
    ui.Clickable(watch, On(self, &PanelRewardVideoControl::PressRewardVideoDoubleCoin));
    ui.CloseCross(card, On(self, &PanelRewardVideoControl::PressClose));
    // Hidden only after all its parts exist. The page receives the handle and decides when to show
    // the offer.
    panel->SetActive(false);
    rankings.PanelRewardVideoAds = panel;
}

// Above every page's canvas (ResultScreens.h: theirs sort at 20).
constexpr int kAdSortingOrder = 100;

void BuildOverlay(Ui& ui, GameObject* canvas) {
    // A canvas of its own, drawn over the pages after a run too (theirs
    // sort above the main interface): a full-screen ad covers everything
    // and takes every touch, its close button included.
    GameObject* own = ui.w.CreateObject("CanvasAds", canvas->transform().parent());
    auto* adCanvas = own->AddComponent<Canvas>();
    adCanvas->screenMatchMode = ScreenMatchMode::Expand;
    adCanvas->sortingOrder = kAdSortingOrder;
    GameObject* root = ui.Stretch("AdOverlay", own);
    auto* overlay = root->AddComponent<AdOverlay>();
    const ObjectHandle self = root;

    // The banner: a strip along the top (the game keeps it hidden).
    GameObject* banner = ui.Element("AdBanner", root, {0.5f, 1}, {480, 64}, {0, 0}, {0.5f, 1});
    ui.Panel(banner, ink::kCard, 0, true)->raycastTarget = true;
    // The strip is 480 wide: the picture takes 8 to 98 and the title 108 to 468, which leaves a
    // gap of 10 between them and 12 at the right edge. Widening one means moving the other.
    GameObject* bannerPic = ui.Element("Picture", banner, {0, 0.5f}, {90, 56}, {8, 0}, {0, 0.5f});
    overlay->bannerPicture = ui.Panel(bannerPic, {1, 1, 1, 1}, 0, false);
    overlay->bannerTitle = ui.Text(ui.Element("Title", banner, {0, 0.5f}, {360, 56}, {108, 0}, {0, 0.5f}), "", 22,
                                   ink::kText, FontRole::A, TextAnchor::MiddleLeft);
    banner->SetActive(false);
    overlay->banner = banner;

    // The full-screen ad.
    GameObject* full = ui.Stretch("AdFullScreen", root);
    ui.Panel(full, {0.02f, 0.01f, 0.04f, 0.92f}, 0, false);
    ui.Clickable(
        full, [] {}, ButtonTransition::None);  // every touch stops here
    GameObject* card = ui.Element("AdCard", full, {0.5f, 0.5f}, {440, 560}, {0, 10});
    ui.Panel(card, ink::kCard, 26);
    GameObject* frame = ui.Element("AdPictureFrame", card, {0.5f, 1}, {400, 300}, {0, -70}, {0.5f, 1});
    ui.Panel(frame, {0.08f, 0.05f, 0.12f, 1}, 14, false);
    GameObject* pic = ui.Element("AdPicture", frame, {0.5f, 0.5f}, {392, 292});
    overlay->picture = ui.Panel(pic, {1, 1, 1, 1}, 0, false);
    // The picture and the button below share one handler, so a touch on either has the same
    // effect.
    ui.Clickable(pic, On(self, &AdOverlay::CreativeClick), ButtonTransition::None);
    Label* title = ui.Text(ui.Element("AdTitle", card, {0.5f, 0}, {400, 90}, {0, 110}, {0.5f, 0}), "", 30, ink::kTitle);
    title->wrap = true;
    overlay->title = title;
    GameObject* tagPanel = ui.Element("AdTag", card, {0, 1}, {250, 40}, {16, -16}, {0, 1});
    ui.Panel(tagPanel, ink::kGold, 12, false);
    overlay->tag = ui.Text(ui.Element("Text", tagPanel, {0.5f, 0.5f}, {240, 36}), "AD", 22, ink::kOutline, FontRole::A,
                           TextAnchor::MiddleCenter, 0);
    GameObject* open = ui.Element("ButtonAdOpen", card, {0.5f, 0}, {240, 60}, {0, 36}, {0.5f, 0});
    ui.Panel(open, ink::kBuy, 20);
    ui.Text(ui.Element("Caption", open, {0.5f, 0.5f}, {224, 52}), "PLAY NOW", 28);
    ui.Clickable(open, On(self, &AdOverlay::CreativeClick));
    overlay->openButton = open;
    ui.CloseCross(card, On(self, &AdOverlay::CloseClick), Ui::CrossSize::Large, "ButtonAdClose");
    GameObject* wait = ui.Element("AdCloseWait", card, {1, 1}, {56, 56}, {-10, -10}, {1, 1});
    ui.Panel(wait, ink::kPanel, 28, false);
    overlay->closeCount = ui.Text(ui.Element("Count", wait, {0.5f, 0.5f}, {50, 50}), "3", 30);
    overlay->closeWait = wait;
    // The cross is found by the name passed to CloseCross above, so the two strings must stay
    // equal. If the lookup fails, closeButton is left unset and the rest of the overlay is still
    // built.
    if (Transform* t = card->transform().Find("ButtonAdClose")) overlay->closeButton = t->gameObject();
    // The video's bar, under the card.
    GameObject* bar = ui.Element("AdProgress", full, {0.5f, 0.5f}, {440, 30}, {0, -300});
    overlay->progress = bar;
    overlay->progressFill = FillBar(ui, bar, "Bar", {0, 0}, {440, 30}, ink::kGold);
    full->SetActive(false);
    overlay->fullScreen = full;
}

}  // namespace

void BuildAds(Ui& ui, GameObject* canvas, PageMainGame& page) {
    // The page's own total labels are handed to the dialogs, so the page must have them set before
    // this runs. The icon is chosen by a pointer to a Ui method, which lets one template serve
    // both dialogs.
    page.getKeysBox = BuildCooldown<CooldownKey>(ui, canvas, "GetKeysBox", &Ui::KeyIcon, page.textTotalKeys.Get());
    page.getSkisBox = BuildCooldown<CooldownSkis>(ui, canvas, "GetSkisBox", &Ui::BoardIcon, page.textTotalSkis.Get());
    // The links carry no captured state: the box comes in as an argument and its component is
    // looked up on each call. Setting them again on a rebuild is therefore harmless, and a box
    // without the component is ignored.
    Links::showFreeKey = [](GameObject& box) {
        if (auto* c = box.GetComponent<CooldownKey>()) c->ShowMessageBox();
    };
    Links::showFreeSkis = [](GameObject& box) {
        if (auto* c = box.GetComponent<CooldownSkis>()) c->ShowMessageBox();
    };
    CounterOpens(ui, page, "KeyCounter", &PageMainGame::ButtonKeyMenuClick);
    CounterOpens(ui, page, "SkisCounter", &PageMainGame::ButtonSkisMenuClick);
    if (GameObject* rankings = page.containAchievement.Get())
        if (auto* p = rankings->GetComponent<PageAchievement>()) BuildDoubleCoins(ui, *p);

    BuildOverlay(ui, canvas);
    // The controller stays for the whole program; a scene built again
    // finds it there.
    if (!AdServiceController::Instance()) {
        // The instance check keeps a rebuild from making a second controller. The object is marked
        // to survive scene changes, unlike the overlay, which is new each time.
        GameObject* ads = ui.w.CreateObject("AdServiceController");
        ads->AddComponent<AdServiceController>();
        ui.w.KeepAcrossScenes(ads);
    }
    // Comes after BuildOverlay and the controller's creation, so it also runs on a rebuild, when
    // the overlay is new but the controller is the old one.
    ConnectAds();
}

}  // namespace td
