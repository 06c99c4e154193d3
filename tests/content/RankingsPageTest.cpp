// The rankings page in the built scene, reached and left by real touches:
// the menu's button opens it, the tabs switch boards, the play and home
// buttons and the back key leave it, a touch on the page itself never
// reaches the menu under it, and a long board scrolls under the finger.
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "services/PageAchievement.h"
#include "services/ServerRequests.h"
#include "ui/AllLanguages.h"
#include "ui/MessageListLanguage.h"
#include "ui/RunSupport.h"

namespace td::test {
namespace {

class RankingsPageTest : public MainSceneTest {
protected:
    void SetUp() override {
        Modules::gameGuide = "NO";
        Build(480, 800);
    }
    GameObject* PageRoot() { return Modules::containAchievement.Get(); }
    bool PageShown() { return PageRoot() && PageRoot()->activeInHierarchy(); }
    // The touch lands on the object (or on something inside it).
    void ExpectTouchable(GameObject* o) {
        ASSERT_NE(o, nullptr);
        GameObject* hit = ui->Raycast(o->GetComponent<UIRect>()->ScreenBounds().center());
        bool inside = false;
        for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) inside |= t->gameObject() == o;
        EXPECT_TRUE(inside) << o->name() << " is under " << (hit ? hit->name() : std::string("nothing"));
    }
    // From the menu to the page by the menu's own button.
    void OpenFromMenu() {
        GameObject* button = Find("ButtonRanking");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << "the page is in the scene, so its button shows";
        Frames(10);  // the row settles
        ExpectTouchable(button);
        TapObject(button);
        ASSERT_TRUE(PageShown());
        Frames(5);
    }
};

TEST_F(RankingsPageTest, MenuButtonOpensThePageWithoutPlaying) {
    ASSERT_NE(PageRoot(), nullptr);
    EXPECT_FALSE(PageShown());
    OpenFromMenu();
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    // Opened from the menu: the best score and the coin total.
    PageAchievement* p = PageAchievement::instance;
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(run::IsActive(p->panelLoadingC)) << "no server here: the country board is still loading";

    // Touches anywhere on the page, off its buttons, stay on the page.
    for (Vec2 at : {Vec2{240, 400}, Vec2{240, 700}, Vec2{20, 20}}) Tap(at);
    Seconds(3);
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "a touch went through the page to the menu";
}

TEST_F(RankingsPageTest, OpeningThePageWritesItsCaptionsInTheChosenLanguage) {
    const int ja = AllLanguages::IndexOfCode("JP");
    ASSERT_GT(ja, 0);
    GameObject* list = Find("ListLanguageBox");
    ASSERT_NE(list, nullptr);
    list->GetComponent<MessageListLanguage>()->ChangeLanguage(ja);
    Frames(30);
    OpenFromMenu();
    struct Caption {
        const char* path;  // under the page
        const char* key;
    };
    for (const Caption& c : {Caption{"TextScore", "topScore"}, Caption{"ButtonTopCountry", "topTopCountry"},
                             Caption{"ButtonTopMultiplayer", "topTopMultiplayer"}, Caption{"ButtonPlay", "menuPlay"},
                             Caption{"DoubleCoin", "topDoubleCoin"}}) {
        Transform* t = PageRoot()->transform().FindDeep(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        if (Transform* caption = t->FindDeep("Caption")) t = caption;
        Label* l = t->gameObject()->GetComponent<Label>();
        ASSERT_NE(l, nullptr) << c.path;
        EXPECT_EQ(l->text, AllLanguages::Text(c.key, ja)) << c.path;
        EXPECT_EQ(l->font, AllLanguages::listFontLangA[static_cast<size_t>(ja)]) << c.path;
    }
}

TEST_F(RankingsPageTest, TabsSwitchBetweenTheCountryAndMultiplayerBoards) {
    OpenFromMenu();
    PageAchievement* p = PageAchievement::instance;
    ASSERT_NE(p, nullptr);
    struct Step {
        const char* tab;
        bool country, multiplayer;
    };
    const Step steps[] = {
        {"ButtonTopMultiplayer", false, true},
        {"ButtonTopMultiplayer", false, true},
        {"ButtonTopCountry", true, false},
    };
    for (const Step& s : steps) {
        GameObject* tab = Find(s.tab);
        ExpectTouchable(tab);
        TapObject(tab);
        EXPECT_EQ(run::IsActive(p->parentListCountry), s.country) << s.tab;
        EXPECT_EQ(run::IsActive(p->parentListMultiplayer), s.multiplayer) << s.tab;
    }
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

// Each way out: where it leads, and whether a run follows.
struct LeaveCase {
    const char* name;
    const char* button;  // nullptr: the back key
    bool runs;
};

class LeaveRankingsTest : public RankingsPageTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveRankingsTest, LeavesForTheMenuOrARun) {
    const LeaveCase& c = GetParam();
    OpenFromMenu();
    if (c.button) {
        GameObject* b = Find(c.button);
        ExpectTouchable(b);
        TapObject(b);
    } else {
        BackKey();
    }
    EXPECT_FALSE(PageShown());
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    if (c.runs) {
        EXPECT_TRUE(RunUntil(StatusGame::play, 8)) << "the play button starts a run";
    } else {
        Seconds(2);
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_TRUE(Page()->containUIMenu->activeSelf());
        EXPECT_FALSE(run::IsActive(RunDialogs::mesSetting)) << "the back key left the page, nothing more";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveRankingsTest,
                         ::testing::Values(LeaveCase{"Play", "ButtonPlay", true},
                                           LeaveCase{"Home", "ButtonGoHome", false},
                                           LeaveCase{"BackKey", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankingsPageTest, AFullBoardScrollsUnderTheFingerAndStaysInsideItsFrame) {
    OpenFromMenu();
    PageAchievement* p = PageAchievement::instance;
    std::string reply;
    for (int i = 0; i < 30; ++i) reply += "PLAYER" + std::to_string(i) + ";Null;" + std::to_string(9000 - i) + "\n";
    p->BuildBoard(true, reply);
    Frames(2);
    GameObject* board = p->panelTopCountry.Get();
    ASSERT_NE(board, nullptr);
    const Rect2 frame = board->GetComponent<UIRect>()->ScreenBounds();
    Transform* content = board->transform().FindDeep("Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 30);

    // The rows past the frame are clipped: a touch there is not on the board.
    GameObject* last = content->GetChild(29)->gameObject();
    const Vec2 lastAt = last->GetComponent<UIRect>()->ScreenBounds().center();
    ASSERT_LT(lastAt.y, frame.min.y) << "the last row starts below the frame";
    GameObject* hit = ui->Raycast(lastAt);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        EXPECT_NE(t->gameObject(), board) << "a clipped row still takes touches";

    // A drag up over the rows moves them up.
    const float before = content->gameObject()->GetComponent<UIRect>()->ScreenBounds().max.y;
    const Vec2 from = frame.center();
    engine->input().QueuePointer(0, TouchPhase::Began, from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        engine->input().QueuePointer(0, TouchPhase::Moved, from + Vec2{0, 20.0f * i});
        Frames(1);
    }
    engine->input().QueuePointer(0, TouchPhase::Ended, from + Vec2{0, 200});
    Frames(1);
    const float after = content->gameObject()->GetComponent<UIRect>()->ScreenBounds().max.y;
    EXPECT_GT(after - before, 100) << "the board did not follow the finger";
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the drag reached the menu";
}

// A server that refuses every score post and answers each board with far
// more lines than a board has, every one with its own avatar address.
// Replies come on the next poll, as from the network.
class FloodingServer final : public HttpClient {
public:
    int posts = 0, boards = 0, avatars = 0;
    std::vector<double> postTimes;
    size_t largestAvatarCap = 0;
    void Send(HttpRequest request, HttpCallback done) override {
        HttpResponse r;
        r.status = 200;
        const std::string& url = request.url;
        if (url.find(protocol::kScorePath) != std::string::npos) {
            ++posts;
            postTimes.push_back(Time::time());
            r.body = "Refused";
        } else if (url.find("/api/board/") != std::string::npos) {
            ++boards;
            for (int i = 0; i < 20427; ++i)
                r.body += "P" + std::to_string(i) + ";http://pics.example/" + std::to_string(i) + ".png;" +
                          std::to_string(90000 - i) + "\n";
        } else if (url.find("pics.example") != std::string::npos) {
            ++avatars;
            largestAvatarCap = std::max(largestAvatarCap, request.maxReplyBytes);
            r.status = 404;
        } else {
            r.status = 404;
        }
        queue_.emplace_back(std::move(done), std::move(r));
    }
    void Poll() override {
        auto ready = std::move(queue_);
        queue_.clear();
        for (auto& [done, r] : ready) done(std::move(r));
    }
    int Pending() const override { return static_cast<int>(queue_.size()); }

private:
    std::vector<std::pair<HttpCallback, HttpResponse>> queue_;
};

// A refused post is sent again a few times, each time later, then given up;
// the boards still load, each at most the protocol's thirty lines, with at
// most one bounded avatar download a line.
TEST_F(RankingsPageTest, ARefusingFloodingServerStillGivesBoundedBoards) {
    auto server = std::make_unique<FloodingServer>();
    FloodingServer* s = server.get();
    Services::ProvideHttp(std::move(server));
    Services::ProvideDevice(std::make_unique<FakeDevice>("device-flood", "English", LocalDateTime{}));
    SetServerLinks("http://server.example");
    OpenFromMenu();
    PageAchievement* p = PageAchievement::instance;
    ASSERT_NE(p, nullptr);

    Seconds(60);
    // The page and the rival loader each post the score.
    EXPECT_GE(s->posts, kPostAttempts) << "the refused post is retried";
    EXPECT_LE(s->posts, 2 * kPostAttempts) << "and then given up";
    ASSERT_FALSE(s->postTimes.empty());
    float backOff = 0;
    for (int i = 1; i < kPostAttempts; ++i) backOff += kPostRetryFirst * static_cast<float>(1 << (i - 1));
    EXPECT_GE(s->postTimes.back() - s->postTimes.front(), backOff - 0.5) << "the retries come further apart";
    EXPECT_GE(s->boards, 2) << "the country and multiplayer boards load after all";
    for (const ObjectHandle* board : {&p->panelTopCountry, &p->panelTopMultiplayer}) {
        ASSERT_NE(board->Get(), nullptr);
        Transform* content = board->Get()->transform().FindDeep("Content");
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->childCount(), protocol::kBoardLines);
    }
    EXPECT_LE(s->avatars, 2 * protocol::kBoardLines);
    EXPECT_GT(s->avatars, 0);
    EXPECT_GT(s->largestAvatarCap, 0u) << "avatar downloads carry a size cap";
    EXPECT_LE(s->largestAvatarCap, kMaxAvatarBytes);

    // And nothing more is sent once it has settled.
    const int sent = s->posts + s->boards + s->avatars;
    Seconds(30);
    EXPECT_EQ(s->posts + s->boards + s->avatars, sent);
    SetServerLinks("");
}

// The page on phone screens and a desktop window, with a full board: the
// header, the character's band, the tabs, the board and the leaving
// buttons lie on the screen and clear of one another.
struct PageScreen {
    const char* name;
    int width, height;
};

class RankingsLayoutTest : public RankingsPageTest, public ::testing::WithParamInterface<PageScreen> {
protected:
    void SetUp() override {}
};

TEST_P(RankingsLayoutTest, BlocksStayOnScreenAndApart) {
    const PageScreen& c = GetParam();
    Modules::gameGuide = "NO";
    Build(c.width, c.height);
    OpenFromMenu();
    std::string reply;
    for (int i = 0; i < 30; ++i) reply += "P" + std::to_string(i) + ";Null;" + std::to_string(900 - i) + "\n";
    PageAchievement::instance->BuildBoard(true, reply);
    Frames(2);
    struct Block {
        const char* name;
        Rect2 r;
    };
    std::vector<Block> blocks;
    for (const char* name : {"Header", "HeroView", "ButtonTopCountry", "ButtonTopMultiplayer", "ButtonTopWorld",
                             "ButtonTopFriend", "ButtonGoHome", "ButtonPlay"}) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        blocks.push_back({name, o->GetComponent<UIRect>()->ScreenBounds()});
    }
    GameObject* board = PageAchievement::instance->panelTopCountry.Get();
    ASSERT_NE(board, nullptr);
    blocks.push_back({"board", board->GetComponent<UIRect>()->ScreenBounds()});
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    for (const Block& b : blocks) {
        EXPECT_TRUE(b.r.min.x >= -0.5f && b.r.min.y >= -0.5f && b.r.max.x <= w + 0.5f && b.r.max.y <= h + 0.5f)
            << b.name << " leaves the screen";
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = i + 1; j < blocks.size(); ++j) {
            const Rect2 x = blocks[i].r.Intersect(blocks[j].r);
            EXPECT_TRUE(x.width() < 1 || x.height() < 1) << blocks[i].name << " overlaps " << blocks[j].name;
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, RankingsLayoutTest,
                         ::testing::Values(PageScreen{"Phone480x800", 480, 800}, PageScreen{"Phone540x960", 540, 960},
                                           PageScreen{"Phone1080x2400", 1080, 2400},
                                           PageScreen{"Desktop1280x720", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
