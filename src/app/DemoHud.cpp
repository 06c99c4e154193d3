// The demo's HUD, built from the interface toolkit as the game's pages will
// be: rounded panels with soft shadows, bold outlined numbers, a touch
// target of well over 48 points for pause, and nothing in the lower middle
// of the screen where the thumb swipes.
#include "app/DemoGame.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/UIRect.h"

namespace td {

namespace {

namespace hud {
constexpr Color kPanel{0.176f, 0.118f, 0.227f, 0.8f};  // deep plum, a little see-through
constexpr Color kInk = Color::Hex(0xfffbf0);
constexpr Color kOutline = Color::Hex(0x2a1408);
constexpr Color kGold = Color::Hex(0xffc21a);
constexpr Color kGoldRim = Color::Hex(0xd98e04);
constexpr Color kGoldShine = Color::Hex(0xffe89a);
constexpr Color kKey = Color::Hex(0x5ec8f2);
constexpr Color kTitle = Color::Hex(0xffd166);
constexpr Color kScoreBottom = Color::Hex(0xffcf70);
constexpr Color kNote = Color::Hex(0xf1e3d3);
}  // namespace hud

struct HudBuilder {
    World& w;

    GameObject* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos = {},
                        Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* o = w.CreateObject(name, &parent->transform());
        o->AddComponent<UIRect>()->SetPoint(anchor, size, pos, pivot);
        return o;
    }
    Image* Panel(GameObject* o, Color c, float radius, bool shadow) {
        Image* img = o->AddComponent<Image>();
        img->color = c;
        img->cornerRadius = radius;
        img->shadow = shadow;
        img->shadowOffset = {0, -4};
        img->shadowSoftness = 9;
        img->raycastTarget = false;
        return img;
    }
    GameObject* Disc(const char* name, GameObject* parent, Vec2 pos, float diameter, Color c) {
        GameObject* o = Element(name, parent, {0.5f, 0.5f}, {diameter, diameter}, pos);
        Panel(o, c, diameter * 0.5f, false);
        return o;
    }
    Label* Text(GameObject* o, const char* text, float size, Color c, FontRole role, TextAnchor align) {
        Label* l = o->AddComponent<Label>();
        l->text = text;
        l->fontSize = size;
        l->color = c;
        l->font = FontLibrary::ForLanguage("en", role);
        l->alignment = align;
        l->wrap = false;
        return l;
    }
    void Outline(Label* l, float width = 2) {
        l->outline = true;
        l->outlineColor = hud::kOutline;
        l->outlineWidth = width;
    }

    // A counter panel: an icon on the left, the number after it.
    Label* Counter(const char* name, GameObject* canvas, float top, GameObject*& icon) {
        GameObject* panel = Element(name, canvas, {0, 1}, {122, 46}, {12, top}, {0, 1});
        Panel(panel, hud::kPanel, 14, true);
        icon = Element("Icon", panel, {0, 0.5f}, {30, 30}, {25, 0});
        GameObject* number = Element("Count", panel, {0, 0.5f}, {72, 40}, {46, 0}, {0, 0.5f});
        Label* l = Text(number, "0", 28, hud::kInk, FontRole::A, TextAnchor::MiddleLeft);
        l->bestFit = true;
        l->minFontSize = 14;
        Outline(l);
        return l;
    }
};

}  // namespace

void BuildDemoHud(World& world, DemoGame& game) {
    HudBuilder b{world};
    GameObject* canvas = world.CreateObject("HUD");
    Canvas* c = canvas->AddComponent<Canvas>();
    c->referenceResolution = {480, 800};
    // The whole reference area stays visible; a wide window gains room at
    // the sides, a tall one at the top and bottom, and nothing stretches.
    c->screenMatchMode = ScreenMatchMode::Expand;

    // Coins: a gold disc with a rim and a glint.
    GameObject* icon = nullptr;
    game.coinLabel = b.Counter("CoinCounter", canvas, -14, icon);
    b.Disc("Rim", icon, {0, 0}, 30, hud::kGoldRim);
    b.Disc("Face", icon, {0, 0}, 24, hud::kGold);
    b.Disc("Glint", icon, {-4, 4}, 9, hud::kGoldShine);

    // Keys: a ring with a hole, a shaft and two teeth.
    game.keyLabel = b.Counter("KeyCounter", canvas, -68, icon);
    b.Disc("Ring", icon, {-7, 0}, 17, hud::kKey);
    b.Disc("Hole", icon, {-7, 0}, 7, hud::kPanel);
    b.Panel(b.Element("Shaft", icon, {0.5f, 0.5f}, {17, 5}, {7, 0}), hud::kKey, 2, false);
    b.Panel(b.Element("Tooth", icon, {0.5f, 0.5f}, {4, 7}, {10, -4}), hud::kKey, 1.5f, false);
    b.Panel(b.Element("Tooth", icon, {0.5f, 0.5f}, {4, 6}, {14.5f, -3.5f}), hud::kKey, 1.5f, false);

    // The score at the top middle, under a small title.
    GameObject* scorePanel = b.Element("ScorePanel", canvas, {0.5f, 1}, {176, 74}, {0, -10}, {0.5f, 1});
    b.Panel(scorePanel, hud::kPanel, 18, true);
    b.Text(b.Element("Title", scorePanel, {0.5f, 1}, {170, 20}, {0, -5}, {0.5f, 1}), "TARVELO DASH", 14, hud::kTitle,
           FontRole::A, TextAnchor::MiddleCenter);
    GameObject* scoreObj = b.Element("Score", scorePanel, {0.5f, 0}, {172, 48}, {0, 3}, {0.5f, 0});
    Label* score = b.Text(scoreObj, "0000000", 36, hud::kInk, FontRole::A, TextAnchor::MiddleCenter);
    score->bestFit = true;
    score->minFontSize = 18;
    b.Outline(score, 2.2f);
    UIGradient* g = scoreObj->AddComponent<UIGradient>();
    g->startColor = {1, 1, 1, 1};
    g->endColor = hud::kScoreBottom;
    game.scoreLabel = score;

    // The "Paused" panel: the scene dimmed, a card in the middle. Below the
    // pause button in the draw order, so the button stays on top to resume.
    GameObject* paused = world.CreateObject("PausedPanel", &canvas->transform());
    paused->AddComponent<UIRect>()->SetStretch();
    b.Panel(paused, Color{0.05f, 0.03f, 0.08f, 0.45f}, 0, false);
    GameObject* card = b.Element("Card", paused, {0.5f, 0.5f}, {300, 150}, {0, 40});
    b.Panel(card, hud::kPanel, 24, true)->color.a = 0.92f;
    GameObject* word = b.Element("PausedLabel", card, {0.5f, 1}, {290, 80}, {0, -18}, {0.5f, 1});
    Label* big = b.Text(word, "Paused", 56, hud::kInk, FontRole::A, TextAnchor::MiddleCenter);
    b.Outline(big, 2.5f);
    UIGradient* pg = word->AddComponent<UIGradient>();
    pg->startColor = {1, 1, 1, 1};
    pg->endColor = hud::kScoreBottom;
    b.Text(b.Element("Hint", card, {0.5f, 0}, {290, 30}, {0, 16}, {0.5f, 0}), "Tap pause or press Esc to go on", 17,
           hud::kNote, FontRole::B, TextAnchor::MiddleCenter);
    game.pausedPanel = paused;

    // Pause at the top corner: a 56-unit target, the two bars inside.
    GameObject* pause = b.Element("PauseButton", canvas, {1, 1}, {56, 56}, {-12, -14}, {1, 1});
    Image* face = b.Panel(pause, hud::kPanel, 16, true);
    face->raycastTarget = true;
    Button* button = pause->AddComponent<Button>();
    button->transition = ButtonTransition::Scale;
    for (float x : {-8.0f, 8.0f}) b.Panel(b.Element("Bar", pause, {0.5f, 0.5f}, {9, 26}, {x, 0}), hud::kInk, 3, false);
    game.pauseButton = button;
}

}  // namespace td
