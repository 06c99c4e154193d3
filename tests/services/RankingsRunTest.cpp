// The rankings page as a player meets it: the real tarvelo-dash program,
// headless, against a real tarvelo-server on loopback holding a board with a
// blank name and one of 32 characters (the longest the server keeps), and
// players whose pictures come, fail in three ways, or never answer. Taps go
// where the dump's "ui" section shows the buttons; the "rankings" section
// tells which list is open, where the character stands, how each row's name
// is laid out and what its picture shows.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Sanitize.h"
#include "app/ServerRun.h"

namespace td::test {
namespace {

using dash_run::Element;
using dash_run::TapOn;
using nlohmann::json;

const char* const kLongName = "Bartholomew Featherstonehaugh Jr";  // 32 characters

struct Box {
    double x, y, w, h;
    static Box Of(const json& r) { return {r[0], r[1], r[2], r[3]}; }
    bool Inside(const Box& o, double slack = 0.5) const {
        return x >= o.x - slack && y >= o.y - slack && x + w <= o.x + o.w + slack && y + h <= o.y + o.h + slack;
    }
    bool Meets(const Box& o) const {
        return x + w > o.x + 1 && o.x + o.w > x + 1 && y + h > o.y + 1 && o.y + o.h > y + 1;
    }
};

// A picture server that takes every connection and never answers, so the
// picture of a row that asks it is still on its way when the page is looked
// at (the game's transfer limit is 30 s, far past a session).
class SilentPictureServer {
public:
    SilentPictureServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0)
                    if (int c = ::accept(fd_, nullptr, nullptr); c >= 0) held_.push_back(c);
            }
        });
    }
    ~SilentPictureServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int c : held_) ::close(c);
        if (fd_ >= 0) ::close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

struct Screen {
    const char* name;
    int width, height;
};

class RankingsRunTest : public ServerRun<::testing::TestWithParam<Screen>> {
protected:
    RankingsRunTest() : ServerRun(std::string("rankings_") + GetParam().name) {}

    server::ServerOptions Options() const override {
        server::ServerOptions options = QuietTestOptions();
        options.avatars.allowLocal = true;  // the pictures below are on loopback
        // The boards mark the proved scores (the server replayed their runs).
        options.boardProof = server::BoardProof::Mark;
        return options;
    }

    void SetUp() override {
        ServerRun::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(silent_.Port(), 0);
        const char* names[] = {"Mia", "   ", kLongName, "Lucas", "Zara", "Ivan", "Noor", "Tomas"};
        const std::string here = "http://127.0.0.1:" + std::to_string(server_->Port());
        // Mia's picture comes (one of the server's own posters); Lucas's is
        // not there (404), Zara's is not a picture, Noor's host refuses the
        // connection, Ivan's never answers; the others have none.
        const std::string avatars[] = {here + "/api/ads/picture/1",
                                       "Null",
                                       "Null",
                                       here + "/api/ads/picture/999",
                                       here + "/api/config",
                                       "http://127.0.0.1:" + std::to_string(silent_.Port()) + "/ivan.png",
                                       "http://127.0.0.1:1/noor.png",
                                       "Null"};
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(server_->Text("/api/score", {{"table", "useKrandel"},
                                                   {"idUser", "seed-" + std::to_string(i)},
                                                   {"name", names[i]},
                                                   {"avatar", avatars[i]},
                                                   {"score", std::to_string(24000 - i * 1500)},
                                                   {"country", "US"},
                                                   {"win", "0"},
                                                   {"lose", "0"},
                                                   {"fail", "0"}}),
                      "Done");
        // Mia's and Lucas's scores were proved.
        for (int proved : {0, 3})
            ASSERT_TRUE(store_->MarkVerified(server::DeviceKey("seed-" + std::to_string(proved)), 24000 - proved * 1500,
                                             kTestNow));
    }

    // One start of the program on a new player's profile; its dumps in order.
    std::vector<json> Session(const std::string& script) {
        const Screen& s = GetParam();
        // Replies come in real time while the virtual clock runs as fast as
        // frames are made; many frames to a second of game time keep the
        // game's own request deadlines (in game time) generous on a busy
        // machine.
        return dash_run::Session(
            folder_,
            "--fps 240 --size " + std::to_string(s.width) + "x" + std::to_string(s.height) + " --server " + Base(),
            script, nullptr, "TD_ALLOW_PRIVATE_PICTURES=1");
    }

    SilentPictureServer silent_;
};

TEST_P(RankingsRunTest, TheCharacterTheTabsAndEveryNameShowAsAPlayerSeesThem) {
    const Screen& s = GetParam();
    const Box screen{0, 0, static_cast<double>(s.width), static_cast<double>(s.height)};
    const std::vector<json> menu = Session("wait 2\ndump\n");
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(menu[0]["rankings"].is_null()) << "the page is closed in the menu";
    const std::string open = "wait 2\n" + TapOn(menu[0], "ButtonRanking") + "wait 1\n";
    const std::vector<json> look = Session(open + "dump\n");
    ASSERT_FALSE(look.empty());
    ASSERT_TRUE(look[0]["rankings"].is_object()) << "the page did not open";

    // The page once its board is in, then each tab in turn: each opens its
    // own list and lights up, the others go dark.
    struct Step {
        const char* button;
        const char* tab;
    };
    const Step steps[] = {{"ButtonTopMultiplayer", "multiplayer"},
                          {"ButtonTopWorld", "world"},
                          {"ButtonTopFriend", "friend"},
                          {"ButtonTopCountry", "country"},
                          {"ButtonTopWorld", "world"}};
    std::string script = open + "wait 8\ndump\n";
    for (const Step& step : steps) script += TapOn(look[0], step.button) + "wait 0.5\ndump\n";
    const std::vector<json> tabs = Session(script);
    ASSERT_EQ(tabs.size(), 2 + std::size(steps));
    const json& page = tabs[0];
    ASSERT_TRUE(page["rankings"].is_object()) << "the page did not open";
    const json& r = page["rankings"];
    EXPECT_EQ(r["tab"], "country");
    EXPECT_EQ(r["litTabs"], json::array({"country"}));

    // The character stands in its band, on the screen, above the tabs.
    ASSERT_TRUE(r["hero"].is_object()) << "no character on the page";
    EXPECT_EQ(r["hero"]["id"], "001");
    EXPECT_GT(r["hero"]["meshes"], 0);
    ASSERT_TRUE(r["hero"]["rect"].is_array());
    const Box hero = Box::Of(r["hero"]["rect"]), view = Box::Of(r["hero"]["view"]);
    EXPECT_TRUE(hero.Inside(view)) << "the character is cut by its band: " << r["hero"].dump();
    EXPECT_TRUE(view.Inside(screen));
    EXPECT_GT(hero.h, view.h * 0.5) << "the character is too small to make out";
    for (const char* tab : {"ButtonTopCountry", "ButtonTopMultiplayer", "ButtonTopWorld", "ButtonTopFriend"}) {
        const json* e = Element(page, tab);
        ASSERT_NE(e, nullptr) << tab;
        const Box b = Box::Of((*e)["rect"]);
        EXPECT_TRUE(b.Inside(screen)) << tab;
        EXPECT_FALSE(b.Meets(view)) << tab << " covers the character";
        EXPECT_TRUE((*e)["interactable"]) << tab;
    }

    // The board: every row's name readable and inside its row; the blank
    // name shows the no-name text, the long one ends with an ellipsis.
    ASSERT_TRUE(r["boards"].contains("country")) << "the country board never came: " << r.dump();
    const json& rows = r["boards"]["country"];
    ASSERT_GE(rows.size(), 8u) << "the seeded players and the player's own entry";
    bool noName = false, cut = false;
    for (const json& row : rows) {
        const std::string name = row["name"];
        EXPECT_FALSE(name.empty()) << "a row shows no name: " << row.dump();
        EXPECT_GE(row["fontSize"].get<double>(), 18) << name;
        const Box nameBox = Box::Of(row["nameRect"]);
        EXPECT_LE(row["textWidth"].get<double>(), nameBox.w + 0.5) << name << " runs out of its place";
        EXPECT_TRUE(nameBox.Inside(Box::Of(row["rect"]))) << name;
        if (row["shown"] == true) {
            EXPECT_TRUE(Box::Of(row["rect"]).Inside(screen)) << name;
        }
        noName |= name == "No name";
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "\xE2\x80\xA6") == 0) {
            cut = true;
            EXPECT_EQ(std::string(kLongName).rfind(name.substr(0, name.size() - 3), 0), 0u) << name;
            EXPECT_GE(name.size(), 12u) << "cut to almost nothing: " << name;
        }
    }
    EXPECT_TRUE(noName) << "the blank name is not shown as 'No name'";
    EXPECT_TRUE(cut) << "the 32-character name is not cut with an ellipsis";

    for (size_t i = 0; i < std::size(steps); ++i) {
        const json& d = tabs[i + 1];
        ASSERT_TRUE(d["rankings"].is_object()) << steps[i].button;
        EXPECT_EQ(d["rankings"]["tab"], steps[i].tab) << "after " << steps[i].button;
        EXPECT_EQ(d["rankings"]["litTabs"], json::array({steps[i].tab})) << "only the open tab is lit";
        const bool world = std::string(steps[i].tab) == "world";
        EXPECT_EQ(d["rankings"]["loading"]["world"], world) << "the world list keeps its loading notice";
        const json* signIn = Element(d, "ButtonLoginFacebook");
        const bool friends = std::string(steps[i].tab) == "friend";
        EXPECT_EQ(signIn != nullptr, friends) << "the sign-in button belongs to the friends' list";
        if (signIn) {
            EXPECT_EQ((*signIn)["text"], "FACEBOOK LOG IN");
            EXPECT_TRUE(Box::Of((*signIn)["rect"]).Inside(screen));
        }
        EXPECT_TRUE(d["rankings"]["hero"].is_object()) << "the character stays on the page";
    }
}

// A proved score wears its mark on the board as the page shows it; the
// others, the player's own unproved entry among them, wear none.
TEST_P(RankingsRunTest, ProvedScoresShowTheirMark) {
    const std::vector<json> menu = Session("wait 2\ndump\n");
    ASSERT_FALSE(menu.empty());
    const std::vector<json> page = Session("wait 2\n" + TapOn(menu[0], "ButtonRanking") + "wait 8\ndump\n");
    ASSERT_FALSE(page.empty());
    ASSERT_TRUE(page[0]["rankings"].is_object()) << "the page did not open";
    const json& boards = page[0]["rankings"]["boards"];
    ASSERT_TRUE(boards.contains("country")) << boards.dump();
    std::vector<std::string> marked;
    size_t rows = 0;
    for (const json& row : boards["country"]) {
        ++rows;
        if (row["verified"] == true) marked.push_back(row["name"]);
    }
    EXPECT_GE(rows, 8u);
    EXPECT_EQ(marked, (std::vector<std::string>{"Mia", "Lucas"}));
}

// Each row's picture: the downloaded one where it came; the stand-in where
// there is no address or the fetch failed, with no spinner left turning over
// it; the spinner, over no picture, only where the picture is still coming.
TEST_P(RankingsRunTest, EachRowShowsItsPictureOrTheStandInAndASpinnerOnlyWhileOneIsComing) {
    const std::vector<json> menu = Session("wait 2\ndump\n");
    ASSERT_FALSE(menu.empty());
    const auto started = std::chrono::steady_clock::now();
    const std::vector<json> look = Session("wait 2\n" + TapOn(menu[0], "ButtonRanking") + "wait 8\ndump\n");
    ASSERT_FALSE(look.empty());
    // The game gives a picture 30 s of real time; on a machine so slow that
    // the session took longer, Ivan's may already have been given up.
    const bool ivanStillComing = std::chrono::steady_clock::now() - started < std::chrono::seconds(25);
    ASSERT_TRUE(look[0]["rankings"].is_object()) << "the page did not open";
    ASSERT_TRUE(look[0]["rankings"]["boards"].contains("country")) << look[0]["rankings"].dump();
    std::map<std::string, json> byName;
    for (const json& row : look[0]["rankings"]["boards"]["country"]) byName[row["name"]] = row;
    struct Expect {
        const char* name;
        const char* picture;
        bool loading;
    };
    const Expect cases[] = {
        {"Mia", "downloaded", false},   {"Lucas", "stand-in", false}, {"Zara", "stand-in", false},
        {"Noor", "stand-in", false},    {"Ivan", "none", true},       {"Tomas", "stand-in", false},
        {"No name", "stand-in", false},
    };
    for (const Expect& c : cases) {
        ASSERT_TRUE(byName.count(c.name)) << c.name << " has no row";
        if (std::string(c.name) == "Ivan" && !ivanStillComing) continue;
        const json& row = byName[c.name];
        EXPECT_EQ(row["avatar"], std::string(c.picture)) << c.name << ": " << row.dump();
        EXPECT_EQ(row["avatarLoading"], c.loading) << c.name << ": " << row.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, RankingsRunTest,
                         ::testing::Values(Screen{"Phone540x960", 540, 960}, Screen{"Phone1080x2400", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
