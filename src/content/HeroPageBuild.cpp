// The characters page as the editor lays it out: a stage far below the
// track where the preview turns before a plain backdrop (the page's own
// camera), a second stage the strip's camera draws over the strip's part of
// the screen (the thumbnails), and the page's canvas: the wallet and the
// best score at the top, the three tabs, the description on the left, the
// strip of entries, the price / status button and the leaving buttons.
#include <memory>

#include "content/ResultScreens.h"
#include "content/SceneParts.h"
#include "content/ShopBuild.h"
#include "content/Sounds.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/render/Camera.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "ui/ChangeImageClick.h"
#include "ui/MenuLinks.h"
#include "ui/PageConstructHero.h"
#include "ui/PreviewDrag.h"
#include "ui/SnapScroll.h"
#include "world/EffectUpScore.h"

namespace td {

namespace {

// Far from everything the track shows and past the main camera's reach;
// the two stages far enough apart that neither camera sees the other's.
constexpr Vec3 kStage{0, -900, 0};
constexpr Vec3 kThumbStage{0, -1300, 0};
constexpr Color kBackdrop = Color::Hex(0x2a1b3d);
constexpr Color kSale = Color::Hex(0xe03131);

constexpr float kItemWidth = 112, kItemHeight = 132, kItemGap = 10;

template <class F>
std::function<void()> OnPage(ObjectHandle cam, F f) {
    return [cam, f] {
        if (GameObject* o = cam.Get())
            if (auto* p = o->GetComponent<PageConstructHero>()) f(*p);
    };
}

GameObject* SaleBadge(Ui& ui, GameObject* parent, Vec2 anchor, Vec2 pos, float scale) {
    GameObject* badge = ui.Element("Sale", parent, anchor, {64 * scale, 28 * scale}, pos);
    ui.Panel(badge, kSale, 8 * scale, false);
    ui.Text(ui.Element("Text", badge, {0.5f, 0.5f}, {60 * scale, 26 * scale}), "SALE", 18 * scale, ink::kText);
    badge->transform().SetLocalEulerAngles({0, 0, -12});
    return badge;
}

// A tick drawn from two bars, for an element about 30 units across. It
// reads the same in every language, so it keeps its shape in Arabic.
void TickMark(Ui& ui, GameObject* parent, Color c, float scale) {
    parent->GetComponent<UIRect>()->keepLeftToRight = true;
    ui.Bar("Short", parent, {-5 * scale, -2 * scale}, {5 * scale, 12 * scale}, c, 40);
    ui.Bar("Long", parent, {3 * scale, 1 * scale}, {5 * scale, 20 * scale}, c, -35);
}

// One list item: the sale badge first (the page shows or hides it), the
// small price line and the tick of the entry in use. The item's own image
// is its frame, see-through, so the thumbnail behind it shows.
GameObject* ItemTemplate(Ui& ui, GameObject* content, const char* name) {
    GameObject* item = ui.Element(name, content, {0, 0.5f}, {kItemWidth, kItemHeight}, {0, 0}, {0, 0.5f});
    Image* frame = ui.Panel(item, {1, 1, 1, 0.25f}, 16, false);
    frame->raycastTarget = true;
    SaleBadge(ui, item, {1, 1}, {-18, -12}, 0.8f);
    GameObject* price = ui.Element("PriceLine", item, {0.5f, 0}, {kItemWidth - 8, 26}, {0, 6}, {0.5f, 0});
    GameObject* coin = ui.Element("CoinIcon", price, {0, 0.5f}, {30, 30}, {14, 0});
    coin->transform().SetLocalScale({0.6f, 0.6f, 1});
    ui.CoinIcon(coin);
    ui.Text(ui.Element("TextPrice", price, {0, 0.5f}, {kItemWidth - 36, 26}, {26, 0}, {0, 0.5f}), "", 20, ink::kText,
            FontRole::A, TextAnchor::MiddleLeft);
    GameObject* tick = ui.Element("Owned", item, {0, 1}, {28, 28}, {18, -18});
    ui.Panel(tick, ink::kBuy, 14, false);
    TickMark(ui, tick, ink::kText, 0.8f);
    auto* click = item->AddComponent<ChangeImageClick>();
    click->frame = item;
    click->colorFontButton = {1, 0.82f, 0.4f, 0.38f};
    click->colorOriginButton = {1, 1, 1, 0.16f};
    item->AddComponent<Button>()->transition = ButtonTransition::Scale;
    item->SetActive(false);
    item->MarkPrefab(true);
    return item;
}

struct PanelParts {
    GameObject* panel;
    LabelRef value, note;
    GameObject* content;
    GameObject* item;
    GameObject* button;
};

// A panel: the title, the description card, the strip and the price button.
PanelParts BuildPanel(Ui& ui, GameObject* canvas, const char* name, const char* itemName, const char* buttonName,
                      std::function<void()> onCoin, LabelRef* title, const char* titleKey) {
    PanelParts p{};
    p.panel = ui.Stretch(name, canvas);
    if (title) {
        GameObject* t = ui.Element("TextTitle", p.panel, {0, 0}, {196, 36}, {14, 516}, {0, 0});
        *title = ui.Lang(t, titleKey, 26, false, ink::kTitle);
        title->Get()->alignment = TextAnchor::MiddleLeft;
    }
    // The description on the left of the preview.
    GameObject* card = ui.Element("NoteCard", p.panel, {0, 0}, {196, 170}, {12, 340}, {0, 0});
    ui.Panel(card, ink::kPanel, 16);
    Label* note = ui.Text(ui.Element("TextNote", card, {0.5f, 0.5f}, {180, 156}), "", 19, ink::kText, FontRole::B,
                          TextAnchor::MiddleLeft, 0);
    note->wrap = true;
    p.note = note;

    // The strip: a clipped, horizontally scrolling row of entries.
    GameObject* strip = ui.Element("Strip", p.panel, {0.5f, 0}, {468, kItemHeight + 12}, {0, 180}, {0.5f, 0});
    ui.Panel(strip, {0, 0, 0, 0.18f}, 18, false)->raycastTarget = true;
    GameObject* viewport = ui.Element("Viewport", strip, {0.5f, 0.5f}, {456, kItemHeight + 4});
    viewport->GetComponent<UIRect>()->SetStretch({0, 0}, {1, 1}, 6, 4, 6, 4);
    viewport->AddComponent<RectMask>();
    GameObject* content = ui.Element("Content", viewport, {0, 0.5f}, {456, kItemHeight}, {0, 0}, {0, 0.5f});
    auto* row = content->AddComponent<LayoutGroup>();
    row->axis = LayoutAxis::Horizontal;
    row->spacing = kItemGap;
    row->paddingLeft = row->paddingRight = 4;
    row->crossAlign = 0.5f;
    content->AddComponent<ContentSizeFitter>()->fitWidth = true;
    auto* scroll = strip->AddComponent<ScrollView>();
    scroll->content = content->GetComponent<UIRect>();
    scroll->viewport = viewport->GetComponent<UIRect>();
    scroll->vertical = false;
    strip->AddComponent<SnapScroll>()->step = kItemWidth + kItemGap;
    p.content = content;
    // The template sits beside the strip, hidden.
    p.item = ItemTemplate(ui, p.panel, itemName);

    // The price / status button under the strip.
    GameObject* button = ui.Element(buttonName, p.panel, {0.5f, 0}, {250, 66}, {0, 100}, {0.5f, 0});
    ui.Panel(button, ink::kGold, 22);
    ui.Clickable(button, std::move(onCoin));
    GameObject* coin = ui.Element("CoinIcon", button, {0, 0.5f}, {30, 30}, {30, 0});
    ui.CoinIcon(coin);
    GameObject* tick = ui.Element("Tick", button, {0, 0.5f}, {30, 30}, {30, 0});
    ui.Panel(tick, ink::kText, 15, false);
    TickMark(ui, tick, ink::kBuy, 1);
    tick->SetActive(false);
    p.value = ui.Text(ui.Element("TextValue", button, {0.5f, 0.5f}, {180, 52}, {16, 0}), "", 30, ink::kText);
    p.button = button;
    return p;
}

}  // namespace

// The pet tab's little flyer, on both pages.
void PetTabIcon(Ui& ui, GameObject* icon) {
    ui.Disc("Body", icon, {0, -2}, 22, ink::kText);
    ui.Bar("WingLeft", icon, {-13, 6}, {18, 9}, ink::kKey, 25);
    ui.Bar("WingRight", icon, {13, 6}, {18, 9}, ink::kKey, -25);
    ui.Disc("Eye", icon, {4, 0}, 6, ink::kOutline);
}

void BuildHeroPage(World& w) {
    Ui ui{w};
    GameObject* container = w.CreateObject("ContainHeroConstruct");
    Modules::containHeroConstruct = container;

    // The preview's camera: in front of the model (which faces the camera
    // once turned half round), a little below and to its left, so the
    // model stands right of the description and above the strip.
    GameObject* cam = w.CreateObject("MainCamera", &container->transform());
    cam->transform().SetPosition(kStage + Vec3{-0.55f, 0.45f, -9});
    cam->transform().SetEulerAngles({0, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->depth = 10;
    camera->fieldOfView = 40;
    camera->farClipPlane = 40;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = kBackdrop;
    auto* page = cam->AddComponent<PageConstructHero>();
    page->pointShowHero = kStage;
    page->pointShowSkis = kStage + Vec3{0, 0.4f, 0};
    page->scaleShowHero = {0.72f, 0.72f, 0.72f};
    page->scaleShowSkis = {0.46f, 0.46f, 0.46f};
    // Each runner's own call, in the catalogue's order ("Hero001" first).
    for (std::string_view name : GameSounds::Names())
        if (name.starts_with("Hero")) page->audioHero.push_back(GameSounds::Get(name));
    const ObjectHandle self = cam;

    // The strip's camera, drawing over the strip only (the page moves its
    // part of the screen with the strip).
    GameObject* thumbs = w.CreateObject("ThumbStage", &container->transform());
    thumbs->transform().SetPosition(kThumbStage);
    GameObject* stripCam = w.CreateObject("StripCamera", &container->transform());
    stripCam->transform().SetPosition(kThumbStage + Vec3{0, 0, -page->thumbDepth});
    auto* sc = stripCam->AddComponent<Camera>();
    sc->depth = 11;
    sc->fieldOfView = 30;
    sc->farClipPlane = 30;
    sc->clearFlags = CameraClear::DepthOnly;
    page->stripCamera = sc;
    page->thumbRoot = thumbs;

    GameObject* canvas = PageCanvas(w, "CanvasHeroConstruct", container);
    // The page takes every touch that misses its controls.
    GameObject* backdrop = ui.Stretch("Backdrop", canvas);
    ui.Panel(backdrop, ink::kClear, 0, false)->raycastTarget = true;
    // Dragging over the preview turns it.
    // Between the tabs and the strip, right of the description.
    GameObject* turn = ui.Stretch("PreviewTurn", canvas);
    turn->GetComponent<UIRect>()->SetStretch({0, 0}, {1, 1}, 214, 332, 8, 134);
    ui.Panel(turn, ink::kClear, 0, false)->raycastTarget = true;
    turn->AddComponent<PreviewDrag>();

    // The wallet and the best score.
    GameObject* icon = nullptr;
    page->textCoin = ui.Counter("CoinCounter", canvas, {0, 1}, {12, -14}, {0, 1}, icon);
    ui.CoinIcon(icon);
    page->textKey = ui.Counter("KeyCounter", canvas, {0, 1}, {142, -14}, {0, 1}, icon);
    ui.KeyIcon(icon);
    GameObject* best = ui.Element("BestPanel", canvas, {1, 1}, {150, 46}, {-12, -14}, {1, 1});
    ui.Panel(best, ink::kPanel, 14);
    GameObject* bestText = ui.Element("TextHighScore", best, {0.5f, 0.5f}, {136, 40});
    page->textHighScore = ui.Text(bestText, "0", 28, ink::kGold);
    auto* effect = bestText->AddComponent<EffectUpScore>();
    effect->timeEffect = 40;
    effect->colorEffect = ink::kTitle;

    // The tabs.
    GameObject* tabs = ui.Element("Tabs", canvas, {0.5f, 1}, {456, 52}, {0, -72}, {0.5f, 1});
    Button* tabHero = ui.TextButton("TabHero", tabs, {-152, 0}, {148, 52}, ink::kButton, "heroCharacters",
                                    OnPage(self, [](PageConstructHero& p) { p.ButtonBuyHeroClick(1); }));
    page->textCharactersA = tabHero->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    Button* tabSkis = ui.TextButton("TabSkis", tabs, {4, 0}, {156, 52}, ink::kButton, "heroHoverboard",
                                    OnPage(self, [](PageConstructHero& p) { p.ButtonBuySkisClick(1); }));
    page->textHoverboardA = tabSkis->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    GameObject* tabPet = ui.Element("TabPet", tabs, {0.5f, 0.5f}, {132, 52}, {160, 0});
    ui.Panel(tabPet, ink::kButton, 18);
    PetTabIcon(ui, ui.Element("Icon", tabPet, {0.5f, 0.5f}, {44, 44}));
    ui.Clickable(tabPet, OnPage(self, [](PageConstructHero& p) { p.ButtonBuyPetClick(1); }));
    page->tabHero = tabHero->gameObject();
    page->tabSkis = tabSkis->gameObject();
    page->tabPet = tabPet;

    // The badge next to the preview, shared by the panels.
    GameObject* badges = ui.Element("Badges", canvas, {0.5f, 0.5f}, {10, 10}, {170, 200});
    page->iconHeroSale = SaleBadge(ui, badges, {0.5f, 0.5f}, {0, 0}, 1.3f);
    page->iconSkisSale = SaleBadge(ui, badges, {0.5f, 0.5f}, {0, 0}, 1.3f);
    page->iconPetSale = SaleBadge(ui, badges, {0.5f, 0.5f}, {0, 0}, 1.3f);
    page->iconHeroSale.Get()->SetName("SaleHero");
    page->iconSkisSale.Get()->SetName("SaleSkis");
    page->iconPetSale.Get()->SetName("SalePet");
    for (ObjectHandle b : {page->iconHeroSale, page->iconSkisSale, page->iconPetSale}) b.Get()->SetActive(false);

    PanelParts hero = BuildPanel(ui, canvas, "PanelBuyHero", "ItemHero", "ButtonCoinHero",
                                 OnPage(self, [](PageConstructHero& p) { p.ButtonCoinHeroClick(); }),
                                 &page->textCharactersB, "heroCharacters");
    PanelParts skis = BuildPanel(ui, canvas, "PanelBuySkis", "ItemSkis", "ButtonCoinSkis",
                                 OnPage(self, [](PageConstructHero& p) { p.ButtonCoinSkisClick(); }),
                                 &page->textHoverboardB, "heroHoverboard");
    PanelParts pet = BuildPanel(ui, canvas, "PanelBuyPet", "ItemPet", "ButtonCoinPet",
                                OnPage(self, [](PageConstructHero& p) { p.ButtonCoinPetClick(); }), nullptr, nullptr);
    page->panelBuyHero = hero.panel;
    page->panelBuySkis = skis.panel;
    page->panelBuyPet = pet.panel;
    page->textValueHero = hero.value;
    page->textValueSkis = skis.value;
    page->textValuePet = pet.value;
    page->textNoteHero = hero.note;
    page->textNoteSkis = skis.note;
    page->textNotePet = pet.note;
    page->contentHero = hero.content;
    page->contentSkis = skis.content;
    page->contentPet = pet.content;
    page->itemTempHero = hero.item;
    page->itemTempSkis = skis.item;
    page->itemTempPet = pet.item;
    // The page leaves a pet item's badge as the template has it (a pet's
    // sale shows beside the preview): hidden, or every pet would read as on sale.
    if (Transform* badge = pet.item->transform().Find("Sale")) badge->gameObject()->SetActive(false);
    page->buttonCoinHero = hero.button;
    page->buttonCoinSkis = skis.button;
    page->buttonCoinPet = pet.button;
    // Runners stand in the item; boards lie across it; pets hover.
    page->scaleShowThumHero = {0.3f, 0.3f, 0.3f};
    page->scaleShowThumSkis = {0.3f, 0.3f, 0.3f};
    page->scaleShowThumPet = {0.5f, 0.5f, 0.5f};

    // Leaving: home on the left, the rankings in the middle, play on the right.
    GameObject* home = ui.Element("ButtonGoHome", canvas, {0, 0}, {140, 66}, {14, 20}, {0, 0});
    ui.Panel(home, ink::kButton, 22);
    ui.Lang(ui.Element("Caption", home, {0.5f, 0.5f}, {124, 52}), "playGoHome", 28);
    ui.Clickable(home, OnPage(self, [](PageConstructHero& p) { p.ButtonGoHomeClick(); }));
    GameObject* rank = ui.Element("ButtonRank", canvas, {0.5f, 0}, {76, 66}, {-10, 20}, {0.5f, 0});
    ui.Panel(rank, ink::kButton, 22);
    TrophyIcon(ui, ui.Element("Icon", rank, {0.5f, 0.5f}, {44, 44}));
    ui.Clickable(rank, OnPage(self, [](PageConstructHero& p) { p.ButtonRankClick(); }));
    GameObject* play = ui.Element("ButtonPlay", canvas, {1, 0}, {170, 66}, {-14, 20}, {1, 0});
    ui.Panel(play, ink::kBuy, 22);
    page->textPlay = ui.Lang(ui.Element("Caption", play, {0.5f, 0.5f}, {150, 52}), "menuPlay", 32);
    ui.Clickable(play, OnPage(self, [](PageConstructHero& p) { p.ButtonPlayClick(); }));

    hero.panel->SetActive(true);
    skis.panel->SetActive(false);
    pet.panel->SetActive(false);
    container->SetActive(false);
}

void ConnectHeroPage() {
    Links::startHeroPage = [] {
        if (PageConstructHero* page = PageConstructHero::Main()) page->CallStart();
    };
}

}  // namespace td
