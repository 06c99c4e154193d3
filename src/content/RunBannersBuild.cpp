// The banners over the HUD, the motion helper the result screens share, and
// the page canvas.
#include <memory>
#include <string>

#include "content/ResultScreens.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGradient.h"
#include "world/DisableMe.h"
#include "world/PlayAudioOnEnable.h"

namespace td {

namespace {

// The pages draw over the main interface; its dialogs stay on its canvas.
constexpr int kPageSortingOrder = 20;

// A banner: a ribbon (child 0), the texts' holder (child 1), and the move
// that pops it in, holds it and shrinks it away.
GameObject* Banner(Ui& ui, GameObject* canvas, const char* name, const char* state, float y, float height,
                   GameObject*& texts) {
    GameObject* panel = ui.Element(name, canvas, {0.5f, 0.5f}, {460, height}, {0, y});
    GameObject* ribbon = ui.Element("Ribbon", panel, {0.5f, 0.5f}, {440, height});
    ui.Panel(ribbon, ink::kPanel, 28);
    texts = ui.Stretch("Texts", panel);
    // Both states are played by name, since neither sets byTrigger. Hidden comes first, so it is
    // the default and keeps the panel at scale 0 until the other state is played. That one grows
    // from 0 to 1.12 at 0.18 s, settles at 1 by 0.3 s, holds to 2.3 s and is back at 0 at 2.6 s,
    // when "DisableObjects" is sent.
    panel->AddComponent<Animator>()->runtimeAnimatorController =
        ScaleMotion(name,
                    {{"Hidden", 1, true, {{0, 0}, {1, 0}}},
                     {state, 2.6f, false, {{0, 0}, {0.18f, 1.12f}, {0.3f, 1}, {2.3f, 1}, {2.6f, 0}}}},
                    "", "DisableObjects");
    // Shrunk away at the end of its move, the banner hides.
    panel->AddComponent<DisableMe>();
    panel->SetActive(false);
    return panel;
}

Label* GradientText(Ui& ui, GameObject* parent, const char* name, Vec2 pos, Vec2 size, float fontSize) {
    GameObject* o = ui.Element(name, parent, {0.5f, 0.5f}, size, pos);
    Label* l = ui.Text(o, "", fontSize, {1, 1, 1, 1}, FontRole::A, TextAnchor::MiddleCenter, 3);
    UIGradient* g = o->AddComponent<UIGradient>();
    g->startColor = {1, 1, 1, 1};
    g->endColor = ink::kScoreBottom;
    return l;
}

}  // namespace

// Builds one clip per state, named from controller and state so that "Hidden" of PanelBonus
// becomes "PanelBonusHidden". The x and y tracks get the same keys, which keeps the scale uniform,
// and z is left alone.
AnimatorControllerRef ScaleMotion(const char* controllerName, const std::vector<MotionState>& states, const char* path,
                                  const char* endEvent) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = controllerName;
    for (const MotionState& s : states) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = std::string(controllerName) + s.name;
        clip->length = s.length;
        // A state that does not loop holds its last key, so a banner that has shrunk to 0 does not
        // spring back to an earlier scale.
        clip->wrapMode = s.loop ? WrapMode::Loop : WrapMode::ClampForever;
        for (AnimatedProperty p : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY}) {
            AnimationTrack t;
            t.path = path;
            t.property = p;
            t.curve.interpolation = Interpolation::Hermite;
            for (auto [time, v] : s.scaleKeys) t.curve.AddKey(time, v);
            // Tangents depend on neighbouring keys, so this waits until the whole curve is filled.
            t.curve.SmoothTangents();
            clip->tracks.push_back(std::move(t));
        }
        // Looping states get no event: a banner resting in Hidden would otherwise send its end
        // event after 1 s.
        if (endEvent && !s.loop) clip->events.push_back(AnimationEvent{s.length, endEvent, "", 0, 0});
        clip->Finish();
        ctrl->AddState(s.name, AnimationClipRef(clip));
        if (s.byTrigger) {
            ctrl->AddParameter(s.name, AnimatorParameterType::Trigger);
            // The empty source name lets the trigger enter this state from whichever state is
            // playing, itself included, so a repeated trigger starts the motion again.
            AnimatorTransition& t = ctrl->AddTransition("", s.name);
            t.conditions.push_back({s.name, ConditionMode::If});
            t.canTransitionToSelf = true;
        }
    }
    // The order of the list matters: its first entry is the resting state. An empty list leaves
    // the default unset.
    if (!states.empty()) ctrl->defaultState = states.front().name;
    ctrl->Finish();
    return AnimatorControllerRef(ctrl);
}

// The canvas is a child of the container, so it is shown and hidden along with it.
GameObject* PageCanvas(World& w, const char* name, GameObject* container) {
    GameObject* o = w.CreateObject(name, &container->transform());
    auto* canvas = o->AddComponent<Canvas>();
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    canvas->sortingOrder = kPageSortingOrder;
    return o;
}

// One texts variable serves the three banners and each Banner call overwrites it, so a banner's
// labels must be added before the next banner is built.
void BuildRunBanners(Ui& ui, GameObject* canvas) {
    GameObject* texts = nullptr;
    GameObject* winLose = Banner(ui, canvas, "PanelTextEffectWinLose", "TextEffectWinLoseRun", 120, 190, texts);
    // The three lines stack without overlapping: measured from the centre, the result spans -2 to
    // 78, the title -42 to -2 and the bonus -82 to -42, inside a panel reaching 95 either way.
    GradientText(ui, texts, "TextResult", {0, 38}, {420, 80}, 64);
    ui.Text(ui.Element("TextTitle", texts, {0.5f, 0.5f}, {400, 40}, {0, -22}), "", 28, ink::kTitle);
    Label* bonus = ui.Text(ui.Element("TextBonus", texts, {0.5f, 0.5f}, {400, 40}, {0, -62}), "", 30, ink::kGold);
    bonus->gameObject()->SetActive(false);
    Modules::panelTextEffectWinLose = winLose;

    GameObject* road = Banner(ui, canvas, "PanelTextEffectBonus", "TextEffectBonusRoadRun", 140, 170, texts);
    GradientText(ui, texts, "TextTop", {0, 36}, {420, 74}, 62);
    GradientText(ui, texts, "TextBottom", {0, -38}, {420, 74}, 62);
    // The fanfare of the bonus road, each time its banner comes up.
    road->AddComponent<PlayAudioOnEnable>();
    Modules::panelTextEffectBonus = road;

    // The reward: its picture, "x" and the amount, and a title when there is one.
    GameObject* reward = Banner(ui, canvas, "PanelBonus", Modules::kBonusPanelState, 250, 130, texts);
    GameObject* icon = ui.Element("IconBonus", texts, {0.5f, 0.5f}, {84, 84}, {-70, 8});
    icon->AddComponent<Image>()->raycastTarget = false;
    ui.Text(ui.Element("TextValue", texts, {0.5f, 0.5f}, {150, 70}, {60, 8}), "", 52, ink::kGold, FontRole::A,
            TextAnchor::MiddleLeft, 3);
    // At 34 high and centred on -48, the title ends at -65, exactly the lower edge of the 130 high
    // panel.
    Label* title = ui.Text(ui.Element("TextTitle", texts, {0.5f, 0.5f}, {420, 34}, {0, -48}), "", 26, ink::kTitle);
    title->gameObject()->SetActive(false);
    Modules::panelBonus = reward;
}

}  // namespace td
