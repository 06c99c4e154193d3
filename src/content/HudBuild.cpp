// The run's HUD: the touch surface, the coin counter, score and
// multiplier, the tutorial panel and the item pieces.
#include "content/SceneParts.h"
#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TouchSurface.h"
#include "engine/ui/UIGradient.h"
#include "ui/ButtonItemBuy.h"
#include "ui/PageMainGame.h"
#include "ui/RunLifecycle.h"
#include "ui/RunSupport.h"
#include "world/TerrainController.h"

namespace td {

// The stock buttons (head start, score booster) in the bottom left corner,
// and the timed panels of the power-ups in use in two columns along the
// bottom: all under the runner's feet, where he never goes, since while
// he changes lanes (the camera catching up after him) he crosses the whole
// width of the screen. With items in stock the panels keep to the right
// column, leaving the left one to the buttons. Both are cloned from hidden
// templates as the run needs them.
void BuildItemPieces(Ui& ui, GameObject* play) {
    // The booster's button stands 120 units over the head start's: scaled,
    // both fit under the runner and still take a thumb.
    GameObject* buttons = ui.Element("ContainButtonBuy", play, {0, 0}, {96, 96}, {52, 46});
    buttons->transform().SetLocalScale({0.66f, 0.66f, 1});
    Modules::containButtonBuy = buttons;
    GameObject* button = ui.Element("ItemButton", play, {0.5f, 0.5f}, {96, 96});
    ui.Panel(button, ink::kPanel, 24)->raycastTarget = true;  // the finger presses the button, not the run
    button->AddComponent<Button>();
    button->AddComponent<ButtonItemBuy>();
    ui.Panel(ui.Element("Icon", button, {0.5f, 0.5f}, {60, 60}), ink::kGold, 30, false);
    ui.Text(ui.Element("Number", button, {1, 0}, {52, 42}, {-2, 0}, {1, 0}), "0", 36, ink::kText, FontRole::A,
            TextAnchor::MiddleCenter, 3);
    GameObject* lock = ui.Element("IconLock", button, {0.5f, 0.5f}, {96, 96});
    ui.Panel(lock, {0, 0, 0, 0.55f}, 24, false);
    lock->SetActive(false);
    button->SetActive(false);  // a template: never drawn, never touched
    button->MarkPrefab(true);
    ButtonItemBuy::panelShowBuyItems = button;

    // The panels' columns sit 740 units apart and their rows 60: the holder
    // is scaled so both columns fit the screen, a little right of the
    // middle so the left one does not run off it, and four rows fit under
    // the runner. Inside a panel the icon
    // and the count fill its height, so at this scale they still read as
    // large as the HUD's other numbers.
    GameObject* panels = ui.Element("ContainMesItems", play, {0.5f, 0}, {10, 10}, {40, 22});
    panels->transform().SetLocalScale({0.45f, 0.45f, 1});
    Modules::containMesItems = panels;
    for (bool right : {false, true}) {
        GameObject* panel = ui.Element(right ? "PanelUseItemRight" : "PanelUseItemLeft", play, {0.5f, 0}, {240, 56});
        ui.Panel(panel, ink::kPanel, 18);
        ui.Panel(ui.Element("Icon", panel, {0, 0.5f}, {50, 50}, {4, 0}, {0, 0.5f}), ink::kGold, 25, false);
        GameObject* track = ui.Element("Track", panel, {0, 0.5f}, {118, 22}, {60, 0}, {0, 0.5f});
        ui.Panel(track, {0, 0, 0, 0.4f}, 11, false);
        Image* bar =
            ui.Panel(ui.Element("RunTime", panel, {0, 0.5f}, {118, 22}, {60, 0}, {0, 0.5f}), ink::kKey, 11, false);
        bar->type = ImageType::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = 1;
        ui.Text(ui.Element("Number", panel, {1, 0.5f}, {60, 72}, {-2, 0}, {1, 0.5f}), "", 50, ink::kText, FontRole::A,
                TextAnchor::MiddleCenter, 4);
        panel->SetActive(false);
        panel->MarkPrefab(true);
        (right ? Modules::panelShowEatItemsRight : Modules::panelShowEatItemsLeft) = panel;
    }
}

namespace {

// The "+N" of a counter rises and fades over its short life.
class RiseAndFade : public Component {
    TD_COMPONENT(RiseAndFade)
public:
    float speed = 90;  // canvas units per second
    float life = 0.3f;
    float age = 0;
    void Update() override {
        age += Time::deltaTime();
        Vec3 p = transform().localPosition();
        p.y += speed * Time::deltaTime();
        transform().SetLocalPosition(p);
        if (Transform* t = transform().Find("TextXPoint"))
            if (auto* l = t->gameObject()->GetComponent<Label>()) l->color.a = 1 - Clamp01(age / life) * 0.8f;
    }
};

// The template of the short-lived "+N": a root object outside the canvas,
// so it is never drawn itself; its clones are put under a holder.
GameObject* BuildEffectAddPoint(Ui& ui) {
    GameObject* templ = ui.w.CreateObject("PanelEffectAddPoint");
    templ->AddComponent<UIRect>()->SetPoint({0.5f, 0.5f}, {90, 40});
    ui.Text(ui.Element("TextXPoint", templ, {0.5f, 0.5f}, {90, 40}), "+1", 30, ink::kTitle, FontRole::A,
            TextAnchor::MiddleCenter, 2.5f);
    templ->AddComponent<RiseAndFade>();
    templ->MarkPrefab(true);
    return templ;
}

// A progress panel of a run (mission or challenge): its icon, the task and
// the count so far. The missions fill the texts; hidden until a run shows it.

}  // namespace

void BuildHud(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* play = ui.Stretch("ContainUIPlay", canvas);
    // The swipe and double-tap surface, under everything else of the HUD.
    GameObject* surface = ui.Stretch("TouchSurface", play);
    ui.Panel(surface, ink::kClear, 0, false)->raycastTarget = true;
    page.touchSurface = surface->AddComponent<TouchSurface>();

    // Top left: the run's coins (the pause button goes under it).
    GameObject* icon = nullptr;
    page.textCoinPlay = ui.Counter("CoinCounter", play, {0, 1}, {12, -14}, {0, 1}, icon);
    ui.CoinIcon(icon);

    // Top right: the score, the multiplier under it with its "+N" beside.
    GameObject* scorePanel = ui.Element("ScorePanel", play, {1, 1}, {180, 56}, {-12, -14}, {1, 1});
    ui.Panel(scorePanel, ink::kPanel, 16);
    GameObject* scoreObj = ui.Element("TextScorePlay", scorePanel, {0.5f, 0.5f}, {168, 48});
    page.textScorePlay = ui.Text(scoreObj, FormatScoreLabel(0), 36);
    UIGradient* g = scoreObj->AddComponent<UIGradient>();
    g->startColor = {1, 1, 1, 1};
    g->endColor = ink::kScoreBottom;
    GameObject* multiplier = ui.Element("XPointPanel", play, {1, 1}, {64, 40}, {-12, -76}, {1, 1});
    ui.Panel(multiplier, ink::kPanel, 12);
    page.textXPointPlay =
        ui.Text(ui.Element("TextXPointPlay", multiplier, {0.5f, 0.5f}, {56, 36}), "x1", 26, ink::kTitle);
    page.containEffectAddPoint = ui.Element("ContainEffectAddPoint", play, {1, 1}, {10, 10}, {-124, -96});
    page.panelEffectAddPoint = BuildEffectAddPoint(ui);

    // Right, under the multiplier: the mission and challenge in progress
    // (the left column under the pause button is the online rival's).
    page.panelMissions = BuildMissionsPanel(ui, play);
    page.panelChallenge = BuildChallengePanel(ui, play);

    // The first run's tutorial: what to do next, an arrow for the swipe (it
    // points left unturned; the runner turns it), and the item-button hint.
    GameObject* guide = ui.Element("PanelGameGuide", play, {0.5f, 0.5f}, {380, 160}, {0, 150});
    ui.Panel(guide, ink::kPanel, 24);
    Label* words =
        ui.Text(ui.Element("TextGuide", guide, {0.5f, 1}, {350, 56}, {0, -12}, {0.5f, 1}), "", 32, ink::kTitle);
    words->wrap = true;
    GameObject* arrow = ui.Element("ArrowGuide", guide, {0.5f, 0}, {90, 60}, {0, 46});
    // A swipe to the left is one on the screen in every language.
    arrow->GetComponent<UIRect>()->keepLeftToRight = true;
    ui.Panel(ui.Element("Shaft", arrow, {0.5f, 0.5f}, {60, 12}, {8, 0}), ink::kText, 5, false);
    for (float turn : {45.0f, -45.0f}) {
        GameObject* head = ui.Element("Head", arrow, {0.5f, 0.5f}, {34, 12}, {-22, turn > 0 ? 10.0f : -10.0f});
        head->transform().SetLocalEulerAngles({0, 0, turn});
        ui.Panel(head, ink::kText, 5, false);
    }
    GameObject* hint = ui.Element("IconItemBuy", guide, {0, 0}, {44, 44}, {-10, -10});
    ui.Panel(hint, ink::kGold, 22, false)->SetEnabled(false);
    guide->SetActive(false);
    page.panelGameGuide = guide;

    BuildItemPieces(ui, play);

    play->SetActive(false);
    page.containUIPlay = play;
}

}  // namespace td
