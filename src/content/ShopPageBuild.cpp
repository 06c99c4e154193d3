// The shop as the editor lays it out: the wallet and the best score at the
// top, three tabs (single-use items, upgrades, pets), each panel a list
// that scrolls up and down under the finger, and the leaving buttons.
// Single-use prices are the rows' price labels.
#include <string>

#include "content/ItemIcons.h"
#include "content/ResultScreens.h"
#include "content/SceneParts.h"
#include "content/ShopBuild.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "ui/ButtonBuyItem.h"
#include "ui/ButtonPetFlyItem.h"
#include "ui/ButtonUpgradesItem.h"
#include "ui/BuyItemController.h"
#include "ui/MenuLinks.h"
#include "ui/PageShopItems.h"
#include "ui/UpgradesController.h"
#include "world/EffectUpScore.h"

namespace td {

namespace {

constexpr Color kBackdrop = Color::Hex(0x241834);
// Also the colour of the tick marks on the upgrade bars, so they look like gaps through which the
// row shows.
constexpr Color kRow{0.29f, 0.21f, 0.37f, 1.0f};
// The list frame is 16 wider than a row, 8 on each side: 448 + 16 = 464.
constexpr float kRowWidth = 448, kRowGap = 8;

// Wraps a method as a click callback. It keeps a handle and looks the component up again at each
// click, so a click after the object is gone, or when it has no T, does nothing. T comes from the
// method pointer. The object need not be the page: the buy buttons pass themselves.
template <class T>
std::function<void()> OnPage(ObjectHandle cam, void (T::*op)()) {
    return [cam, op] {
        if (GameObject* o = cam.Get())
            if (auto* p = o->GetComponent<T>()) (p->*op)();
    };
}

// A list that scrolls vertically between the title and the leaving
// buttons, whatever the screen's height. Returns its content.
GameObject* List(Ui& ui, GameObject* panel, const char* name) {
    // The 400 of height is only a start value, since the stretch below ties the view to the canvas
    // height.
    GameObject* view = ui.Element(name, panel, {0.5f, 0.5f}, {kRowWidth + 16, 400});
    // Both horizontal anchors lie on the centre line, so the negative insets push the edges
    // outwards: 232 each way gives a width of 464. The 100 below clears the leaving buttons, which
    // end at 20 + 66 = 86, and the 176 above clears the titles, which end at 134 + 36 = 170. Move
    // any of those and these two numbers must follow.
    view->GetComponent<UIRect>()->SetStretch({0.5f, 0}, {0.5f, 1}, -(kRowWidth + 16) / 2, 100, -(kRowWidth + 16) / 2,
                                             176);
    // The ScrollView sits on this same object, so the panel takes touches itself: a drag that
    // starts in a gap between rows still lands on the list.
    ui.Panel(view, {0, 0, 0, 0.2f}, 18, false)->raycastTarget = true;
    GameObject* viewport = ui.Element("Viewport", view, {0.5f, 0.5f}, {kRowWidth, 390});
    // Insets of 8 at the sides bring the 464 of the view back to exactly one row width, 448.
    viewport->GetComponent<UIRect>()->SetStretch({0, 0}, {1, 1}, 8, 6, 8, 6);
    // Cuts off the rows that are scrolled past the viewport's edges, which would otherwise be
    // drawn over the title and the buttons.
    viewport->AddComponent<RectMask>();
    // Anchor and pivot are both at the top, so the content grows downwards as rows are added and
    // the first row stays at the top edge.
    GameObject* content = ui.Element("Content", viewport, {0.5f, 1}, {kRowWidth, 400}, {0, 0}, {0.5f, 1});
    auto* column = content->AddComponent<LayoutGroup>();
    column->axis = LayoutAxis::Vertical;
    column->spacing = kRowGap;
    column->crossAlign = 0.5f;
    // Sets the content's height from its rows, which is what gives the scroll its range. Four item
    // rows make 4 * 128 + 3 * 8 = 536, six upgrade rows 6 * 118 + 5 * 8 = 748.
    content->AddComponent<ContentSizeFitter>()->fitHeight = true;
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->content = content->GetComponent<UIRect>();
    scroll->viewport = viewport->GetComponent<UIRect>();
    scroll->horizontal = false;
    return content;
}

// The row is placed at zero because the content's LayoutGroup stacks its children. Only the height
// is the caller's choice.
GameObject* Row(Ui& ui, GameObject* content, const std::string& name, float height) {
    GameObject* row = ui.Element(name.c_str(), content, {0.5f, 1}, {kRowWidth, height}, {0, 0}, {0.5f, 1});
    ui.Panel(row, kRow, 14, false);
    return row;
}

// Caption and note of a row, left of its button.
void RowTexts(Ui& ui, GameObject* row, float height, LabelRef& caption, LabelRef& note) {
    // Both labels start empty and are written into the caller's references, which are fields of
    // the page, so the page can fill them in later. The left edge at 84 clears the icon, which
    // ends at 42 + 32 = 74.
    caption = ui.Text(ui.Element("TextCaption", row, {0, 1}, {230, 32}, {84, -8}, {0, 1}), "", 24, ink::kTitle,
                      FontRole::A, TextAnchor::MiddleLeft);
    // The note starts 40 below the row's top and is height - 66 tall, so it ends 26 above the
    // bottom at any row height. For an upgrade row that is 118 - 40 - 52 = 26, just where the
    // progress track ends (12 + 14).
    Label* n = ui.Text(ui.Element("TextNote", row, {0, 1}, {228, height - 66}, {84, -40}, {0, 1}), "", 16,
                       ink::kTextDim, FontRole::B, TextAnchor::UpperLeft, 0);
    n->wrap = true;
    note = n;
}

// The price with its coin, over the button.
Label* PriceTag(Ui& ui, GameObject* parent, Vec2 pos, const std::string& price) {
    // Hangs from the parent's top right corner, so a negative x and y move it inwards. The label
    // is returned because the caller hands it on to the row's controller and button.
    GameObject* tag = ui.Element("Price", parent, {1, 1}, {120, 30}, pos, {1, 1});
    GameObject* coin = ui.Element("CoinIcon", tag, {0, 0.5f}, {30, 30}, {14, 0});
    // Shrinks the coin from 30 to 22.5 without touching its layout size. Centred at 14 it ends
    // near 25, short of the text at 30.
    coin->transform().SetLocalScale({0.75f, 0.75f, 1});
    ui.CoinIcon(coin);
    return ui.Text(ui.Element("TextCost", tag, {0, 0.5f}, {92, 30}, {30, 0}, {0, 0.5f}), price, 22, ink::kGold,
                   FontRole::A, TextAnchor::MiddleLeft);
}

// The item icons, drawn into a 64 x 64 element.
void ItemIcon(Ui& ui, GameObject* row, int code) {
    GameObject* icon = ui.Element("Icon", row, {0, 0.5f}, {64, 64}, {42, 0});
    ui.Disc("Back", icon, {0, 0}, 64, ink::kCardLight);
    // Only the hoverboard draws into this element; the other pictures are built straight on the
    // icon.
    GameObject* inner = ui.Element("Picture", icon, {0.5f, 0.5f}, {30, 30});
    switch (code) {
        case kShopHoverboard:
            inner->transform().SetLocalScale({1.6f, 1.6f, 1});
            inner->transform().SetLocalEulerAngles({0, 0, 20});
            ui.BoardIcon(inner);
            break;
        case kShopChestBox:
            ui.Panel(ui.Element("Chest", icon, {0.5f, 0.5f}, {40, 28}, {0, -5}), ink::kButton, 6, false);
            ui.Panel(ui.Element("Lid", icon, {0.5f, 0.5f}, {44, 13}, {0, 10}), ink::kButtonRim, 5, false);
            ui.Disc("Lock", icon, {0, 2}, 12, ink::kGold);
            break;
        case kShopHeadStart:
            ui.Bar("Shaft", icon, {0, -6}, {10, 30}, ink::kText);
            ui.Bar("HeadLeft", icon, {-8, 8}, {9, 24}, ink::kText, -40);
            ui.Bar("HeadRight", icon, {8, 8}, {9, 24}, ink::kText, 40);
            break;
        // The score booster comes here, and so would a code with no case of its own: a new item
        // needs its own case or it shows the "x2" coin.
        default:
            ui.Disc("Face", icon, {0, 0}, 46, ink::kGold);
            ui.Text(ui.Element("Times", icon, {0.5f, 0.5f}, {50, 40}), "x2", 26, ink::kText);
            break;
    }
}

// The power-up icons, one colour each.
void UpgradeIcon(Ui& ui, GameObject* row, int code) {
    // Indexed by upgrade code, like the picture table below and the rows in BuildUpgrades. The
    // three must keep the same order, or a row shows another power-up's colour or picture. The
    // modulo wraps a code past the end, so 6 would look like 0.
    static const Color colors[] = {Color::Hex(0xf95738), Color::Hex(0x80ed99), Color::Hex(0x5ec8f2),
                                   Color::Hex(0xffc21a), Color::Hex(0xb388eb), Color::Hex(0xff006e)};
    // The power-up's own picture, not a letter of its English name.
    static const IconKind kinds[] = {IconKind::jetpack,    IconKind::sneakers, IconKind::magnet,
                                     IconKind::multiplier, IconKind::cable,    IconKind::hoverboard};
    GameObject* icon = ui.Element("Icon", row, {0, 0.5f}, {64, 64}, {42, 0});
    ui.Disc("Back", icon, {0, 0}, 64, colors[code % 6]);
    // Covers all but the rim of the coloured disc, leaving a ring (64 - 54) / 2 = 5 wide.
    ui.Disc("Inner", icon, {0, 0}, 54, ink::kCard);
    ui.Element("Mark", icon, {0.5f, 0.5f}, {46, 46})->AddComponent<Image>()->sprite = MakeIcon(kinds[code % 6]).sprite;
}

// Shared by the item and upgrade rows. It hooks up no click: the caller adds its own component and
// listener to the returned button. Each call also adds one caption to the page's textBuy, here
// four items and then six upgrades.
Button* BuyButton(Ui& ui, GameObject* parent, const std::string& name, Vec2 pos, PageShopItems& page) {
    GameObject* b = ui.Element(name.c_str(), parent, {1, 0}, {112, 46}, pos, {1, 0});
    ui.Panel(b, ink::kBuy, 14)->raycastTarget = true;
    Label* caption = ui.Lang(ui.Element("Caption", b, {0.5f, 0.5f}, {100, 40}), "shopButtonBuy", 24);
    page.textBuy.push_back(caption);
    return b->AddComponent<Button>();
}

// One line of the item table. The member pointers name the page fields that receive the row's
// labels, so one loop can fill differently named fields.
struct SingleItem {
    int code;
    // Text rather than a number, as it goes straight into the price label.
    const char* price;
    LabelRef PageShopItems::*caption;
    LabelRef PageShopItems::*note;
};

// Makes one row per table entry and gives its labels to both the row's BuyItemController and the
// button's ButtonBuyItem. The wallet label must already exist, since each button keeps a reference
// to it.
void BuildItems(Ui& ui, GameObject* panel, PageShopItems& page, LabelRef coin) {
    GameObject* content = List(ui, panel, "ListItems");
    const SingleItem items[] = {
        {kShopHoverboard, "300", &PageShopItems::textHoverboard, &PageShopItems::textHoverboardNote},
        {kShopChestBox, "1000", &PageShopItems::textChestBox, &PageShopItems::textChestBoxNote},
        {kShopHeadStart, "1500", &PageShopItems::textHeadStart, &PageShopItems::textHeadStartNote},
        {kShopScoreBooster, "1200", &PageShopItems::textScoreBooster, &PageShopItems::textScoreBoosterNote}};
    for (const SingleItem& it : items) {
        const float h = 128;
        GameObject* row = Row(ui, content, "Item_" + std::to_string(it.code), h);
        ItemIcon(ui, row, it.code);
        RowTexts(ui, row, h, page.*(it.caption), page.*(it.note));
        Label* total = ui.Text(ui.Element("TextTotal", row, {0, 0}, {230, 24}, {84, 8}, {0, 0}), "", 18, ink::kText,
                               FontRole::B, TextAnchor::MiddleLeft, 0);
        // The controller sits on the row and the buying component on the button. Both need the
        // same item code, so both take it from the table entry.
        auto* ctl = row->AddComponent<BuyItemController>();
        ctl->codeItem = it.code;
        ctl->textTotal = total;
        Label* cost = PriceTag(ui, row, {-10, -14}, it.price);
        Button* b = BuyButton(ui, row, "ButtonBuy_" + std::to_string(it.code), {-10, 14}, page);
        auto* buy = b->gameObject()->AddComponent<ButtonBuyItem>();
        buy->codeItem = it.code;
        buy->textCost = cost;
        // The same label as the controller's textTotal: the button's note and the row's total
        // share one line of text, and whichever writes last is what shows.
        buy->textNote = total;
        buy->textCoin = coin;
        buy->colorNotCoin = {1, 0.25f, 0.25f, 1};
        // The handle is to the button's own object, where ButtonBuyItem was just added, not to the
        // page.
        b->onClick.AddListener(OnPage(b->gameObject(), &ButtonBuyItem::ButtonClick));
        page.listSingleItems.push_back(row);
    }
}

// Holds no code: an entry's place in the table is its upgrade code.
struct UpgradeRow {
    LabelRef PageShopItems::*caption;
    LabelRef PageShopItems::*note;
};

// Like BuildItems, but the row and its button also share a progress bar, and the code is the loop
// index.
void BuildUpgrades(Ui& ui, GameObject* panel, PageShopItems& page, LabelRef coin) {
    GameObject* content = List(ui, panel, "ListUpgrades");
    const UpgradeRow rows[] = {{&PageShopItems::textJetpack, &PageShopItems::textJetpackNote},
                               {&PageShopItems::textSuperSneaker, &PageShopItems::textSuperSneakerNote},
                               {&PageShopItems::textMagnet, &PageShopItems::textMagnetNote},
                               {&PageShopItems::textMultiplier, &PageShopItems::textMultiplierNote},
                               {&PageShopItems::textHoverbike, &PageShopItems::textHoverbikeNote},
                               {&PageShopItems::textHoverboardU, &PageShopItems::textHoverboardUNote}};
    for (int code = 0; code < 6; ++code) {
        const float h = 118;
        GameObject* row = Row(ui, content, "Upgrade_" + std::to_string(code), h);
        UpgradeIcon(ui, row, code);
        RowTexts(ui, row, h, page.*(rows[code].caption), page.*(rows[code].note));
        // Ten steps of the level along the bottom, over a dark track.
        GameObject* track = ui.Element("ProgressTrack", row, {0, 0}, {224, 14}, {84, 12}, {0, 0});
        ui.Panel(track, ink::kOutline, 7, false);
        // The bar is cut off at fillAmount of its width, and the marks stand 224 / 10 = 22.4
        // apart, so each tenth ends on a mark: 0.3 reaches 67.2, the third one. Changing the
        // track's width means changing the marks' spacing too.
        Image* fill = ui.Panel(ui.Element("Progress", track, {0.5f, 0.5f}, {224, 14}), ink::kKey, 7, false);
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Horizontal;
        fill->fillAmount = 0;
        for (int i = 1; i < 10; ++i)
            ui.Panel(ui.Element("Step", track, {0, 0.5f}, {2, 14}, {22.4f * static_cast<float>(i), 0}), kRow, 0, false);
        // Lies over the same strip as the progress track (8 to 32 against 12 to 26 from the
        // bottom), so it has to be empty while the bar is to be read.
        Label* error = ui.Text(ui.Element("TextError", row, {0, 0}, {230, 24}, {84, 8}, {0, 0}), "", 18,
                               {1, 0.25f, 0.25f, 1}, FontRole::B, TextAnchor::MiddleLeft, 0);
        Label* cost = PriceTag(ui, row, {-10, -14}, "500");
        auto* ctl = row->AddComponent<UpgradesController>();
        ctl->codeItem = code;
        // The filled image itself, not the track around it; the button gets the same object below.
        ctl->progressBox = fill->gameObject();
        ctl->textCost = cost;
        ctl->textNote = error;
        // The button two levels below the row, as the row reads it.
        GameObject* side = ui.Element("Side", row, {1, 0}, {120, 60}, {0, 0}, {1, 0});
        // The side box sits in the row's bottom right corner with no offset, so the same {-10, 14}
        // puts the button where the item rows have theirs.
        Button* b = BuyButton(ui, side, "ButtonUpgrade_" + std::to_string(code), {-10, 14}, page);
        auto* up = b->gameObject()->AddComponent<ButtonUpgradesItem>();
        up->codeItem = code;
        up->progressBox = fill->gameObject();
        up->textCost = cost;
        up->textNote = error;
        up->textCoin = coin;
        b->onClick.AddListener(OnPage(b->gameObject(), &ButtonUpgradesItem::ButtonClick));
    }
}

// Builds an empty list and one hidden pattern row, and hands both to the page. No pet is put into
// the list here.
void BuildPets(Ui& ui, GameObject* panel, PageShopItems& page) {
    GameObject* content = List(ui, panel, "ListPets");
    page.contentPet = content;
    // A child of the panel, not of the list's content, so the column neither places it nor counts
    // its height.
    GameObject* row = ui.Element("PetRow", panel, {0.5f, 1}, {kRowWidth, 92}, {0, 0}, {0.5f, 1});
    ui.Panel(row, kRow, 14, false);
    // Disc positions count from the centre: -224 + 42 = -182, the same spot as 42 from the left
    // edge in the other rows.
    ui.Disc("Icon", row, {-kRowWidth / 2 + 42, 0}, 60, ink::kCardLight);
    Label* name = ui.Text(ui.Element("TextName", row, {0, 0.5f}, {220, 80}, {84, 0}, {0, 0.5f}), "", 17, ink::kText,
                          FontRole::B, TextAnchor::MiddleLeft, 0);
    name->wrap = true;
    GameObject* b = ui.Element("ButtonBuyPet", row, {1, 0.5f}, {130, 52}, {-10, 0}, {1, 0.5f});
    ui.Panel(b, ink::kGold, 14)->raycastTarget = true;
    ui.Text(ui.Element("TextCost", b, {0.5f, 0.5f}, {120, 44}), "", 22, ink::kText);
    b->AddComponent<Button>();
    // Reads the page's wallet label at once, so the counters must be made before this function
    // runs.
    b->AddComponent<ButtonPetFlyItem>()->textCoin = page.textCoin;
    row->SetActive(false);
    // Marked as a prefab and switched off just above: the row is a pattern, not something to show
    // as it stands.
    row->MarkPrefab(true);
    page.itemTempPet = row;
}

}  // namespace

// Builds the page from back to front and fills in the component's fields on the way. The order
// matters in places: the page component comes first because the parts are stored in it, and the
// coin counter comes before the three panels because their buttons refer to it.
void BuildShopPage(World& w) {
    Ui ui{w};
    GameObject* container = w.CreateObject("ContainShopItem");
    Modules::containShopItem = container;
    GameObject* cam = w.CreateObject("MainCamera", &container->transform());
    auto* page = cam->AddComponent<PageShopItems>();
    // The tab and leaving buttons capture this handle rather than the page pointer, so their
    // callbacks can tell when the page is gone.
    const ObjectHandle self = cam;

    GameObject* canvas = PageCanvas(w, "CanvasShopItem", container);
    // The shop covers the menu and takes every touch that misses its controls.
    ui.Panel(ui.Stretch("Backdrop", canvas), kBackdrop, 0, false)->raycastTarget = true;

    // Counter hands back its icon element through this variable. It is used again for the keys, so
    // each icon must be drawn before the next Counter call.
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

    // The three tabs fit the 456 of width, counted from the centre: -226 to -78, -74 to 82 and 94
    // to 226. A wider tab means moving its neighbours.
    GameObject* tabs = ui.Element("Tabs", canvas, {0.5f, 1}, {456, 52}, {0, -72}, {0.5f, 1});
    Button* items = ui.TextButton("TabBuyItem", tabs, {-152, 0}, {148, 52}, ink::kButton, "shopBuyItem",
                                  OnPage(self, &PageShopItems::ButtonBuyItemClick));
    // Relies on TextButton naming its label's child "Caption"; the result of the search is used
    // without a test.
    page->textBuyItemA = items->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    Button* ups = ui.TextButton("TabUpgrades", tabs, {4, 0}, {156, 52}, ink::kButton, "shopUpgrades",
                                OnPage(self, &PageShopItems::ButtonUpgradesClick));
    page->textUpgradeA = ups->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    // The longest names (French "ACHETER DES OBJETS") take two lines, a
    // little smaller, inside their tab.
    for (Label* caption : {page->textBuyItemA.Get(), page->textUpgradeA.Get()}) {
        caption->wrap = true;
        caption->bestFit = true;
        caption->minFontSize = 14;
        caption->lineSpacing = 0.9f;
    }
    // Put together by hand because this tab carries a picture where the other two have a caption.
    GameObject* pets = ui.Element("TabPetFly", tabs, {0.5f, 0.5f}, {132, 52}, {160, 0});
    ui.Panel(pets, ink::kButton, 18);
    PetTabIcon(ui, ui.Element("Icon", pets, {0.5f, 0.5f}, {44, 44}));
    ui.Clickable(pets, OnPage(self, &PageShopItems::ButtonBuyPetFlyClick));
    page->tabBuyItem = items->gameObject();
    page->tabUpgrades = ups->gameObject();
    page->tabPetFly = pets;

    // Each panel covers the whole canvas, so its titles and list are placed in canvas measures,
    // and switching one object shows or hides a tab's entire contents.
    GameObject* panelItems = ui.Stretch("PanelBuyItem", canvas);
    GameObject* title = ui.Element("TextTitle", panelItems, {0, 1}, {240, 36}, {18, -134}, {0, 1});
    page->textBuyItemB = ui.Lang(title, "shopBuyItem", 28, false, ink::kTitle);
    page->textBuyItemB.Get()->alignment = TextAnchor::MiddleLeft;
    GameObject* single = ui.Element("TextSingleUse", panelItems, {1, 1}, {190, 36}, {-18, -134}, {1, 1});
    page->textSingleUse = ui.Lang(single, "shopSingleUse", 22, false, ink::kTextDim);
    page->textSingleUse.Get()->alignment = TextAnchor::MiddleRight;
    // The wallet label is passed on to every buy button; all of them refer to the one counter at
    // the top.
    BuildItems(ui, panelItems, *page, page->textCoin);

    GameObject* panelUps = ui.Stretch("PanelUpgrades", canvas);
    GameObject* upTitle = ui.Element("TextTitle", panelUps, {0, 1}, {300, 36}, {18, -134}, {0, 1});
    page->textUpgradeB = ui.Lang(upTitle, "shopUpgrades", 28, false, ink::kTitle);
    page->textUpgradeB.Get()->alignment = TextAnchor::MiddleLeft;
    BuildUpgrades(ui, panelUps, *page, page->textCoin);

    GameObject* panelPets = ui.Stretch("PanelPetFly", canvas);
    BuildPets(ui, panelPets, *page);
    page->panelBuyItem = panelItems;
    page->panelUpgrades = panelUps;
    page->panelPetFly = panelPets;

    GameObject* home = ui.Element("ButtonGoHome", canvas, {0, 0}, {140, 66}, {14, 20}, {0, 0});
    ui.Panel(home, ink::kButton, 22);
    ui.Lang(ui.Element("Caption", home, {0.5f, 0.5f}, {124, 52}), "playGoHome", 28);
    ui.Clickable(home, OnPage(self, &PageShopItems::ButtonGoHomeClick));
    GameObject* rank = ui.Element("ButtonRank", canvas, {0.5f, 0}, {76, 66}, {-10, 20}, {0.5f, 0});
    ui.Panel(rank, ink::kButton, 22);
    TrophyIcon(ui, ui.Element("Icon", rank, {0.5f, 0.5f}, {44, 44}));
    ui.Clickable(rank, OnPage(self, &PageShopItems::ButtonRankClick));
    GameObject* play = ui.Element("ButtonPlay", canvas, {1, 0}, {170, 66}, {-14, 20}, {1, 0});
    ui.Panel(play, ink::kBuy, 22);
    page->textPlay = ui.Lang(ui.Element("Caption", play, {0.5f, 0.5f}, {150, 52}), "menuPlay", 32);
    ui.Clickable(play, OnPage(self, &PageShopItems::ButtonPlayClick));

    // Leaves the items panel as the only one switched on, matching the first tab.
    panelUps->SetActive(false);
    panelPets->SetActive(false);
    // The whole page starts hidden, and its parts keep their own on and off states beneath the
    // container.
    container->SetActive(false);
}

// The link looks the page up when it is called, not now, so it holds no pointer to it, and with no
// page it does nothing.
void ConnectShopPage() {
    auto start = [] {
        if (PageShopItems* page = PageShopItems::Main()) page->CallStart();
    };
    Links::startShopPage = start;
    Links::startShopPage = start;
    RegisterShopDump();
}

}  // namespace td
