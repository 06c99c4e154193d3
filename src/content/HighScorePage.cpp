// The high-score page as the editor lays it out: a stage far below the
// track with its own camera (the character poses on a round podium before a
// plain backdrop), and the page's canvas with the title, the counting score
// and the hint to tap on.
#include <memory>

#include "content/MeshKit.h"
#include "content/ResultScreens.h"
#include "core/Modules.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIGradient.h"
#include "ui/PageHighScore.h"
#include "world/EffectUpScore.h"

namespace td {

namespace {

// Far from everything the track shows, and past the main camera's reach.
constexpr Vec3 kStage{0, -600, 0};
constexpr Color kBackdrop = Color::Hex(0x2a1b3d);

void BuildStage(World& w, GameObject* container) {
    GameObject* stage = w.CreateObject("Stage", &container->transform());
    stage->transform().SetPosition(kStage);
    auto material = std::make_shared<Material>();
    material->name = "Stage";
    PropBuilder props(w, &stage->transform(), material, false);
    props.Cylinder({0, -0.32f, 0}, 1.75f, 0.22f, 28, ink::kGoldRim);
    props.Cylinder({0, -0.12f, 0}, 1.6f, 0.12f, 28, ink::kGold);
    props.Cylinder({0, -0.02f, 0}, 1.45f, 0.02f, 28, ink::kCardLight);
    // Back wall and floor in the backdrop's hue, a shade lighter, so the
    // podium stands in a room rather than in nothing.
    props.Box({0, -0.6f, -4}, {30, 0.4f, 14}, Color::Hex(0x3a2752));
    props.Box({0, 4, -8}, {30, 12, 0.4f}, Color::Hex(0x33224a));
}

}  // namespace

void BuildHighScorePage(World& w) {
    Ui ui{w};
    GameObject* container = w.CreateObject("ContainHighScore");
    Modules::containHighScore = container;

    GameObject* cam = w.CreateObject("MainCamera", &container->transform());
    // In front of the character (it faces +z, the way it runs), a little to
    // its side.
    cam->transform().SetPosition(kStage + Vec3{1.6f, 2.6f, 8.3f});
    cam->transform().SetEulerAngles({6, 191, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->depth = 10;
    camera->fieldOfView = 42;
    camera->farClipPlane = 40;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = kBackdrop;
    auto* page = cam->AddComponent<PageHighScore>();
    page->pointBeginHero = kStage;
    page->angleBeginHero = {0, 0, 0};
    page->scaleShowHero = {1, 1, 1};
    BuildStage(w, container);

    GameObject* canvas = PageCanvas(w, "CanvasHighScore", container);
    // The whole screen takes the tap, under everything else.
    GameObject* surface = ui.Stretch("TapSurface", canvas);
    ui.Panel(surface, ink::kClear, 0, false);
    const ObjectHandle self = cam;
    ui.Clickable(
        surface,
        [self] {
            if (GameObject* o = self.Get())
                if (auto* p = o->GetComponent<PageHighScore>()) p->TapToContinue();
        },
        ButtonTransition::None);

    GameObject* title = ui.Element("TextTitleHighScore", canvas, {0.5f, 1}, {440, 76}, {0, -44}, {0.5f, 1});
    page->textTitleHighScore = ui.Lang(title, "otherNewHighScore", 52, false, {1, 1, 1, 1});
    UIGradient* g = title->AddComponent<UIGradient>();
    g->startColor = {1, 1, 1, 1};
    g->endColor = ink::kTitle;

    GameObject* panel = ui.Element("ScorePanel", canvas, {0.5f, 1}, {320, 92}, {0, -132}, {0.5f, 1});
    ui.Panel(panel, ink::kPanel, 26);
    GameObject* score = ui.Element("TextHighScore", panel, {0.5f, 0.5f}, {300, 80});
    Label* scoreLabel = ui.Text(score, "0", 60, {1, 1, 1, 1}, FontRole::A, TextAnchor::MiddleCenter, 3);
    scoreLabel->bestFit = false;  // the count-up pulses the size itself
    UIGradient* sg = score->AddComponent<UIGradient>();
    sg->startColor = {1, 1, 1, 1};
    sg->endColor = ink::kGold;
    auto* effect = score->AddComponent<EffectUpScore>();
    effect->timeEffect = 60;  // a little over a second of counting
    effect->addSizeFont = 8;
    effect->colorEffect = ink::kGold;
    page->textHighScore = scoreLabel;
    Modules::textHighScore = scoreLabel;

    GameObject* hint = ui.Element("TapPanel", canvas, {0.5f, 0}, {330, 64}, {0, 64}, {0.5f, 0});
    ui.Panel(hint, ink::kPanel, 32);
    page->textTapToContinue = ui.Lang(ui.Element("TextTapToContinue", hint, {0.5f, 0.5f}, {306, 52}),
                                      "otherTapContinue", 32, false, ink::kTitle);

    container->SetActive(false);
}

}  // namespace td
