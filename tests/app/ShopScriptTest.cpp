// Spending coins as a player does: headless runs of the real program that
// open the characters page and the shop from the menu and tap what the
// dump's "ui" section shows, on a saved profile with a known purse. Each
// step replays the taps so far from the same starting profile, reads where
// the next control stands, and taps it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PlayerData.h"
#include "core/Modules.h"

namespace td {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A profile past the tutorial, written through the game's own saves.
void MakeProfile(const std::string& prefs, const std::function<void()>& edit) {
    Options options;
    options.prefsPath = prefs;
    ProvideHeadlessServices(options);
    Modules::ResetToDefaults();
    Modules::LoadDataSave();
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Modules::bonusFirst = 1;
    Modules::SaveBonusWinFirst();
    edit();
    ReleaseSessionServices();
    Modules::ResetToDefaults();
}

// One player's session: the taps so far, replayed from the starting profile.
class Session {
public:
    explicit Session(const std::string& name, const std::function<void()>& edit) {
        dir_ = fs::path(::testing::TempDir()) / ("td_shop_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        MakeProfile(Path("start.sqlite"), edit);
    }
    ~Session() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The state after the taps so far (the profile they leave is kept in
    // "now.sqlite").
    json Now(double settle = 0.4) { return Run(script_ + Wait(settle) + "dump\n", Path("start.sqlite")); }

    // Taps the centre of the element named `name` as the screen shows it now.
    // Fails the test when it is not there to tap.
    bool Tap(const std::string& name, double settle = 0.4) {
        const json state = Now(settle);
        const json* e = Find(state, name);
        EXPECT_NE(e, nullptr) << name << " is not on screen: " << state["ui"].dump();
        if (!e) return false;
        EXPECT_TRUE((*e)["interactable"]) << name;
        const json& r = (*e)["rect"];
        script_ += Wait(settle) + "tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
                   std::to_string(r[1].get<double>() + r[3].get<double>() / 2) + "\n";
        return true;
    }
    void Then(const std::string& lines) { script_ += lines; }

    // The program started again on the profile the session left.
    json Restart(const std::string& script = "wait 0.3\ndump\n") {
        fs::copy_file(Path("now.sqlite"), Path("again.sqlite"), fs::copy_options::overwrite_existing);
        return Run(script, Path("again.sqlite"), false);
    }

    static const json* Find(const json& state, const std::string& name) {
        if (!state.contains("ui")) return nullptr;
        for (const json& e : state["ui"])
            if (e["name"] == name) return &e;
        return nullptr;
    }
    static std::string Text(const json& state, const std::string& name) {
        const json* e = Find(state, name);
        return e ? (*e)["text"].get<std::string>() : std::string("<missing>");
    }

private:
    static std::string Wait(double s) { return "wait " + std::to_string(s) + "\n"; }
    std::string Path(const std::string& f) const { return (dir_ / f).string(); }

    json Run(const std::string& script, const std::string& from, bool fresh = true) {
        std::string prefs = from;
        if (fresh) {
            prefs = Path("now.sqlite");
            // Beside the same device id (one folder), so it reads as this player's.
            fs::copy_file(from, prefs, fs::copy_options::overwrite_existing);
        }
        {
            std::ofstream f(Path("script.txt"));
            f << script;
        }
        const std::string cmd = std::string(TD_DASH_BINARY) + " --headless --prefs " + prefs + " --script " +
                                Path("script.txt") + " --dump-state - 2>" + Path("stderr.txt");
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return json::object();
        std::string out;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        const int st = pclose(p);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd << "\n" << ReadFile(Path("stderr.txt"));
        // The first dump: the one the script asked for (the run's own last
        // one follows it).
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object()) return j;
        }
        return json::object();
    }

    fs::path dir_;
    std::string script_;
};

bool Has(const json& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// The characters page: looking at a locked runner shows its price; tapping
// the price with too little charges nothing and says so in place of the
// price, which comes back a second later; with exactly the price the runner
// is bought, in use and saved, and the menu stands with it.
TEST(ShopScriptTest, BuyingARunnerChargesOnceOnlyWhenThePurseHoldsThePrice) {
    // The price as the page shows it to a player with an empty purse.
    int price = 0;
    {
        Session look("price", [] {});
        ASSERT_TRUE(look.Tap("ButtonHero"));
        ASSERT_TRUE(look.Tap("ItemHero_002"));
        const std::string shown = Session::Text(look.Now(), "ButtonCoinHero");
        ASSERT_FALSE(shown.empty());
        ASSERT_TRUE(std::all_of(shown.begin(), shown.end(), ::isdigit)) << shown;
        price = std::stoi(shown);
        ASSERT_GT(price, 0);
    }
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case c : {Case{price - 1, false}, Case{price, true}}) {
        SCOPED_TRACE(c.coins);
        Session s("runner" + std::to_string(c.coins), [&] {
            Modules::totalCoin = c.coins;
            Modules::SaveCoin();
        });
        ASSERT_TRUE(s.Tap("ButtonHero"));
        ASSERT_TRUE(s.Tap("ItemHero_002"));
        json looking = s.Now();
        EXPECT_EQ(Session::Text(looking, "ButtonCoinHero"), std::to_string(price));
        EXPECT_EQ(looking["codeHeroUse"], "001") << "looking is not choosing";
        ASSERT_TRUE(s.Tap("ButtonCoinHero"));
        const json after = s.Now(0.2);
        if (!c.bought) {
            EXPECT_EQ(after["totalCoin"], c.coins);
            EXPECT_EQ(Session::Text(after, "ButtonCoinHero"), "NOT ENOUGH");
            EXPECT_FALSE(Has(after["listHeroUnlock"], "002"));
            EXPECT_EQ(after["codeHeroUse"], "001");
            // The price comes back, and a second tap still buys nothing.
            EXPECT_EQ(Session::Text(s.Now(1.3), "ButtonCoinHero"), std::to_string(price));
            ASSERT_TRUE(s.Tap("ButtonCoinHero", 1.3));
            EXPECT_EQ(s.Now(0.2)["totalCoin"], c.coins);
            continue;
        }
        EXPECT_EQ(after["totalCoin"], 0);
        EXPECT_EQ(Session::Text(after, "ButtonCoinHero"), "SELECTED");
        EXPECT_TRUE(Has(after["listHeroUnlock"], "002"));
        EXPECT_EQ(after["codeHeroUse"], "002");
        // A second tap on the runner in use charges nothing more.
        ASSERT_TRUE(s.Tap("ButtonCoinHero", 1.3));
        EXPECT_EQ(s.Now()["totalCoin"], 0);
        // Home: the menu's runner is the new one.
        ASSERT_TRUE(s.Tap("ButtonGoHome"));
        const json home = s.Now(0.5);
        EXPECT_EQ(home["mainCharacter"], "Hero_002");
        EXPECT_NE(Session::Find(home, "ButtonHero"), nullptr);
        // Started again: still bought, still in use, nothing charged twice.
        const json again = s.Restart();
        EXPECT_EQ(again["codeHeroUse"], "002");
        EXPECT_EQ(again["totalCoin"], 0);
        EXPECT_TRUE(Has(again["listHeroUnlock"], "002"));
        EXPECT_EQ(again["mainCharacter"], "Hero_002");
    }
}

// An owned runner costs nothing to choose; PLAY from the page starts a run
// with it.
TEST(ShopScriptTest, ChoosingAnOwnedRunnerThenPlayRunsWithIt) {
    Session s("owned", [] {
        Modules::totalCoin = 500;
        Modules::SaveCoin();
        Modules::listHeroUnlock = {"001", "003"};
        Modules::SaveListHeroUnlock();
    });
    ASSERT_TRUE(s.Tap("ButtonHero"));
    ASSERT_TRUE(s.Tap("ItemHero_003"));
    EXPECT_EQ(Session::Text(s.Now(), "ButtonCoinHero"), "UNLOCKED");
    ASSERT_TRUE(s.Tap("ButtonCoinHero"));
    const json chosen = s.Now();
    EXPECT_EQ(chosen["codeHeroUse"], "003");
    EXPECT_EQ(chosen["totalCoin"], 500);
    ASSERT_TRUE(s.Tap("ButtonPlay"));
    const json run = s.Now(4);
    EXPECT_EQ(run["statusGame"], 2) << "the run is under way";
    EXPECT_EQ(run["mainCharacter"], "Hero_003");
}

// Boards are bought on their own tab, and the one in use is saved.
TEST(ShopScriptTest, ABoardIsBoughtOnTheBoardTab) {
    Session s("board", [] {
        Modules::totalCoin = 100000;
        Modules::SaveCoin();
    });
    ASSERT_TRUE(s.Tap("ButtonHero"));
    ASSERT_TRUE(s.Tap("TabSkis"));
    const json tab = s.Now();
    EXPECT_EQ(Session::Text(tab, "ButtonCoinSkis"), "SELECTED") << "the board in use first";
    EXPECT_EQ(Session::Find(tab, "ItemHero_002"), nullptr) << "one panel at a time";
    ASSERT_TRUE(s.Tap("ItemSkis_002"));
    const std::string price = Session::Text(s.Now(), "ButtonCoinSkis");
    ASSERT_FALSE(price.empty());
    ASSERT_TRUE(std::all_of(price.begin(), price.end(), ::isdigit)) << price;
    ASSERT_TRUE(s.Tap("ButtonCoinSkis"));
    const json bought = s.Now();
    EXPECT_EQ(bought["totalCoin"], 100000 - std::stoi(price));
    EXPECT_EQ(bought["codeSkisUse"], "002");
    EXPECT_TRUE(Has(bought["listSkisUnlock"], "002"));
    EXPECT_EQ(s.Restart()["codeSkisUse"], "002");
}

}  // namespace
}  // namespace td
