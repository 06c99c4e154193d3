// The mystery-box page as the editor lays it out: a full backdrop that
// takes the taps, the wallet and the boxes left at the top, the box on its
// glow in the middle, the reward picture where the box was, its name and
// note under it, and what to do next at the bottom. The box, the glow and
// the five reward pictures are hidden templates the page clones.
#include <string>

#include "content/ResultScreens.h"
#include "core/GameEnums.h"
#include "core/ItemBonusInformation.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "ui/PageOpenMysteryBox.h"

namespace td {

namespace {

// Nearly opaque: with an alpha of 0.97 a trace of what lies behind the page still shows through.
constexpr Color kBackdrop{0.165f, 0.106f, 0.239f, 0.97f};
constexpr Color kShade{0, 0, 0, 0.3f};

// Makes an empty, centred element that is switched off before anything is put in it; callers then
// fill it with pictures and components. A clone that should show has to be switched on.
GameObject* Template(Ui& ui, GameObject* holder, const char* name, Vec2 size) {
    GameObject* o = ui.Element(name, holder, {0.5f, 0.5f}, size);
    o->SetActive(false);
    o->MarkPrefab(true);
    return o;
}

// An icon of the kit (drawn at 30 x 30) blown up to the reward's size.
GameObject* BigIcon(Ui& ui, GameObject* parent, Vec2 pos, float scale, float turn = 0) {
    // The element keeps the 30 x 30 size the kit's icons are laid out for, and the scale alone
    // enlarges it: 2.6 gives 78 units, 4.6 gives 138, 5 gives 150.
    GameObject* icon = ui.Element("Icon", parent, {0.5f, 0.5f}, {30, 30}, pos);
    icon->transform().SetLocalScale({scale, scale, 1});
    if (turn != 0) icon->transform().SetLocalEulerAngles({0, 0, turn});
    return icon;
}

// Pieces are added from back to front, since later siblings draw over earlier ones. The body spans
// y -88 to 28 and the lid 17 to 79, so they overlap; the seam at 11 to 25 hides the line where
// they meet. Keep the order when adding pieces.
void BuildBox(Ui& ui, GameObject* box) {
    ui.Panel(ui.Element("Shadow", box, {0.5f, 0.5f}, {170, 26}, {0, -92}), kShade, 13, false);
    ui.Panel(ui.Element("Body", box, {0.5f, 0.5f}, {176, 116}, {0, -30}), ink::kButton, 20);
    ui.Panel(ui.Element("Lid", box, {0.5f, 0.5f}, {192, 62}, {0, 48}), ink::kButtonRim, 22);
    ui.Panel(ui.Element("LidTop", box, {0.5f, 0.5f}, {168, 20}, {0, 62}), ink::kButton, 10, false);
    ui.Panel(ui.Element("Seam", box, {0.5f, 0.5f}, {192, 14}, {0, 18}), ink::kGoldRim, 7, false);
    // Each corner strip is 22 wide, so its outer edge is at 85, just inside the body's edge at 88.
    for (float x : {-74.0f, 74.0f})
        ui.Panel(ui.Element("Corner", box, {0.5f, 0.5f}, {22, 100}, {x, -28}), ink::kGold, 8, false);
    // Centred on the seam's own height (18), so the lock bridges lid and body.
    ui.Disc("Lock", box, {0, 18}, 44, ink::kGold);
    ui.Disc("Keyhole", box, {0, 20}, 12, ink::kOutline);
    ui.Text(ui.Element("Mark", box, {0.5f, 0.5f}, {80, 70}, {0, -44}), "?", 64, ink::kTitle, FontRole::A,
            TextAnchor::MiddleCenter, 3);
    // Idle begins and ends at scale 1, so its loop shows no jump. TriOpen swells to 1.25 and then
    // shrinks to 0: the box is gone after 0.4 s, leaving its place free for the reward.
    box->AddComponent<Animator>()->runtimeAnimatorController =
        ScaleMotion("MysteryBox", {{"Idle", 1.2f, true, {{0, 1}, {0.6f, 1.05f}, {1.2f, 1}}},
                                   {"TriOpen", 0.4f, false, {{0, 1}, {0.12f, 1.25f}, {0.4f, 0}}, true}});
}

// Three see-through discs of falling size make a stepped glow. Where they overlap their alphas
// build up: at the centre 1 - 0.90 * 0.86 * 0.80, about 0.38, against 0.10 at the rim.
void BuildAura(Ui& ui, GameObject* aura) {
    ui.Disc("Outer", aura, {0, 0}, 320, {1, 0.82f, 0.4f, 0.10f});
    ui.Disc("Middle", aura, {0, 0}, 250, {1, 0.82f, 0.4f, 0.14f});
    ui.Disc("Inner", aura, {0, 0}, 180, {1, 0.86f, 0.5f, 0.2f});
    // Unlike the box, the glow ends its TriOpen at scale 1.3 instead of 0, so it stays behind as a
    // larger halo.
    aura->AddComponent<Animator>()->runtimeAnimatorController =
        ScaleMotion("EffectAura", {{"Idle", 1.6f, true, {{0, 1}, {0.8f, 1.08f}, {1.6f, 1}}},
                                   {"TriOpen", 0.6f, false, {{0, 1}, {0.25f, 1.5f}, {0.6f, 1.3f}}, true}});
}

// One reward picture with its record: item code, text entry, amount range.
GameObject* Reward(Ui& ui, GameObject* holder, const char* name, int codeItem, int indexInfo, Vec2 amount) {
    GameObject* o = Template(ui, holder, name, {180, 180});
    auto* info = o->AddComponent<ItemBonusInformation>();
    info->codeItem = codeItem;
    info->indexInfo = indexInfo;
    // x is the low end of the amount and y the high end, as in {100, 1000} for coins.
    info->valueItem = amount;
    return o;
}

// Builds the five reward templates under holder and hands them to the page. The second number
// given to Reward runs from 0 to 4 in the order of the list at the end; a new reward needs its own
// number and a place in that list.
void BuildRewards(Ui& ui, GameObject* holder, PageOpenMysteryBox& page) {
    GameObject* coins = Reward(ui, holder, "RewardCoins", static_cast<int>(TypeItems::coin), 0, {100, 1000});
    // Three coins of 78 units in a triangle; the upper one comes last and so overlaps the two
    // below. Together they reach x -75 to 75, within the 180-unit picture.
    for (Vec2 p : {Vec2{-36, -22}, Vec2{36, -22}, Vec2{0, 30}}) ui.CoinIcon(BigIcon(ui, coins, p, 2.6f));

    GameObject* keys = Reward(ui, holder, "RewardKeys", static_cast<int>(TypeItems::key), 1, {1, 3});
    ui.KeyIcon(BigIcon(ui, keys, {8, 0}, 4.6f, 30));

    GameObject* boards = Reward(ui, holder, "RewardHoverboards", static_cast<int>(TypeItems::hoverboard), 2, {1, 3});
    ui.BoardIcon(BigIcon(ui, boards, {0, 0}, 5, 24));

    GameObject* start = Reward(ui, holder, "RewardHeadStarts", static_cast<int>(TypeItems::headStart), 3, {1, 2});
    ui.Disc("Back", start, {0, 0}, 150, ink::kKey);
    // An arrow pointing up, made of three bars. Each head bar is 62 long and leans 40 degrees
    // inward, so its upper end moves 31 * sin 40 = 20 units sideways, just enough for the two to
    // meet at x = 0.
    ui.Bar("Shaft", start, {0, -14}, {26, 84}, ink::kText);
    ui.Bar("HeadLeft", start, {-20, 20}, {22, 62}, ink::kText, -40);
    ui.Bar("HeadRight", start, {20, 20}, {22, 62}, ink::kText, 40);

    GameObject* boost = Reward(ui, holder, "RewardScoreBoosters", static_cast<int>(TypeItems::scoreBooster), 4, {1, 2});
    ui.Disc("Back", boost, {0, 0}, 150, ink::kBoard);
    ui.Disc("Face", boost, {0, 0}, 122, ink::kGold);
    ui.Text(ui.Element("Times", boost, {0.5f, 0.5f}, {120, 90}), "x2", 64, ink::kText, FontRole::A,
            TextAnchor::MiddleCenter, 3);

    // Same order as the text entries 0 to 4 set above.
    page.listItemBonus = {coins, keys, boards, start, boost};
}

}  // namespace

// Builds the whole page under one container: the page component sits on the camera object, the
// visible parts on the canvas. Each element the page changes later is stored in one of its fields
// here, so a renamed or moved element must still be assigned.
void BuildMysteryBoxPage(World& w) {
    Ui ui{w};
    GameObject* container = w.CreateObject("ContainOpenBox");
    Modules::containOpenBox = container;
    GameObject* cam = w.CreateObject("MainCamera", &container->transform());
    auto* page = cam->AddComponent<PageOpenMysteryBox>();

    GameObject* canvas = PageCanvas(w, "CanvasOpenBox", container);
    GameObject* backdrop = ui.Stretch("Backdrop", canvas);
    ui.Panel(backdrop, kBackdrop, 0, false);
    // The tap handler keeps a handle instead of a raw pointer and looks the page up at each tap,
    // so a tap that comes after the object is gone does nothing.
    const ObjectHandle self = cam;
    // The backdrop is the first child of the canvas, so everything else draws over it. It has no
    // transition because a press would otherwise tint the whole screen.
    ui.Clickable(
        backdrop,
        [self] {
            if (GameObject* o = self.Get())
                if (auto* p = o->GetComponent<PageOpenMysteryBox>()) p->TapScene();
        },
        ButtonTransition::None);

    // The wallet on the left, the boxes left on the right.
    GameObject* icon = nullptr;
    // Counter returns the label and hands back the icon's element through its last argument. The
    // same variable serves all three counters, so each icon has to be drawn before the next
    // Counter call replaces it.
    page->textCoin = ui.Counter("CoinCounter", canvas, {0, 1}, {12, -14}, {0, 1}, icon);
    ui.CoinIcon(icon);
    page->textKey = ui.Counter("KeyCounter", canvas, {0, 1}, {142, -14}, {0, 1}, icon);
    ui.KeyIcon(icon);
    // Anchored to the right corner, so its x offset is negative to move it inward.
    page->textBox = ui.Counter("BoxCounter", canvas, {1, 1}, {-12, -14}, {1, 1}, icon);
    ui.Panel(ui.Element("Chest", icon, {0.5f, 0.5f}, {28, 20}, {0, -3}), ink::kButton, 5, false);
    ui.Panel(ui.Element("Lid", icon, {0.5f, 0.5f}, {30, 9}, {0, 7}), ink::kButtonRim, 4, false);
    ui.Disc("Lock", icon, {0, 2}, 8, ink::kGold);

    // The box stands a little above the middle; the reward takes its place.
    GameObject* stage = ui.Element("BoxHolder", canvas, {0.5f, 0.5f}, {240, 240}, {0, 90});
    page->holderBox = stage;
    // Same position as BoxHolder, {0, 90}; moving one without the other would make the reward
    // appear beside the spot where the box stood.
    GameObject* reward = ui.Element("ContainItemBonus", canvas, {0.5f, 0.5f}, {200, 200}, {0, 90});
    // Rest holds scale 1, and TriOpen pops from 0.2 past full size to end at 1 as well, so going
    // back to Rest causes no jump.
    reward->AddComponent<Animator>()->runtimeAnimatorController = ScaleMotion(
        "ItemBonus",
        {{"Rest", 1, true, {{0, 1}, {1, 1}}}, {"TriOpen", 0.3f, false, {{0, 0.2f}, {0.18f, 1.15f}, {0.3f, 1}}, true}});
    page->containItemBonus = reward;

    Label* name = ui.Text(ui.Element("TextTitleItem", canvas, {0.5f, 0.5f}, {440, 60}, {0, -84}), "", 40, ink::kGold,
                          FontRole::A, TextAnchor::MiddleCenter, 3);
    page->textTitleItem = name;
    // Aligned to the top so that a note wrapped over several lines grows downward, away from the
    // name above it.
    Label* note = ui.Text(ui.Element("TextNoteItem", canvas, {0.5f, 0.5f}, {400, 84}, {0, -150}), "", 24, ink::kTextDim,
                          FontRole::B, TextAnchor::UpperCenter, 0);
    note->wrap = true;
    page->textNoteItem = note;

    // Anchor and pivot are both at the bottom edge, so the panel keeps its 64-unit distance from
    // it on any screen height.
    GameObject* status = ui.Element("StatusPanel", canvas, {0.5f, 0}, {330, 64}, {0, 64}, {0.5f, 0});
    ui.Panel(status, ink::kPanel, 32);
    page->textStatus =
        ui.Lang(ui.Element("TextStatus", status, {0.5f, 0.5f}, {306, 52}), "otherTapOpen", 32, false, ink::kTitle);

    // The holder itself stays active; what hides the templates is that Template switches each one
    // off.
    GameObject* templates = ui.Element("Templates", canvas, {0.5f, 0.5f}, {10, 10});
    GameObject* box = Template(ui, templates, "MysteryBox", {200, 200});
    BuildBox(ui, box);
    page->mysteryBox = box;
    GameObject* aura = Template(ui, templates, "EffectAura", {320, 320});
    BuildAura(ui, aura);
    page->effectAura = aura;
    BuildRewards(ui, templates, *page);

    // Switched off last, once everything is wired: the page stays hidden until its container is
    // activated.
    container->SetActive(false);
}

}  // namespace td
