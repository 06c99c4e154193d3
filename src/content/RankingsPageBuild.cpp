// The rankings page and the rival panel as the scene has them: the page's
// header with the run's numbers, the country and multiplayer tabs over one
// scrolling board each, the loading notices, the leaving buttons; in the
// HUD, the rival panel at the top left and its pop-ups under the score.
#include <cmath>

#include "content/MeshKit.h"
#include "content/RankingsBuild.h"
#include "content/SceneParts.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "platform/Services.h"
#include "services/AvatarImages.h"
#include "services/GetCountryPlayer.h"
#include "services/LoadListEnemy.h"
#include "services/PageAchievement.h"
#include "services/RivalPanel.h"
#include "ui/PageMainGame.h"
#include "world/AutoDisableMe.h"
#include "world/EffectUpScore.h"
#include "world/RotateQuads.h"

namespace td {

namespace {

constexpr Color kRow{0.29f, 0.21f, 0.37f, 1.0f};
constexpr Color kRowLine{0.38f, 0.28f, 0.50f, 1.0f};
// A row, left to right: rank, avatar, name, score. The name takes what the
// others leave; a mark or button added to a row narrows it.
constexpr float kNameWidth = 190;

// The waiting spinner over a row's picture while it downloads: a ring of
// dots fading behind the brightest, turning clockwise, gone as soon as the
// picture (or the stand-in for one that failed) is there.
void AvatarSpinner(Ui& ui, GameObject* avatar, Image* picture) {
    GameObject* spinner = ui.Element("Loading", avatar, {0.5f, 0.5f}, {40, 40});
    constexpr int kDots = 8;
    constexpr float kRadius = 14, kPi = 3.14159265f;
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 leads; the others trail it against the turn.
        const float a = kPi / 2 + static_cast<float>(i) * 2 * kPi / kDots;
        Color c = ink::kText;
        c.a = 1.0f - 0.11f * static_cast<float>(i);
        ui.Disc("Dot", spinner, {kRadius * std::cos(a), kRadius * std::sin(a)}, 8 - 0.5f * static_cast<float>(i), c);
    }
    spinner->AddComponent<RotateQuads>()->speedRotate = -300;
    spinner->AddComponent<AutoDisableMe>()->imageCheck = picture;
}

// One board: "Content" in a clipped, scrolling viewport, with the row
// template "Item" (Avatar, Name, Score, Index).
GameObject* BoardTemplate(Ui& ui, GameObject* parent, const char* name) {
    // As tall as its tab's container: from under the tabs to above the
    // leaving buttons, whatever the screen's height.
    GameObject* board = ui.Element(name, parent, {0.5f, 1}, {440, 366}, {0, 0}, {0.5f, 1});
    board->GetComponent<UIRect>()->SetStretch({0.5f, 0}, {0.5f, 1}, -220, 0, -220, 0);
    // The board takes the touches on its rows: a drag scrolls it.
    ui.Panel(board, ink::kCard, 18)->raycastTarget = true;
    GameObject* viewport = ui.Element("Viewport", board, {0.5f, 0.5f}, {424, 350});
    viewport->GetComponent<UIRect>()->SetStretch({0, 0}, {1, 1}, 8, 8, 8, 8);
    viewport->AddComponent<RectMask>();  // rows past the frame neither show nor take touches
    GameObject* content = ui.Element("Content", viewport, {0.5f, 1}, {424, 350}, {0, 0}, {0.5f, 1});
    auto* scroll = board->AddComponent<ScrollView>();
    scroll->content = content->GetComponent<UIRect>();
    scroll->viewport = viewport->GetComponent<UIRect>();
    scroll->horizontal = false;
    GameObject* item = ui.Element("Item", content, {0.5f, 1}, {420, 58}, {0, -2}, {0.5f, 1});
    ui.Panel(item, kRow, 12, false)->color = kRow;
    ui.Text(ui.Element("Index", item, {0, 0.5f}, {40, 40}, {22, 0}), "1", 22, ink::kTitle);
    GameObject* avatar = ui.Element("Avatar", item, {0, 0.5f}, {48, 48}, {72, 0});
    auto* picture = avatar->AddComponent<Image>();
    picture->sprite = Modules::iconAvatarNull.sprite;
    AvatarSpinner(ui, avatar, picture);
    // A proved score (the server replayed its run) wears a tick on the
    // avatar's corner; hidden until the board says so.
    GameObject* mark = ui.Element("Verified", avatar, {1, 0}, {22, 22}, {-3, 3});
    mark->AddComponent<Image>()->sprite = MakeVerifiedSprite();
    mark->SetActive(false);
    // A player's name as typed (no colour tags), shrunk a little at most and
    // then cut with an ellipsis, so a long one stays readable.
    Label* player = ui.Text(ui.Element("Name", item, {0, 0.5f}, {kNameWidth, 40}, {104, 0}, {0, 0.5f}), "", 22,
                            ink::kText, FontRole::A, TextAnchor::MiddleLeft);
    player->richText = false;
    player->minFontSize = 18;
    player->ellipsis = true;
    ui.Text(ui.Element("Score", item, {1, 0.5f}, {110, 40}, {-12, 0}, {1, 0.5f}), "0", 22, ink::kGold, FontRole::A,
            TextAnchor::MiddleRight);
    board->SetActive(false);
    return board;
}

GameObject* LoadingNotice(Ui& ui, GameObject* parent, const char* name, PageAchievement& page) {
    GameObject* notice = ui.Element(name, parent, {0.5f, 0.5f}, {300, 60}, {0, 0});
    page.languageTexts.push_back({ui.Lang(notice, "topLoading", 26), "topLoading"});
    return notice;
}

// A text button whose caption the page writes in the player's language.
Button* CaptionedButton(Ui& ui, PageAchievement& page, const char* name, GameObject* parent, Vec2 pos, Vec2 size,
                        Color c, const char* key, std::function<void()> onClick) {
    Button* b = ui.TextButton(name, parent, pos, size, c, key, std::move(onClick));
    if (Transform* t = b->transform().Find("Caption"))
        page.languageTexts.push_back({t->gameObject()->GetComponent<Label>(), key});
    return b;
}

// Far below the track and behind the main camera, out of every other
// camera's reach.
constexpr Vec3 kStage{0, -700, -300};
constexpr Color kPageBackdrop = Color::Hex(0x241834);

// The character's stage: a small gold podium, the camera in front of it
// drawing into the band kept for it, and a camera behind everything that
// paints the page's backdrop (the page's own panel is see-through so the
// stage shows).
void BuildStage(Ui& ui, GameObject* root, PageAchievement& p, GameObject* view) {
    World& w = ui.w;
    GameObject* backdrop = w.CreateObject("BackdropCamera", &root->transform());
    auto* back = backdrop->AddComponent<Camera>();
    back->depth = 9;
    back->clearFlags = CameraClear::SolidColor;
    back->backgroundColor = kPageBackdrop;
    back->cullingMask = LayerMask::None();
    back->farClipPlane = 1;

    GameObject* stage = w.CreateObject("StageAchievement", &root->transform());
    stage->transform().SetPosition(kStage);
    auto material = std::make_shared<Material>();
    material->name = "StageAchievement";
    PropBuilder props(w, &stage->transform(), material, false);
    props.Cylinder({0, -0.26f, 0}, 1.25f, 0.18f, 28, ink::kGoldRim);
    props.Cylinder({0, -0.1f, 0}, 1.12f, 0.1f, 28, ink::kGold);

    GameObject* camObject = w.CreateObject("HeroCamera", &root->transform());
    camObject->transform().SetPosition(kStage + Vec3{0, 2.0f, -8.6f});
    camObject->transform().SetEulerAngles({6, 0, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 10;
    cam->fieldOfView = 30;
    cam->farClipPlane = 30;
    cam->clearFlags = CameraClear::DepthOnly;
    p.heroCamera = cam;
    p.heroView = view;
    p.pointShowHero = kStage;
    p.scaleShowHero = {1, 1, 1};
}

// A tab: a button lit while its list shows, with a bar under its caption.
GameObject* TabButton(Ui& ui, PageAchievement& p, const char* name, GameObject* parent, Vec2 pos, const char* key,
                      std::function<void()> onClick) {
    Button* b = CaptionedButton(ui, p, name, parent, pos, {224, 46}, ink::kButton, key, std::move(onClick));
    // Arabic's tall letters would shrink in the usual caption's height.
    if (Transform* caption = b->transform().Find("Caption"))
        caption->gameObject()->GetComponent<UIRect>()->sizeDelta = {208, 46};
    GameObject* mark = ui.Element("Mark", b->gameObject(), {0.5f, 0}, {150, 4}, {0, 4});
    ui.Panel(mark, ink::kOutline, 2, false);
    mark->SetActive(false);
    return b->gameObject();
}

// An empty board frame for a tab no request fills.
GameObject* EmptyBoard(Ui& ui, GameObject* parent, const char* name) {
    GameObject* board = ui.Stretch(name, parent);
    // As wide as the built boards.
    board->GetComponent<UIRect>()->SetStretch({0.5f, 0}, {0.5f, 1}, -220, 0, -220, 0);
    ui.Panel(board, ink::kCard, 18);
    return board;
}

void BuildPage(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* root = ui.Stretch("ContainAchievement", canvas);
    // The page covers the menu, which stays in place under it: a touch off
    // the page's buttons must stop here, not play. Its colour is the
    // backdrop camera's, so the character's stage shows through.
    ui.Panel(root, ink::kClear, 0, false)->raycastTarget = true;
    auto* p = root->AddComponent<PageAchievement>();
    PageAchievement::instance = p;
    p->colorName = ink::kText;
    p->colorNoName = ink::kTextDim;
    p->colorTabOn = ink::kGold;
    p->colorTabOff = ink::kButton;
    p->colorTabTextOn = ink::kOutline;
    p->colorTabTextOff = ink::kText;

    // Header: the numbers of the run (or the best and the total).
    GameObject* head = ui.Element("Header", root, {0.5f, 1}, {456, 124}, {0, -12}, {0.5f, 1});
    ui.Panel(head, ink::kPanel, 18);
    p->languageTexts.push_back({ui.Lang(ui.Element("TextScore", head, {0.5f, 1}, {220, 34}, {0, -2}, {0.5f, 1}),
                                        "topScore", 22, false, ink::kTextDim),
                                "topScore"});
    GameObject* score = ui.Element("TextHighScore", head, {0.5f, 1}, {260, 54}, {0, -32}, {0.5f, 1});
    p->textHighScore = ui.Text(score, "0", 46, ink::kTitle);
    score->AddComponent<EffectUpScore>()->myText = p->textHighScore;
    GameObject* coins = ui.Element("TextHighCoin", head, {0.5f, 0}, {160, 36}, {24, 6}, {0.5f, 0});
    p->textHighCoin = ui.Text(coins, "0", 30, ink::kGold);
    coins->AddComponent<EffectUpScore>()->myText = p->textHighCoin;
    ui.CoinIcon(ui.Element("CoinIcon", head, {0.5f, 0}, {30, 30}, {-70, 9}, {0.5f, 0}));
    // The small numbers, each after its icon: coins and keys owned at the
    // left, the best score at the right.
    auto small = [&ui](GameObject* icon) {
        icon->transform().SetLocalScale({0.7f, 0.7f, 1});
        return icon;
    };
    ui.CoinIcon(small(ui.Element("CoinOwnedIcon", head, {0, 1}, {30, 30}, {30, -26})));
    GameObject* total = ui.Element("TextCoin", head, {0, 1}, {90, 30}, {48, -11}, {0, 1});
    p->textCoin = ui.Text(total, "0", 22, ink::kGold, FontRole::A, TextAnchor::MiddleLeft);
    ui.KeyIcon(small(ui.Element("KeyOwnedIcon", head, {0, 1}, {30, 30}, {30, -60})));
    GameObject* keys = ui.Element("TextKey", head, {0, 1}, {90, 30}, {48, -45}, {0, 1});
    p->textKey = ui.Text(keys, "0", 22, ink::kKey, FontRole::A, TextAnchor::MiddleLeft);
    TrophyIcon(ui, small(ui.Element("BestIcon", head, {1, 1}, {44, 44}, {-30, -26})));
    GameObject* best = ui.Element("FbScore", head, {1, 1}, {90, 30}, {-50, -11}, {1, 1});
    p->fbScore = ui.Text(best, "0", 22, ink::kTextDim, FontRole::A, TextAnchor::MiddleRight);

    // Under the header, the band of the player's character: its stage at
    // the left, the double-coins offer at the right (hidden until the
    // rewarded videos exist).
    GameObject* band = ui.Element("HeroBand", root, {0.5f, 1}, {456, 150}, {0, -142}, {0.5f, 1});
    GameObject* view = ui.Element("HeroView", band, {0, 0.5f}, {210, 150}, {0, 0}, {0, 0.5f});
    BuildStage(ui, root, *p, view);
    GameObject* offer = ui.Element("ObjectDoubleCoin", band, {1, 0.5f}, {220, 56}, {0, 0}, {1, 0.5f});
    p->ObjectDoubleCoin = offer;
    p->doubleCoin = CaptionedButton(ui, *p, "DoubleCoin", offer, {0, 0}, {220, 56}, ink::kBuy, "topDoubleCoin",
                                    [p] { p->DoubleCoins(); });
    offer->SetActive(false);

    // The four tabs, two by two, and under them the list each one shows.
    GameObject* tabs = ui.Element("Tabs", root, {0.5f, 1}, {456, 98}, {0, -298}, {0.5f, 1});
    p->buttonTopCountry =
        TabButton(ui, *p, "ButtonTopCountry", tabs, {-116, 26}, "topTopCountry", [p] { p->ButtonTopCountryClick(); });
    p->buttonTopMultiplayer = TabButton(ui, *p, "ButtonTopMultiplayer", tabs, {116, 26}, "topTopMultiplayer",
                                        [p] { p->ButtonTopMultiplayerClick(); });
    p->buttonTopWorld =
        TabButton(ui, *p, "ButtonTopWorld", tabs, {-116, -26}, "topTopWorld", [p] { p->ButtonTopWorldClick(); });
    p->buttonTopFriend =
        TabButton(ui, *p, "ButtonTopFriend", tabs, {116, -26}, "topTopFriend", [p] { p->ButtonTopFacebookClick(); });

    // Between the tabs and the footer: the boards take the screen's height.
    GameObject* lists = ui.Element("Lists", root, {0.5f, 1}, {456, 300}, {0, -404}, {0.5f, 1});
    lists->GetComponent<UIRect>()->SetStretch({0.5f, 0}, {0.5f, 1}, -228, 112, -228, 404);
    GameObject* country = ui.Stretch("ParentListCountry", lists);
    GameObject* multi = ui.Stretch("ParentListMultiplayer", lists);
    GameObject* world = ui.Stretch("ParentListWorld", lists);
    GameObject* friends = ui.Stretch("ParentListFriend", lists);
    p->parentListCountry = country;
    p->parentListMultiplayer = multi;
    p->parentListWorld = world;
    p->parentListFriend = friends;
    p->listTempCountry = BoardTemplate(ui, country, "ListTempCountry");
    p->listTempMultiplayer = BoardTemplate(ui, multi, "ListTempMultiplayer");
    p->panelLoadingC = LoadingNotice(ui, country, "PanelLoadingC", *p);
    p->panelLoadingD = LoadingNotice(ui, multi, "PanelLoadingD", *p);
    // No request fills the world list: it keeps its loading notice.
    p->panelLoadingB = LoadingNotice(ui, EmptyBoard(ui, world, "BoardWorld"), "PanelLoadingB", *p);
    // The friends' list waits for a sign-in, with the coins it would bring.
    GameObject* friendBoard = EmptyBoard(ui, friends, "BoardFriend");
    GameObject* signIn = ui.Element("SignIn", friendBoard, {0.5f, 0.5f}, {400, 150});
    CaptionedButton(ui, *p, "ButtonLoginFacebook", signIn, {0, 28}, {320, 60}, Color::Hex(0x3b5ba0), "topLoginFacebook",
                    [p] { p->ButtonLoginFacebook(); });
    GameObject* note = ui.Element("TextNoteBonus", signIn, {0.5f, 0.5f}, {360, 40}, {0, -38});
    Label* noteLabel = ui.Text(note, "", 24, ink::kGold, FontRole::B);
    p->languageTexts.push_back({noteLabel, "topNoteGetStart", " 10000 ", "topNoteGetEnd"});
    for (GameObject* l : {multi, world, friends}) l->SetActive(false);

    // Leaving.
    GameObject* foot = ui.Element("Footer", root, {0.5f, 0}, {456, 80}, {0, 24}, {0.5f, 0});
    // Home is a house drawn from bars (the menu has no caption for it).
    GameObject* home = ui.Element("ButtonGoHome", foot, {0.5f, 0.5f}, {110, 64}, {-173, 0});
    ui.Panel(home, ink::kButton, 18);
    ui.Clickable(home, [p] { p->ButtonGoHomeClick(); });
    ui.Panel(ui.Element("Body", home, {0.5f, 0.5f}, {26, 20}, {0, -8}), ink::kText, 3, false);
    ui.Panel(ui.Element("Door", home, {0.5f, 0.5f}, {8, 12}, {0, -12}), ink::kButton, 2, false);
    ui.Bar("RoofL", home, {-9, 9}, {28, 7}, ink::kText, 38);
    ui.Bar("RoofR", home, {9, 9}, {28, 7}, ink::kText, -38);
    CaptionedButton(ui, *p, "ButtonShop", foot, {-53, 0}, {110, 64}, ink::kButton, "menuShop",
                    [p] { p->ButtonShopClick(); });
    CaptionedButton(ui, *p, "ButtonPlay", foot, {120, 0}, {216, 64}, ink::kGold, "menuPlay",
                    [p] { p->ButtonPlayClick(); });

    root->SetActive(false);
    page.containAchievement = root;
    Modules::containAchievement = root;
    PageAchievement::AddDumpSection();
}

// The rival panel (top left of the HUD, just under the pause button) and
// the pop-up template, shown under the score as each rival is passed.
void BuildRivalPanel(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* hud = page.containUIPlay.Get();
    if (!hud) hud = canvas;
    GameObject* panel = ui.Element("PanelHighScoreNow", hud, {0, 1}, {200, 64}, {10, -134}, {0, 1});
    ui.Panel(panel, ink::kPanel, 16);
    GameObject* avatar = ui.Element("Avatar", panel, {0, 0.5f}, {52, 52}, {34, 0});
    avatar->AddComponent<Image>()->sprite = Modules::iconAvatarNull.sprite;
    ui.Text(ui.Element("TextHighScore", panel, {0, 1}, {136, 28}, {64, -4}, {0, 1}), "", 18, ink::kText, FontRole::A,
            TextAnchor::MiddleLeft);
    GameObject* left = ui.Element("TextScoreLeft", panel, {0, 0}, {136, 30}, {64, 4}, {0, 0});
    page.textHighScore = ui.Text(left, "0", 22, ink::kTitle, FontRole::A, TextAnchor::MiddleLeft);
    Modules::textHighScore = page.textHighScore;
    panel->SetActive(false);
    page.panelHighScoreNow = panel;
    Modules::panelHighScoreNow = panel;

    GameObject* popups = ui.Element("ContainEffectAvatar", hud, {0.5f, 1}, {10, 10}, {0, -200});
    GameObject* pop = ui.Element("EffectAvatar", popups, {0.5f, 0.5f}, {260, 80});
    ui.Panel(pop, ink::kCard, 20);
    GameObject* popAvatar = ui.Element("Avatar", pop, {0, 0.5f}, {64, 64}, {44, 0});
    popAvatar->AddComponent<Image>()->sprite = Modules::iconAvatarNull.sprite;
    ui.Text(ui.Element("TextHighScore", pop, {0, 0.5f}, {170, 40}, {84, 0}, {0, 0.5f}), "", 24, ink::kGold, FontRole::A,
            TextAnchor::MiddleLeft);
    pop->SetActive(false);

    auto* rivals = canvas->AddComponent<RivalPanel>();
    rivals->effectAvatar = pop;
    rivals->containEffectAvatar = popups;
}

}  // namespace

void BuildRankings(Ui& ui, GameObject* canvas, PageMainGame& page) {
    Modules::iconAvatarNull = ImageRef("AvatarNull", MakeAvatarNullSprite());
    // Every other line of a list, a lighter violet than the rows: the light
    // grey of the default would glare on this scene's dark pages.
    Modules::colorListLine = kRowLine;
    EnsureCountryCode();

    GameObject* client = ui.w.CreateObject("ServerClient");
    client->AddComponent<GetCountryPlayer>();
    GameObject* holder = Modules::listResources.Get();
    auto* loader = (holder ? holder : client)->AddComponent<LoadListEnemy>();

    BuildPage(ui, canvas, page);
    BuildRivalPanel(ui, canvas, page);

    Links::loadListEnemy = [] {
        if (LoadListEnemy* l = LoadListEnemy::Main()) l->CallStart();
    };
    Links::checkAvatarEnemy = [] {
        if (RivalPanel* r = RivalPanel::Main()) r->CheckAvatarEnemy();
    };
    Links::startAchievementPage = [] {
        if (PageAchievement::instance) PageAchievement::instance->CallStart();
    };
    (void)loader;
}

}  // namespace td
