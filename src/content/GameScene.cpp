// The main scene's layout: pool, camera rig with the page, lights, the
// interface and the dialogs, and the shared record's references to them.
#include "content/GameScene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/CharacterContent.h"
#include "content/Sounds.h"
#include "content/Tuning.h"
#include "content/WorldContent.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchSurface.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRect.h"
#include "runner/CameraController.h"
#include "runner/EnemyController.h"
#include "runner/HeroController.h"
#include "ui/AllLanguages.h"
#include "ui/ButtonItemBuy.h"
#include "ui/DeactiveMessageBox.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/RunLifecycle.h"
#include "ui/RunSupport.h"
#include "world/CreatePoolTerrains.h"
#include "world/HighItemsController.h"
#include "world/TerrainController.h"

namespace td {

namespace {

// ---------------------------------------------------------------- look

namespace ink {
constexpr Color kPanel{0.176f, 0.118f, 0.227f, 0.82f};
constexpr Color kCard{0.204f, 0.141f, 0.259f, 0.95f};
constexpr Color kText = Color::Hex(0xfffbf0);
constexpr Color kOutline = Color::Hex(0x2a1408);
constexpr Color kGold = Color::Hex(0xffc21a);
constexpr Color kGoldRim = Color::Hex(0xd98e04);
constexpr Color kKey = Color::Hex(0x5ec8f2);
constexpr Color kBoard = Color::Hex(0xf95738);
constexpr Color kTitle = Color::Hex(0xffd166);
constexpr Color kScoreBottom = Color::Hex(0xffcf70);
constexpr Color kBuy = Color::Hex(0x3fb950);
constexpr Color kCancel = Color::Hex(0xc0504d);
constexpr Color kDim{0.05f, 0.03f, 0.08f, 0.5f};
constexpr Color kClear{0, 0, 0, 0};
}  // namespace ink

// The scenery set on the track decides the sky, the fog, the sun and the
// bend; this follows the track's set as it changes.
class SceneryLookFollow : public Component {
    TD_COMPONENT(SceneryLookFollow)
public:
    std::vector<SceneryLook> looks;
    ComponentRef<Light> sun;
    ComponentRef<CurvedWorld> bend;
    int shown = -1;

    void VisitReferences(ReferenceVisitor& v) override {
        v(sun.object);
        v(bend.object);
    }
    void LateUpdate() override {
        const TerrainController* track = TerrainController::Main();
        const int index = track ? track->indexScenesNow : Modules::indexTypeTerrain;
        if (index == shown || index < 0 || index >= static_cast<int>(looks.size())) return;
        shown = index;
        ApplySceneryLook(looks[static_cast<size_t>(index)], sun.Get(), bend.Get());
    }
};

// Takes the drags of the menu's play surface, so that a swipe across the
// menu is a swipe and only a tap plays.
class TapOnlySurface : public Component, public IDragHandler {
    TD_COMPONENT(TapOnlySurface)
public:
    void OnDrag(PointerEventData&) override {}
};

// ---------------------------------------------------------------- interface pieces

struct Ui {
    World& w;

    GameObject* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos = {},
                        Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* o = w.CreateObject(name, &parent->transform());
        o->AddComponent<UIRect>()->SetPoint(anchor, size, pos, pivot);
        return o;
    }
    GameObject* Stretch(const char* name, GameObject* parent) {
        GameObject* o = w.CreateObject(name, &parent->transform());
        o->AddComponent<UIRect>()->SetStretch();
        return o;
    }
    Image* Panel(GameObject* o, Color c, float radius, bool shadow = true) {
        Image* img = o->AddComponent<Image>();
        img->color = c;
        img->cornerRadius = radius;
        img->shadow = shadow;
        img->shadowSoftness = 9;
        img->raycastTarget = false;
        return img;
    }
    void Disc(const char* name, GameObject* parent, Vec2 pos, float d, Color c) {
        Panel(Element(name, parent, {0.5f, 0.5f}, {d, d}, pos), c, d * 0.5f, false);
    }
    Label* Text(GameObject* o, std::string text, float size, Color c = ink::kText, FontRole role = FontRole::A,
                TextAnchor align = TextAnchor::MiddleCenter, float outline = 2) {
        Label* l = o->AddComponent<Label>();
        l->text = std::move(text);
        l->fontSize = size;
        l->color = c;
        l->font = FontLibrary::ForLanguage("en", role);
        l->alignment = align;
        l->wrap = false;
        l->bestFit = true;
        l->minFontSize = size * 0.5f;
        if (outline > 0) {
            l->outline = true;
            l->outlineColor = ink::kOutline;
            l->outlineWidth = outline;
        }
        return l;
    }
    // A translated label, in the language's first (or second) font.
    Label* Lang(GameObject* o, std::string_view key, float size, bool second = false, Color c = ink::kText) {
        Label* l = Text(o, "", size, c, second ? FontRole::B : FontRole::A);
        run::SetLanguageText(LabelRef(l), key, second);
        return l;
    }
    // A clickable surface or card; the handler runs on a click.
    Button* Clickable(GameObject* o, std::function<void()> onClick, ButtonTransition look = ButtonTransition::Scale) {
        if (auto* img = o->GetComponent<Image>()) img->raycastTarget = true;
        Button* b = o->AddComponent<Button>();
        b->transition = look;
        b->onClick.AddListener(std::move(onClick));
        return b;
    }
    // A rounded button with a caption from the language tables.
    Button* TextButton(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color c, std::string_view key,
                       std::function<void()> onClick) {
        GameObject* o = Element(name, parent, {0.5f, 0.5f}, size, pos);
        Panel(o, c, 18);
        Lang(Element("Caption", o, {0.5f, 0.5f}, {size.x - 16, size.y - 8}), key, 26);
        return Clickable(o, std::move(onClick));
    }
    // Counter panel: an icon on the left, a number after it. Returns the number.
    Label* Counter(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 pivot, GameObject*& icon) {
        GameObject* panel = Element(name, parent, anchor, {122, 46}, pos, pivot);
        Panel(panel, ink::kPanel, 14);
        icon = Element("Icon", panel, {0, 0.5f}, {30, 30}, {25, 0});
        return Text(Element("Count", panel, {0, 0.5f}, {72, 40}, {46, 0}, {0, 0.5f}), "0", 28, ink::kText, FontRole::A,
                    TextAnchor::MiddleLeft);
    }
    void CoinIcon(GameObject* icon) {
        Disc("Rim", icon, {0, 0}, 30, ink::kGoldRim);
        Disc("Face", icon, {0, 0}, 24, ink::kGold);
    }
    void KeyIcon(GameObject* icon) {
        Disc("Ring", icon, {-7, 0}, 17, ink::kKey);
        Disc("Hole", icon, {-7, 0}, 7, ink::kPanel);
        Panel(Element("Shaft", icon, {0.5f, 0.5f}, {17, 5}, {7, 0}), ink::kKey, 2, false);
        Panel(Element("Tooth", icon, {0.5f, 0.5f}, {4, 7}, {10, -4}), ink::kKey, 1.5f, false);
    }
    void BoardIcon(GameObject* icon) {
        Panel(Element("Deck", icon, {0.5f, 0.5f}, {30, 12}), ink::kBoard, 6, false);
        Panel(Element("Stripe", icon, {0.5f, 0.5f}, {20, 3}), ink::kText, 1.5f, false);
    }
};

// ---------------------------------------------------------------- dialog motion

// Dialogs rest fully shown; "TriOpen" pops the card in (with the dialog
// sound), "TriClose" shrinks it away and hides the dialog at the end.
AnimatorControllerRef DialogController() {
    static AnimatorControllerRef shared = [] {
        auto clip = [](const char* name, float length, const char* wrap, std::vector<std::pair<float, float>> keys,
                       const char* event, float eventTime) {
            auto c = std::make_shared<AnimationClip>();
            c->name = name;
            c->length = length;
            ParseWrapMode(wrap, c->wrapMode);
            for (AnimatedProperty p : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY}) {
                AnimationTrack t;
                t.path = "Card";
                t.property = p;
                t.curve.interpolation = Interpolation::Hermite;
                for (auto [time, v] : keys) t.curve.AddKey(time, v);
                t.curve.SmoothTangents();
                c->tracks.push_back(std::move(t));
            }
            if (event) c->events.push_back(AnimationEvent{eventTime, event, "", 0, 0});
            c->Finish();
            return AnimationClipRef(c);
        };
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->name = "Dialog";
        ctrl->AddParameter("TriOpen", AnimatorParameterType::Trigger);
        ctrl->AddParameter("TriClose", AnimatorParameterType::Trigger);
        ctrl->AddState("Shown", clip("DialogShown", 1, "loop", {{0, 1}, {1, 1}}, nullptr, 0));
        ctrl->AddState("Open",
                       clip("DialogOpen", 0.22f, "once", {{0, 0.6f}, {0.15f, 1.06f}, {0.22f, 1}}, "PlayAudioShow", 0));
        ctrl->AddState("Close", clip("DialogClose", 0.16f, "once", {{0, 1}, {0.16f, 0.5f}}, "DeactiveBox", 0.16f));
        ctrl->defaultState = "Shown";
        AnimatorTransition& open = ctrl->AddTransition("", "Open");
        open.conditions.push_back({"TriOpen", ConditionMode::If});
        AnimatorTransition& close = ctrl->AddTransition("", "Close");
        close.conditions.push_back({"TriClose", ConditionMode::If});
        AnimatorTransition& rest = ctrl->AddTransition("Open", "Shown");
        rest.hasExitTime = true;
        rest.exitTime = 1;
        ctrl->Finish();
        return AnimatorControllerRef(ctrl);
    }();
    return shared;
}

// A dialog: a full-screen dimmer (which takes touches outside the card),
// the card in the middle, the motion and its events. Starts hidden.
GameObject* Dialog(Ui& ui, const char* name, GameObject* canvas, Vec2 cardSize, GameObject*& card) {
    GameObject* d = ui.Stretch(name, canvas);
    ui.Panel(d, ink::kDim, 0, false)->raycastTarget = true;  // touches never reach the game under it
    card = ui.Element("Card", d, {0.5f, 0.5f}, cardSize, {0, 40});
    ui.Panel(card, ink::kCard, 26)->raycastTarget = true;
    d->AddComponent<Animator>()->runtimeAnimatorController = DialogController();
    d->AddComponent<DeactiveMessageBox>();
    d->SetActive(false);
    return d;
}

void BuildSaveMe(Ui& ui, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "MesSaveMeBox", canvas, {360, 330}, card);
    auto* dialog = box->AddComponent<MessageSaveMe>();
    const ObjectHandle self = box;
    auto on = [self](void (MessageSaveMe::*op)()) {
        return [self, op] {
            if (GameObject* o = self.Get())
                if (auto* m = o->GetComponent<MessageSaveMe>()) (m->*op)();
        };
    };
    // A touch on the dimmer, outside the card, declines; the card itself
    // takes its touches so that they are not outside.
    ui.Clickable(box, on(&MessageSaveMe::PanelOutsideClick), ButtonTransition::None);
    card->AddComponent<Button>()->transition = ButtonTransition::None;

    dialog->textSaveMe = ui.Lang(ui.Element("TextSaveMe", card, {0.5f, 1}, {330, 50}, {0, -16}, {0.5f, 1}),
                                 "playSaveMe", 36, false, ink::kTitle);
    // The radial count-down around the key price.
    GameObject* ring = ui.Element("Cooldown", card, {0.5f, 0.5f}, {150, 150}, {0, 10});
    ui.Panel(ring, ink::kPanel, 75, false);
    GameObject* fill = ui.Element("IconCooldown", ring, {0.5f, 0.5f}, {150, 150});
    Image* cooldown = ui.Panel(fill, ink::kKey, 75, false);
    cooldown->type = ImageType::Filled;
    cooldown->fillMethod = FillMethod::Radial360;
    cooldown->fillOrigin = kRadialTop;
    cooldown->fillClockwise = false;
    dialog->iconCooldown = cooldown;
    ui.Panel(ui.Element("Inner", ring, {0.5f, 0.5f}, {120, 120}), ink::kCard, 60, false);
    GameObject* keyIcon = ui.Element("KeyIcon", ring, {0.5f, 0.5f}, {30, 30}, {-24, 0});
    ui.KeyIcon(keyIcon);
    dialog->textKey = ui.Text(ui.Element("TextKey", ring, {0.5f, 0.5f}, {60, 50}, {20, 0}), "1", 40);

    // The buy button, and the keys owned under it.
    GameObject* buy = ui.Element("ButtonSaveMe", card, {0.5f, 0}, {220, 60}, {0, 54}, {0.5f, 0});
    ui.Panel(buy, ink::kBuy, 20);
    ui.Lang(ui.Element("Caption", buy, {0.5f, 0.5f}, {200, 50}), "menuApply", 28);
    ui.Clickable(buy, on(&MessageSaveMe::ButtonSaveMeClick));
    GameObject* owned = ui.Element("Owned", card, {0.5f, 0}, {200, 30}, {0, 16}, {0.5f, 0});
    GameObject* ownedIcon = ui.Element("KeyIcon", owned, {0.5f, 0.5f}, {30, 30}, {-30, 0});
    ui.KeyIcon(ownedIcon);
    dialog->totalTextKey = ui.Text(ui.Element("TotalTextKey", owned, {0.5f, 0.5f}, {60, 30}, {16, 0}), "0", 24,
                                   ink::kText, FontRole::A, TextAnchor::MiddleLeft);
    Modules::mesSaveMeBox = box;
}

void BuildBuyKeys(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "MesNotEnoughKey", canvas, {360, 260}, card);
    box->AddComponent<MessageBuyKeys>();
    const ObjectHandle self = box;
    auto on = [self](void (MessageBuyKeys::*op)()) {
        return [self, op] {
            if (GameObject* o = self.Get())
                if (auto* m = o->GetComponent<MessageBuyKeys>()) (m->*op)();
        };
    };
    page.textNeedKeys =
        ui.Text(ui.Element("TextNeedKeys", card, {0.5f, 1}, {330, 50}, {0, -20}, {0.5f, 1}), "", 30, ink::kTitle);
    GameObject* owned = ui.Element("Owned", card, {0.5f, 0.5f}, {200, 40}, {0, 20});
    ui.KeyIcon(ui.Element("KeyIcon", owned, {0.5f, 0.5f}, {30, 30}, {-30, 0}));
    page.textTotalKeySave = ui.Text(ui.Element("TextTotalKeySave", owned, {0.5f, 0.5f}, {60, 40}, {16, 0}), "0", 30,
                                    ink::kText, FontRole::A, TextAnchor::MiddleLeft);
    ui.TextButton("ButtonApply", card, {-84, -80}, {150, 56}, ink::kBuy, "menuApply", on(&MessageBuyKeys::ButtonApply));
    ui.TextButton("ButtonCancel", card, {84, -80}, {150, 56}, ink::kCancel, "menuCancel",
                  on(&MessageBuyKeys::ButtonCancel));
    Modules::mesNotEnoughKey = box;
}

void BuildBonusFirst(Ui& ui, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "BonusFirstBox", canvas, {380, 330}, card);
    box->AddComponent<MessageBonusFirst>();
    const ObjectHandle self = box;
    ui.Lang(ui.Element("TextTitleBonusFirst", card, {0.5f, 1}, {350, 50}, {0, -18}, {0.5f, 1}), "playBonusTitle", 36,
            false, ink::kTitle);
    Label* content = ui.Lang(ui.Element("TextContentBonusFirst", card, {0.5f, 0.5f}, {330, 130}, {0, 20}),
                             "playBonusContent", 24, true);
    content->wrap = true;
    GameObject* coins = ui.Element("Coins", card, {0.5f, 0.5f}, {40, 40}, {0, -60});
    ui.CoinIcon(coins);
    ui.TextButton("ButtonBonusFirst", card, {0, -120}, {220, 58}, ink::kBuy, "playBonusButton", [self] {
        if (GameObject* o = self.Get())
            if (auto* m = o->GetComponent<MessageBonusFirst>()) m->ButtonCloseBox();
    });
    Modules::bonusFirstBox = box;
}

// ---------------------------------------------------------------- menu and HUD

void BuildMenu(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* menu = ui.Stretch("ContainUIMenu", canvas);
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

    GameObject* title = ui.Element("Title", menu, {0.5f, 1}, {440, 90}, {0, -140}, {0.5f, 1});
    ui.Text(title, "TARVELO DASH", 60, ink::kText, FontRole::A, TextAnchor::MiddleCenter, 3);
    UIGradient* g = title->AddComponent<UIGradient>();
    g->startColor = {1, 1, 1, 1};
    g->endColor = ink::kScoreBottom;

    GameObject* tap = ui.Element("TapToPlay", menu, {0.5f, 0}, {400, 60}, {0, 190}, {0.5f, 0});
    ui.Lang(tap, "menuTapToPlay", 38, false, ink::kTitle);

    GameObject* icon = nullptr;
    page.textTotalSkis = ui.Counter("SkisCounter", menu, {0, 1}, {12, -14}, {0, 1}, icon);
    ui.BoardIcon(icon);
    page.textTotalKeys = ui.Counter("KeyCounter", menu, {0, 1}, {12, -68}, {0, 1}, icon);
    ui.KeyIcon(icon);
    page.containUIMenu = menu;
}

// The stock buttons (head start, score booster) on the right, and the timed
// panels of the power-ups in use in two columns above the thumb's swipe area.
// Both are cloned from hidden templates as the run needs them.
void BuildItemPieces(Ui& ui, GameObject* play) {
    GameObject* buttons = ui.Element("ContainButtonBuy", play, {1, 0.3f}, {96, 96}, {-64, 0});
    Modules::containButtonBuy = buttons;
    GameObject* button = ui.Element("ItemButton", play, {1, 0.3f}, {96, 96}, {-64, 0});
    ui.Panel(button, ink::kPanel, 24);
    button->AddComponent<Button>();
    button->AddComponent<ButtonItemBuy>();
    ui.Panel(ui.Element("Icon", button, {0.5f, 0.5f}, {60, 60}), ink::kGold, 30, false);
    ui.Text(ui.Element("Number", button, {1, 0}, {44, 30}, {-4, 4}, {1, 0}), "0", 24);
    GameObject* lock = ui.Element("IconLock", button, {0.5f, 0.5f}, {96, 96});
    ui.Panel(lock, {0, 0, 0, 0.55f}, 24, false);
    lock->SetActive(false);
    button->SetActive(false);  // a template: never drawn, never touched
    button->MarkPrefab(true);
    ButtonItemBuy::panelShowBuyItems = button;

    // The panels' columns sit 740 units apart: the holder is scaled to the
    // canvas so both fit side by side.
    GameObject* panels = ui.Element("ContainMesItems", play, {0.5f, 0}, {10, 10}, {0, 160});
    panels->transform().SetLocalScale({0.45f, 0.45f, 1});
    Modules::containMesItems = panels;
    for (bool right : {false, true}) {
        GameObject* panel = ui.Element(right ? "PanelUseItemRight" : "PanelUseItemLeft", play, {0.5f, 0}, {240, 54});
        ui.Panel(panel, ink::kPanel, 14);
        ui.Panel(ui.Element("Icon", panel, {0, 0.5f}, {44, 44}, {8, 0}, {0, 0.5f}), ink::kGold, 22, false);
        GameObject* track = ui.Element("Track", panel, {0, 0.5f}, {168, 16}, {60, 0}, {0, 0.5f});
        ui.Panel(track, {0, 0, 0, 0.4f}, 8, false);
        Image* bar = ui.Panel(ui.Element("RunTime", panel, {0, 0.5f}, {168, 16}, {60, 0}, {0, 0.5f}), ink::kKey, 8,
                              false);
        bar->type = ImageType::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = 1;
        ui.Text(ui.Element("Number", panel, {1, 1}, {40, 26}, {-4, -2}, {1, 1}), "", 20);
        panel->SetActive(false);
        panel->MarkPrefab(true);
        (right ? Modules::panelShowEatItemsRight : Modules::panelShowEatItemsLeft) = panel;
    }
}

void BuildHud(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* play = ui.Stretch("ContainUIPlay", canvas);
    // The swipe and double-tap surface, under everything else of the HUD.
    GameObject* surface = ui.Stretch("TouchSurface", play);
    ui.Panel(surface, ink::kClear, 0, false)->raycastTarget = true;
    page.touchSurface = surface->AddComponent<TouchSurface>();

    GameObject* icon = nullptr;
    Modules::textCoinPlay = ui.Counter("CoinCounter", play, {0, 1}, {12, -14}, {0, 1}, icon);
    ui.CoinIcon(icon);

    GameObject* scorePanel = ui.Element("ScorePanel", play, {1, 1}, {180, 56}, {-12, -14}, {1, 1});
    ui.Panel(scorePanel, ink::kPanel, 16);
    GameObject* scoreObj = ui.Element("TextScorePlay", scorePanel, {0.5f, 0.5f}, {168, 48});
    Modules::textScorePlay = ui.Text(scoreObj, FormatScoreLabel(0), 36);
    UIGradient* g = scoreObj->AddComponent<UIGradient>();
    g->startColor = {1, 1, 1, 1};
    g->endColor = ink::kScoreBottom;
    GameObject* multiplier = ui.Element("XPointPanel", play, {1, 1}, {64, 40}, {-12, -76}, {1, 1});
    ui.Panel(multiplier, ink::kPanel, 12);
    Modules::textXPointPlay =
        ui.Text(ui.Element("TextXPointPlay", multiplier, {0.5f, 0.5f}, {56, 36}), "x1", 26, ink::kTitle);

    // The first run's tutorial: what to do next, an arrow for the swipe (it
    // points left unturned; the runner turns it), and the item-button hint.
    GameObject* guide = ui.Element("PanelGameGuide", play, {0.5f, 0.5f}, {360, 150}, {0, 150});
    ui.Panel(guide, ink::kPanel, 22);
    Label* words =
        ui.Text(ui.Element("TextGuide", guide, {0.5f, 1}, {340, 50}, {0, -12}, {0.5f, 1}), "", 30, ink::kTitle);
    words->wrap = true;
    GameObject* arrow = ui.Element("ArrowGuide", guide, {0.5f, 0}, {90, 60}, {0, 42});
    ui.Panel(ui.Element("Shaft", arrow, {0.5f, 0.5f}, {60, 12}, {8, 0}), ink::kText, 5, false);
    for (float turn : {45.0f, -45.0f}) {
        GameObject* head = ui.Element("Head", arrow, {0.5f, 0.5f}, {34, 12}, {-22, turn > 0 ? 10.0f : -10.0f});
        head->transform().SetLocalEulerAngles({0, 0, turn});
        ui.Panel(head, ink::kText, 5, false);
    }
    GameObject* hint = ui.Element("IconItemBuy", guide, {0, 0}, {44, 44}, {-10, -10});
    ui.Panel(hint, ink::kGold, 22, false)->SetEnabled(false);
    guide->SetActive(false);
    Modules::panelGameGuide = guide;

    BuildItemPieces(ui, play);

    play->SetActive(false);
    page.containUIPlay = play;
}

// ---------------------------------------------------------------- sounds

// Every clip field of the record gets the synthesised clip of its name
// (the field without "audio"); the menu and run share one music bed.
// What the loading scene registered already is kept.
void RegisterSounds(World& w) {
    bool sources = false;
    for (const auto& s : Modules::audioSource) sources |= static_cast<bool>(s);
    if (!sources) {
        GameObject* pool = w.CreateObject("AudioSources");
        Modules::audioSource.clear();
        for (int i = 0; i < 8; ++i)
            Modules::audioSource.push_back(w.CreateObject("Effect", &pool->transform())->AddComponent<AudioSource>());
    }

    const auto has = [](std::string_view name) {
        for (std::string_view n : GameSounds::Names())
            if (n == name) return true;
        return false;
    };
    const auto set = [&](AudioClipRef& field, std::string_view name) {
        if (!field && has(name)) field = GameSounds::Get(name);
    };
    set(Modules::audioBackgrond, "MusicRun");
    set(Modules::audioBonusText, "BonusText");
    set(Modules::audioBrokenGlass, "BrokenGlass");
    set(Modules::audioButton, "Button");
    set(Modules::audioCable, "Cable");
    set(Modules::audioCollider, "Collider");
    set(Modules::audioColliderDie, "ColliderDie");
    set(Modules::audioEatBonusBox, "EatBonusBox");
    set(Modules::audioOpenBox, "OpenBox");
    set(Modules::audioParColSkis, "ParColSkis");
    set(Modules::audioParReborn, "ParReborn");
    set(Modules::audioPoStart, "PoStart");
    set(Modules::audioRoadBonus, "RoadBonus");
    set(Modules::audioRocket, "Rocket");
    set(Modules::audioShowMessage, "ShowMessage");
    set(Modules::audioSurprise, "Surprise");
    set(Modules::audioSwipeDown, "SwipeDown");
    set(Modules::audioSwipeMove, "SwipeMove");
    set(Modules::audioSwipeUp, "SwipeUp");
    set(Modules::audioTapPlay, "TapPlay");
    set(Modules::audioTrapoline, "Trapoline");
    set(Modules::audioUpSkis, "UpSkis");
    set(Modules::audioPoNear, "PoNear");
    set(Modules::audioPoFar, "PoFar");
}

// ---------------------------------------------------------------- camera

// The menu camera's animator, with the end of its play move bound to the
// page's StartMainGame (the run's intro starts when the camera has swung
// round behind the runner).
void BindPlayTransition(GameObject* camera, const CharacterContent& characters) {
    characters.SetupMenuCamera(camera);
    auto* animator = camera->GetComponent<Animator>();
    const AnimatorControllerRef& source = characters.data().menuCamera;
    const int index = source ? source->StateIndex("CameraMenuStart") : -1;
    if (!animator || index < 0 || !source->states[static_cast<size_t>(index)].clip) {
        TD_LOG_WARN("scene", "the menu camera has no play move; tap to play cannot start a run");
        return;
    }
    auto copy = std::make_shared<AnimatorController>(*source);
    auto clip = std::make_shared<AnimationClip>(*copy->states[static_cast<size_t>(index)].clip);
    clip->events.push_back(AnimationEvent{clip->length, "StartMainGame", "", 0, 0});
    clip->Finish();
    copy->states[static_cast<size_t>(index)].clip = clip;
    // The menu reset fires "TriReset" while the camera already rests in the
    // menu; a trigger no transition takes stays set, and would throw the
    // next play move straight back. Going back to rest from rest takes it.
    for (AnimatorTransition& t : copy->transitions)
        if (t.from.empty() || t.from == "*" || t.from == "Any State")
            for (const AnimatorCondition& c : t.conditions)
                if (c.parameter == "TriReset") t.canTransitionToSelf = true;
    copy->Finish();
    animator->runtimeAnimatorController = copy;
    const ObjectHandle self = camera;
    animator->onEvent = [self](const AnimationEvent& e) {
        if (e.functionName != "StartMainGame") return;
        if (GameObject* o = self.Get())
            if (auto* page = o->GetComponent<PageMainGame>())
                if (Modules::statusGame == StatusGame::menu) page->StartMainGame();
    };
}

}  // namespace

void BuildGameScene(Engine& engine) {
    World& w = engine.world();
    AllLanguages::EnsureLoaded();
    if (AllLanguages::listFontLangA.empty()) AllLanguages::RegisterFonts();
    RegisterSounds(w);

    // Templates: the runners (unless the loading scene left them), the chaser.
    WorldContent world;
    CharacterContent characters;
    bool runners = false;
    for (ObjectHandle h : Modules::listHeroUse) runners |= static_cast<bool>(h);
    if (!runners) Modules::listHeroUse = characters.BuildRunnerTemplates(w);
    const ObjectHandle chaser = characters.BuildChaserTemplate(w);

    // The segment pool survives from the loading scene; without one it is
    // built now, through its own per-step path, before the menu stands.
    CreatePoolTerrains* pool = nullptr;
    if (GameObject* kept = Modules::poolTerrains.Get()) pool = kept->GetComponent<CreatePoolTerrains>();
    if (!pool) {
        world.BuildTemplates(w);
        GameObject* poolObject = w.CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        world.FillPool(*pool);
        Modules::poolTerrains = poolObject;
    }
    if (!pool->mesStart) pool->CallStart();
    for (int guard = 0; pool->GetPercent() < 1.0f && guard < 100000; ++guard) pool->FixedUpdate();

    // Light, bend and the scenery's sky.
    GameObject* scenery = w.CreateObject("Scenery");
    GameObject* sunObject = w.CreateObject("Sun", &scenery->transform());
    auto* look = scenery->AddComponent<SceneryLookFollow>();
    look->sun = sunObject->AddComponent<Light>();
    look->bend = w.CreateObject("CurvedWorld", &scenery->transform())->AddComponent<CurvedWorld>();
    for (size_t i = 0; i < world.data().sets.size(); ++i) look->looks.push_back(world.Look(static_cast<int>(i)));
    ApplySceneryLook(world.Look(Modules::indexTypeTerrain), look->sun.Get(), look->bend.Get());

    // The page's own container: the characters of the menu and the run.
    GameObject* containMain = w.CreateObject("ContainMainGame");
    Modules::containMainGame = containMain;

    // The camera rig: lifted to the ground height at each menu reset; the
    // camera inside it is moved by its animator in the menu, then follows.
    GameObject* rig = w.CreateObject("ParentCam");
    GameObject* cam = w.CreateObject("MainCamera", &rig->transform());
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = tuning::kCameraFieldOfView;
    camera->farClipPlane = 320;
    camera->clearFlags = CameraClear::Sky;
    auto* track = cam->AddComponent<TerrainController>();
    world.FillTrack(*track);
    track->poolTerrains = pool;
    cam->AddComponent<CameraController>();
    auto* page = cam->AddComponent<PageMainGame>();
    page->parentCam = rig;
    page->enemyLeft = chaser;
    page->pointStartEnemyLeft = {tuning::kChaserStartX, 0, tuning::kChaserStartZ};
    BindPlayTransition(cam, characters);

    // The interface.
    GameObject* canvasObject = w.CreateObject("Interface");
    canvasObject->AddComponent<Canvas>()->screenMatchMode = ScreenMatchMode::Expand;
    Ui ui{w};
    BuildMenu(ui, canvasObject, *page);
    BuildHud(ui, canvasObject, *page);
    BuildSaveMe(ui, canvasObject);
    BuildBuyKeys(ui, canvasObject, *page);
    BuildBonusFirst(ui, canvasObject);

    ConnectRunLifecycle();
    ConnectChaser();
    ConnectCamera();
    ConnectItemPanels();
    ConnectHighItems();
    HeroController::links.languageText = [](const std::string& key) { return run::LanguageText(key); };

    // The first menu stands before the first frame.
    w.FlushStarts();
}

void RegisterGameScene(Engine& engine) {
    engine.RegisterScene(kMainGameScene, [](Engine& e) { BuildGameScene(e); });
}

}  // namespace td
