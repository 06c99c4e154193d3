// The menu: tap to play over the whole screen, the title, the coin, key and
// hoverboard counters along the top, and the rows of menu buttons, each
// shown only once the page or dialog it opens is in the scene.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/ResultScreens.h"
#include "content/SceneParts.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGradient.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "ui/ButtonPress.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"
#include "world/CallAniRandom.h"

namespace td {

namespace {

constexpr Vec2 kBottomButton{96, 100};
constexpr Vec2 kSideButton{74, 78};
constexpr float kRowGap = 8;

// Takes the drags of the menu's play surface, so that a swipe across the
// menu is a swipe and only a tap plays.
class TapOnlySurface : public Component, public IDragHandler {
    TD_COMPONENT(TapOnlySurface)
public:
    void OnDrag(PointerEventData&) override {}
};

// "Tap to play" breathes, so the one thing to do on the menu shows itself.
class PulseScale : public Component {
    TD_COMPONENT(PulseScale)
public:
    float amount = 0.06f;  // of the resting size
    float period = 1.2f;   // seconds
    float phase = 0;
    void Update() override {
        phase += Time::unscaledDeltaTime();
        const float s = 1 + amount * std::sin(phase * 6.2831853f / period);
        transform().SetLocalScale({s, s, 1});
    }
};

// Tells the player, in their language, that what they do now cannot be
// saved and why: the profile's storage refuses writes (a read-only medium)
// or has no room. The values on screen are still the player's own; the store
// keeps trying at every save, and the notice goes once a save gets through.
// A tap puts it away until the problem changes.
class SaveProblemNotice : public Component {
    TD_COMPONENT(SaveProblemNotice)
public:
    ObjectHandle readOnlyText;
    ObjectHandle fullText;
    StoreProblem shown = StoreProblem::None;
    bool dismissed = false;

    void VisitReferences(ReferenceVisitor& v) override {
        v(readOnlyText);
        v(fullText);
    }
    void Dismiss() { dismissed = true; }
    void Start() override { LateUpdate(); }
    void LateUpdate() override {
        StoreProblem problem = Services::Preferences().Problem();
        // No file at all reads to the player as storage that cannot be written.
        if (problem == StoreProblem::Unavailable) problem = StoreProblem::ReadOnly;
        if (problem != shown) dismissed = false;
        shown = problem;
        const bool show = problem != StoreProblem::None && !dismissed;
        if (GameObject* o = readOnlyText.Get()) o->SetActive(problem == StoreProblem::ReadOnly);
        if (GameObject* o = fullText.Get()) o->SetActive(problem == StoreProblem::Full);
        for (int i = 0; i < transform().childCount(); ++i) {
            GameObject* c = transform().GetChild(i)->gameObject();
            if (c->name() == "SaveProblemMessage") c->SetActive(show);
        }
    }
};

// The menu's coin counter: the wallet, rewritten when it changes (after a
// run, a purchase or a reward).
class TotalCoinLabel : public Component {
    TD_COMPONENT(TotalCoinLabel)
public:
    int shown = -1;
    void LateUpdate() override {
        if (shown == Modules::totalCoin) return;
        shown = Modules::totalCoin;
        if (auto* l = gameObject()->GetComponent<Label>()) l->SetText(std::to_string(shown));
    }
};

// A menu button's condition: shown while its page or dialog exists.
class MenuButtonSlot : public Component {
    TD_COMPONENT(MenuButtonSlot)
public:
    std::function<bool()> available;
};

// Lays out the shown buttons of a row evenly: centred along the bottom, or
// from the top down the side. While the menu shows, a button whose page or
// dialog is missing is hidden, and one whose page arrives comes in.
class MenuButtonRow : public Component {
    TD_COMPONENT(MenuButtonRow)
public:
    bool vertical = false;
    Vec2 button{96, 100};
    float gap = 10;

    void OnEnable() override { Arrange(); }
    void Update() override { Arrange(); }
    void Arrange() {
        std::vector<UIRect*> shown;
        for (int i = 0; i < transform().childCount(); ++i) {
            GameObject* o = transform().GetChild(i)->gameObject();
            auto* slot = o->GetComponent<MenuButtonSlot>();
            if (!slot) continue;
            const bool on = !slot->available || slot->available();
            o->SetActive(on);
            if (on)
                if (auto* r = o->GetComponent<UIRect>()) shown.push_back(r);
        }
        const float step = (vertical ? button.y : button.x) + gap;
        const float total = static_cast<float>(shown.size()) * step - gap;
        for (size_t i = 0; i < shown.size(); ++i) {
            const float at = static_cast<float>(i) * step;
            if (vertical)
                shown[i]->SetPoint({0.5f, 1}, button, {0, -at}, {0.5f, 1});
            else
                shown[i]->SetPoint({0.5f, 0.5f}, button, {-total * 0.5f + button.x * 0.5f + at, 0});
        }
    }
};

GameObject* RowOf(PageMainGame& page, MenuRow row) {
    GameObject* menu = page.containUIMenu.Get();
    if (!menu) return nullptr;
    Transform* t = menu->transform().FindDeep(row == MenuRow::Bottom ? "MenuButtonsBottom" : "MenuButtonsSide");
    return t ? t->gameObject() : nullptr;
}

// A page or dialog counts as there once the page or the record holds it.
std::function<bool()> Present(ObjectHandle PageMainGame::*field) {
    return [field] {
        PageMainGame* p = PageMainGame::Main();
        return p && (p->*field).Get() != nullptr;
    };
}

template <class Op>
std::function<void()> PageOp(const PageMainGame& page, Op op) {
    const ObjectHandle self = page.gameObject();
    return [self, op] {
        if (GameObject* o = self.Get())
            if (auto* p = o->GetComponent<PageMainGame>()) (p->*op)();
    };
}

// A counter on the menu's top bar: icon, number, and the holder where its
// "+N" rises.
Label* TopCounter(Ui& ui, GameObject* bar, const char* name, float x, void (Ui::*icon)(GameObject*),
                  ObjectHandle* effectHolder) {
    GameObject* icon_ = nullptr;
    Label* count = ui.Counter(name, bar, {0, 1}, {x, 0}, {0, 1}, icon_);
    (ui.*icon)(icon_);
    if (effectHolder) {
        GameObject* panel = count->gameObject()->transform().parent()->gameObject();
        *effectHolder = ui.Element("EffectAddPoint", panel, {1, 0}, {10, 10}, {-24, -8});
    }
    return count;
}

void BuildTitle(Ui& ui, GameObject* menu) {
    GameObject* title = ui.Element("Title", menu, {0.5f, 1}, {440, 140}, {0, -76}, {0.5f, 1});
    GameObject* word = ui.Element("TitleTop", title, {0.5f, 1}, {440, 80}, {0, 0}, {0.5f, 1});
    ui.Text(word, "TARVELO", 74, ink::kText, FontRole::A, TextAnchor::MiddleCenter, 4);
    UIGradient* g = word->AddComponent<UIGradient>();
    g->startColor = {1, 1, 1, 1};
    g->endColor = ink::kScoreBottom;
    // "DASH" on a tilted gold ribbon, the logo's second line.
    GameObject* ribbon = ui.Element("TitleRibbon", title, {0.5f, 1}, {220, 56}, {0, -80}, {0.5f, 1});
    ribbon->transform().SetLocalEulerAngles({0, 0, -4});
    ui.Panel(ribbon, ink::kGoldRim, 16);
    GameObject* face = ui.Element("Face", ribbon, {0.5f, 0.5f}, {212, 50}, {0, 2});
    ui.Panel(face, ink::kGold, 13, false);
    ui.Text(ui.Element("TitleBottom", face, {0.5f, 0.5f}, {200, 48}), "DASH", 44, ink::kOutline, FontRole::A,
            TextAnchor::MiddleCenter, 0);
    // Now and then the ribbon gives a little hop, so the menu never stands dead still.
    ribbon->AddComponent<Animator>()->runtimeAnimatorController = ScaleMotion(
        "TitleRibbon", {{"Rest", 1, true, {{0, 1}, {1, 1}}},
                        {"TriPlay", 0.45f, false, {{0, 1}, {0.12f, 1.06f}, {0.26f, 0.98f}, {0.45f, 1}}, true}});
    auto* hop = ribbon->AddComponent<CallAniRandom>();
    hop->timeRandom = {2, 6};
}

}  // namespace

void HeroIcon(Ui& ui, GameObject* icon) {
    ui.Disc("Head", icon, {0, 10}, 18, ink::kText);
    ui.Panel(ui.Element("Body", icon, {0.5f, 0.5f}, {30, 20}, {0, -11}), ink::kText, 10, false);
}

void ShopIcon(Ui& ui, GameObject* icon) {
    ui.Bar("HandleLeft", icon, {-7, 10}, {5, 16}, ink::kText, 12);
    ui.Bar("HandleRight", icon, {7, 10}, {5, 16}, ink::kText, -12);
    ui.Panel(ui.Element("Bag", icon, {0.5f, 0.5f}, {34, 26}, {0, -6}), ink::kGold, 6, false);
    ui.Disc("Coin", icon, {0, -6}, 10, ink::kGoldRim);
}

void TrophyIcon(Ui& ui, GameObject* icon) {
    ui.Disc("HandleLeft", icon, {-13, 9}, 14, ink::kGoldRim);
    ui.Disc("HandleRight", icon, {13, 9}, 14, ink::kGoldRim);
    ui.Panel(ui.Element("Cup", icon, {0.5f, 0.5f}, {28, 24}, {0, 8}), ink::kGold, 11, false);
    ui.Bar("Stem", icon, {0, -9}, {7, 12}, ink::kGold);
    ui.Panel(ui.Element("Base", icon, {0.5f, 0.5f}, {26, 7}, {0, -17}), ink::kGoldRim, 3, false);
}

void OnlineIcon(Ui& ui, GameObject* icon) {
    for (float x : {-9.0f, 9.0f}) {
        ui.Disc("Head", icon, {x, 9}, 14, x < 0 ? ink::kKey : ink::kBoard);
        ui.Panel(ui.Element("Body", icon, {0.5f, 0.5f}, {20, 16}, {x, -9}), x < 0 ? ink::kKey : ink::kBoard, 8, false);
    }
}

void MissionIcon(Ui& ui, GameObject* icon) {
    ui.Panel(ui.Element("Sheet", icon, {0.5f, 0.5f}, {32, 38}), ink::kText, 5, false);
    for (float y : {8.0f, -1.0f, -10.0f}) ui.Bar("Line", icon, {4, y}, {16, 4}, ink::kButtonRim);
    for (float y : {8.0f, -1.0f, -10.0f}) ui.Disc("Tick", icon, {-9, y}, 6, ink::kBuy);
}

void ChallengeIcon(Ui& ui, GameObject* icon) {
    ui.Bar("Pole", icon, {-12, 0}, {4, 40}, ink::kText);
    ui.Panel(ui.Element("Flag", icon, {0.5f, 0.5f}, {24, 18}, {2, 9}), ink::kBoard, 4, false);
}

void GiftIcon(Ui& ui, GameObject* icon) {
    ui.Panel(ui.Element("Box", icon, {0.5f, 0.5f}, {32, 24}, {0, -7}), ink::kBoard, 4, false);
    ui.Panel(ui.Element("Lid", icon, {0.5f, 0.5f}, {38, 10}, {0, 8}), ink::kBoard, 3, false);
    ui.Bar("Ribbon", icon, {0, -3}, {6, 34}, ink::kGold);
    ui.Disc("BowLeft", icon, {-6, 16}, 11, ink::kGold);
    ui.Disc("BowRight", icon, {6, 16}, 11, ink::kGold);
}

void WheelIcon(Ui& ui, GameObject* icon) {
    ui.Disc("Rim", icon, {0, 0}, 40, ink::kGoldRim);
    ui.Disc("Face", icon, {0, 0}, 34, ink::kKey);
    for (float a : {0.0f, 60.0f, 120.0f}) ui.Bar("Spoke", icon, {0, 0}, {32, 5}, ink::kText, a);
    ui.Disc("Hub", icon, {0, 0}, 10, ink::kGold);
}

Button* AddMenuButton(Ui& ui, PageMainGame& page, MenuRow row, MenuButtonInfo info, LabelRef* caption) {
    GameObject* parent = RowOf(page, row);
    if (!parent) return nullptr;
    const Vec2 size = row == MenuRow::Bottom ? kBottomButton : kSideButton;
    GameObject* o = ui.Element(info.name, parent, {0.5f, 0.5f}, size);
    // A darker rim under a raised face: the button stands off the screen.
    ui.Panel(o, ink::kButtonRim, 20);
    GameObject* face = ui.Element("Face", o, {0.5f, 1}, {size.x, size.y - 5}, {0, 0}, {0.5f, 1});
    ui.Panel(face, info.color, 20, false);
    const bool captioned = info.captionKey != nullptr;
    GameObject* icon = ui.Element("Icon", face, {0.5f, captioned ? 0.62f : 0.5f}, {44, 44});
    if (info.icon) info.icon(ui, icon);
    if (captioned) {
        Label* l =
            ui.Lang(ui.Element("Caption", face, {0.5f, 0}, {size.x - 8, 26}, {0, 5}, {0.5f, 0}), info.captionKey, 19);
        if (caption) *caption = l;
    }
    o->AddComponent<MenuButtonSlot>()->available = std::move(info.available);
    o->AddComponent<ButtonPress>();
    Button* b = ui.Clickable(o, std::move(info.onClick), ButtonTransition::None);
    if (auto* r = parent->GetComponent<MenuButtonRow>()) r->Arrange();
    return b;
}

void BuildMenu(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* menu = ui.Stretch("ContainUIMenu", canvas);
    page.containUIMenu = menu;
    // Tap to play: the whole screen, under every menu control. The surface
    // takes drags, the button inside it clicks: a drag takes the touch from
    // the button, so a swipe never plays.
    GameObject* surface = ui.Stretch("PlaySurface", menu);
    surface->AddComponent<TapOnlySurface>();
    GameObject* tapArea = ui.Stretch("PlayButton", surface);
    ui.Panel(tapArea, ink::kClear, 0, false);
    const ObjectHandle camera = page.gameObject();
    ui.Clickable(
        tapArea,
        [camera] {
            if (GameObject* o = camera.Get())
                if (auto* p = o->GetComponent<PageMainGame>()) p->ClickPlayGame(true);
        },
        ButtonTransition::None);

    // The top bar: coins, keys and hoverboards; the settings button takes
    // the right corner.
    GameObject* bar = ui.Element("TopBar", menu, {0.5f, 1}, {456, 46}, {0, -14}, {0.5f, 1});
    Label* coins = TopCounter(ui, bar, "CoinCounter", 0, &Ui::CoinIcon, nullptr);
    coins->gameObject()->AddComponent<TotalCoinLabel>();
    page.textTotalKeys = TopCounter(ui, bar, "KeyCounter", 130, &Ui::KeyIcon, &page.parentKey);
    page.textTotalSkis = TopCounter(ui, bar, "SkisCounter", 260, &Ui::BoardIcon, &page.parentSkis);
    page.textKey = page.textTotalKeys;
    page.textSkis = page.textTotalSkis;
    page.oldValueKeys = 0;
    page.oldValueSkis = 0;

    BuildTitle(ui, menu);

    // Under the top bar: the notice that progress cannot be saved.
    // A holder without size of its own: the message hangs from it over the
    // title while there is something to say.
    GameObject* noticeHolder = ui.Element("SaveProblemNotice", menu, {0.5f, 1}, {1, 1}, {0, -68}, {0.5f, 1});
    auto* notice = noticeHolder->AddComponent<SaveProblemNotice>();
    GameObject* noticePanel = ui.Element("SaveProblemMessage", noticeHolder, {0.5f, 0.5f}, {456, 64}, {0, -32});
    ui.Panel(noticePanel, ink::kCancel, 14);
    GameObject* readOnly = ui.Element("ReadOnly", noticePanel, {0.5f, 0.5f}, {436, 56});
    ui.Lang(readOnly, "otherSaveReadOnly", 20, true);
    GameObject* full = ui.Element("Full", noticePanel, {0.5f, 0.5f}, {436, 56});
    ui.Lang(full, "otherSaveFull", 20, true);
    notice->readOnlyText = readOnly->handle();
    notice->fullText = full->handle();
    noticePanel->SetActive(false);
    const ObjectHandle noticeObject = noticeHolder->handle();
    ui.Clickable(noticePanel, [noticeObject] {
        if (GameObject* o = noticeObject.Get())
            if (auto* n = o->GetComponent<SaveProblemNotice>()) n->Dismiss();
    });

    GameObject* tap = ui.Element("TapToPlay", menu, {0.5f, 0}, {400, 60}, {0, 138}, {0.5f, 0});
    page.textTapToPlay = ui.Lang(tap, "menuTapToPlay", 40, false, ink::kTitle);
    tap->AddComponent<PulseScale>();

    GameObject* bottom = ui.Element("MenuButtonsBottom", menu, {0.5f, 0}, {456, kBottomButton.y}, {0, 20}, {0.5f, 0});
    auto* bottomRow = bottom->AddComponent<MenuButtonRow>();
    bottomRow->button = kBottomButton;
    bottomRow->gap = kRowGap;
    GameObject* side = ui.Element("MenuButtonsSide", menu, {0, 0.5f}, {kSideButton.x, 4 * (kSideButton.y + kRowGap)},
                                  {12, 0}, {0, 0.5f});
    auto* sideRow = side->AddComponent<MenuButtonRow>();
    sideRow->vertical = true;
    sideRow->button = kSideButton;
    sideRow->gap = kRowGap;

    // The game's buttons, each waiting for its page or dialog.
    AddMenuButton(ui, page, MenuRow::Bottom,
                  {"ButtonHero", "menuHero", HeroIcon, PageOp(page, &PageMainGame::ButtonHeroClick),
                   Present(&PageMainGame::containHeroConstruct), ink::kButton},
                  &page.textButHero);
    AddMenuButton(ui, page, MenuRow::Bottom,
                  {"ButtonShop", "menuShop", ShopIcon, PageOp(page, &PageMainGame::ButtonShopClick),
                   Present(&PageMainGame::containShopItem), ink::kButton},
                  &page.textButShop);
    AddMenuButton(ui, page, MenuRow::Bottom,
                  {"ButtonRanking", "menuTopRun", TrophyIcon, PageOp(page, &PageMainGame::ButtonRankingClick),
                   Present(&PageMainGame::containAchievement), ink::kButton},
                  &page.textButTopRun);
    AddMenuButton(ui, page, MenuRow::Bottom,
                  {"ButtonOnline", "menuOnline", OnlineIcon, PageOp(page, &PageMainGame::ButtonOnlineClick),
                   Present(&PageMainGame::findOpponentsBox), ink::kButton},
                  &page.textButOnline);
    AddMenuButton(ui, page, MenuRow::Side,
                  {"ButtonMissions", "menuMissions", MissionIcon, PageOp(page, &PageMainGame::ButtonMissionsClick),
                   Present(&PageMainGame::missionsBox), ink::kButton},
                  &page.textButMission);
    AddMenuButton(ui, page, MenuRow::Side,
                  {"ButtonChallenge", "menuChallenge", ChallengeIcon, PageOp(page, &PageMainGame::ButtonChallengeClick),
                   Present(&PageMainGame::challengeBox), ink::kButton},
                  &page.textButChallenge);
    AddMenuButton(ui, page, MenuRow::Side,
                  {"ButtonDailyGift", nullptr, GiftIcon, PageOp(page, &PageMainGame::ButtonDailyGiftClick),
                   Present(&PageMainGame::PanelDailyGift), ink::kButton});
    AddMenuButton(ui, page, MenuRow::Side,
                  {"ButtonSpinGift", nullptr, WheelIcon, PageOp(page, &PageMainGame::ButtonSpinGiftClick),
                   Present(&PageMainGame::PanelSpin), ink::kButton});
}

}  // namespace td
