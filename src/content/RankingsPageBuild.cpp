// The rankings page and the rival panel as the scene has them: the page's
// header with the run's numbers, the country and multiplayer tabs over one
// scrolling board each, the loading notices, the leaving buttons; in the
// HUD, the rival panel at the top left and its pop-ups under the score.
#include "content/RankingsBuild.h"

#include "core/Modules.h"
#include "core/RunLinks.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollView.h"
#include "platform/Services.h"
#include "services/AvatarImages.h"
#include "services/LoadListEnemy.h"
#include "services/PageAchievement.h"
#include "services/RivalPanel.h"
#include "ui/PageMainGame.h"
#include "world/EffectUpScore.h"

namespace td {

namespace {

// Delivers the game server's answers on the main thread, once a frame.
class ServerPoll : public Component {
    TD_COMPONENT(ServerPoll)
public:
    void Update() override { Services::Http().Poll(); }
};

constexpr Color kRow{0.29f, 0.21f, 0.37f, 1.0f};

// One board: "Content" in a clipped, scrolling viewport, with the row
// template "Item" (Avatar, Name, Score, Index).
GameObject* BoardTemplate(Ui& ui, GameObject* parent, const char* name) {
    GameObject* board = ui.Element(name, parent, {0.5f, 1}, {440, 470}, {0, 0}, {0.5f, 1});
    ui.Panel(board, ink::kCard, 18);
    GameObject* viewport = ui.Element("Viewport", board, {0.5f, 0.5f}, {424, 454});
    GameObject* content = ui.Element("Content", viewport, {0.5f, 1}, {424, 454}, {0, 0}, {0.5f, 1});
    auto* scroll = board->AddComponent<ScrollView>();
    scroll->content = content->GetComponent<UIRect>();
    scroll->viewport = viewport->GetComponent<UIRect>();
    scroll->horizontal = false;
    GameObject* item = ui.Element("Item", content, {0.5f, 1}, {420, 58}, {0, -2}, {0.5f, 1});
    ui.Panel(item, kRow, 12, false)->color = kRow;
    ui.Text(ui.Element("Index", item, {0, 0.5f}, {40, 40}, {22, 0}), "1", 22, ink::kTitle);
    GameObject* avatar = ui.Element("Avatar", item, {0, 0.5f}, {48, 48}, {72, 0});
    avatar->AddComponent<Image>()->sprite = Modules::iconAvatarNull.sprite;
    ui.Text(ui.Element("Name", item, {0, 0.5f}, {190, 40}, {104, 0}, {0, 0.5f}), "", 22, ink::kText, FontRole::A,
            TextAnchor::MiddleLeft);
    ui.Text(ui.Element("Score", item, {1, 0.5f}, {110, 40}, {-12, 0}, {1, 0.5f}), "0", 22, ink::kGold, FontRole::A,
            TextAnchor::MiddleRight);
    board->SetActive(false);
    return board;
}

GameObject* LoadingNotice(Ui& ui, GameObject* parent, const char* name) {
    GameObject* notice = ui.Element(name, parent, {0.5f, 1}, {300, 60}, {0, -200}, {0.5f, 1});
    ui.Lang(notice, "topLoading", 26);
    return notice;
}

void BuildPage(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* root = ui.Stretch("ContainAchievement", canvas);
    ui.Panel(root, Color::Hex(0x241834), 0, false);
    auto* p = root->AddComponent<PageAchievement>();
    PageAchievement::instance = p;

    // Header: the numbers of the run (or the best and the total).
    GameObject* head = ui.Element("Header", root, {0.5f, 1}, {456, 170}, {0, -16}, {0.5f, 1});
    ui.Panel(head, ink::kPanel, 18);
    ui.Lang(ui.Element("TextScore", head, {0.5f, 1}, {300, 34}, {0, -10}, {0.5f, 1}), "topScore", 24, false, ink::kTextDim);
    GameObject* score = ui.Element("TextHighScore", head, {0.5f, 1}, {400, 60}, {0, -42}, {0.5f, 1});
    p->textHighScore = ui.Text(score, "0", 50, ink::kTitle);
    score->AddComponent<EffectUpScore>()->myText = p->textHighScore;
    GameObject* coins = ui.Element("TextHighCoin", head, {0.5f, 0}, {200, 40}, {30, 14}, {0.5f, 0});
    p->textHighCoin = ui.Text(coins, "0", 32, ink::kGold);
    coins->AddComponent<EffectUpScore>()->myText = p->textHighCoin;
    ui.CoinIcon(ui.Element("CoinIcon", head, {0.5f, 0}, {30, 30}, {-70, 20}, {0.5f, 0}));
    GameObject* best = ui.Element("FbScore", head, {1, 0}, {120, 30}, {-14, 10}, {1, 0});
    p->fbScore = ui.Text(best, "0", 20, ink::kTextDim, FontRole::A, TextAnchor::MiddleRight);
    GameObject* keys = ui.Element("TextKey", head, {0, 0}, {90, 30}, {16, 10}, {0, 0});
    p->textKey = ui.Text(keys, "0", 20, ink::kKey, FontRole::A, TextAnchor::MiddleLeft);
    GameObject* total = ui.Element("TextCoin", head, {0, 1}, {120, 30}, {16, -10}, {0, 1});
    p->textCoin = ui.Text(total, "0", 20, ink::kGold, FontRole::A, TextAnchor::MiddleLeft);

    // The double-coins offer: hidden until the rewarded videos exist.
    GameObject* offer = ui.Element("ObjectDoubleCoin", root, {0.5f, 1}, {220, 56}, {0, -196}, {0.5f, 1});
    p->ObjectDoubleCoin = offer;
    p->doubleCoin = ui.TextButton("DoubleCoin", offer, {0, 0}, {220, 56}, ink::kBuy, "topDoubleCoin",
                                  [p] { p->DoubleCoins(); });
    offer->SetActive(false);

    // Tabs and their containers.
    GameObject* lists = ui.Element("Lists", root, {0.5f, 1}, {456, 480}, {0, -262}, {0.5f, 1});
    GameObject* country = ui.Element("ParentListCountry", lists, {0.5f, 1}, {456, 480}, {0, -56}, {0.5f, 1});
    GameObject* multi = ui.Element("ParentListMultiplayer", lists, {0.5f, 1}, {456, 480}, {0, -56}, {0.5f, 1});
    p->parentListCountry = country;
    p->parentListMultiplayer = multi;
    ui.TextButton("ButtonTopCountry", lists, {-114, -22}, {220, 48}, ink::kButton, "topTopCountry",
                  [p] { p->ButtonTopCountryClick(); });
    ui.TextButton("ButtonTopMultiplayer", lists, {114, -22}, {220, 48}, ink::kButton, "topTopMultiplayer",
                  [p] { p->ButtonTopMultiplayerClick(); });
    for (const char* n : {"ButtonTopCountry", "ButtonTopMultiplayer"})
        if (Transform* t = lists->transform().Find(n)) {
            auto* r = t->gameObject()->GetComponent<UIRect>();
            r->anchorMin = r->anchorMax = {0.5f, 1};
        }
    p->listTempCountry = BoardTemplate(ui, country, "ListTempCountry");
    p->listTempMultiplayer = BoardTemplate(ui, multi, "ListTempMultiplayer");
    p->panelLoadingC = LoadingNotice(ui, country, "PanelLoadingC");
    p->panelLoadingD = LoadingNotice(ui, multi, "PanelLoadingD");
    multi->SetActive(false);

    // Leaving.
    GameObject* foot = ui.Element("Footer", root, {0.5f, 0}, {456, 80}, {0, 24}, {0.5f, 0});
    // Home is a house drawn from bars (the menu has no caption for it).
    GameObject* home = ui.Element("ButtonGoHome", foot, {0.5f, 0.5f}, {120, 64}, {-150, 0});
    ui.Panel(home, ink::kButton, 18);
    ui.Clickable(home, [p] { p->ButtonGoHomeClick(); });
    ui.Bar("Body", home, {0, -8}, {30, 22}, ink::kText);
    ui.Bar("RoofL", home, {-9, 9}, {28, 7}, ink::kText, 38);
    ui.Bar("RoofR", home, {9, 9}, {28, 7}, ink::kText, -38);
    ui.TextButton("ButtonPlay", foot, {70, 0}, {280, 64}, ink::kGold, "menuPlay", [p] { p->ButtonPlayClick(); });

    root->SetActive(false);
    page.containAchievement = root;
    Modules::containAchievement = root;
}

// The rival panel (top left of the HUD, under the counters) and the pop-up
// template, shown under the score as each rival is passed.
void BuildRivalPanel(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* hud = page.containUIPlay.Get();
    if (!hud) hud = canvas;
    GameObject* panel = ui.Element("PanelHighScoreNow", hud, {0, 1}, {200, 64}, {10, -124}, {0, 1});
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
    ui.Text(ui.Element("TextHighScore", pop, {0, 0.5f}, {170, 40}, {84, 0}, {0, 0.5f}), "", 24, ink::kGold,
            FontRole::A, TextAnchor::MiddleLeft);
    pop->SetActive(false);

    auto* rivals = canvas->AddComponent<RivalPanel>();
    rivals->effectAvatar = pop;
    rivals->containEffectAvatar = popups;
}

}  // namespace

void BuildRankings(Ui& ui, GameObject* canvas, PageMainGame& page) {
    Modules::iconAvatarNull = ImageRef("AvatarNull", MakeAvatarNullSprite());
    EnsureCountryCode();

    GameObject* client = ui.w.CreateObject("ServerClient");
    client->AddComponent<ServerPoll>();
    client->AddComponent<GetCountryPlayer>();
    GameObject* holder = Modules::listResources.Get();
    auto* loader = (holder ? holder : client)->AddComponent<LoadListEnemy>();

    BuildPage(ui, canvas, page);
    BuildRivalPanel(ui, canvas, page);

    RunLinks::loadListEnemy = [] {
        if (LoadListEnemy* l = LoadListEnemy::Main()) l->CallStart();
    };
    RunLinks::checkAvatarEnemy = [] {
        if (RivalPanel* r = RivalPanel::Main()) r->CheckAvatarEnemy();
    };
    RunLinks::startAchievementPage = [] {
        if (PageAchievement::instance) PageAchievement::instance->CallStart();
    };
    (void)loader;
}

}  // namespace td
