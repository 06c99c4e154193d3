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
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptSession.h"
#include "app/Options.h"
#include "app/PlayerData.h"
#include "core/Modules.h"
#include "ui/ProfileLoad.h"

namespace td {
namespace {

using namespace script_session;

// A row of the dump's "shop" section, by name (an empty object when absent).
json ShopRow(const json& state, const std::string& name) {
    if (state.contains("shop"))
        for (const json& r : state["shop"])
            if (r["name"] == name) return r;
    return json::object();
}

bool Has(const json& list, const std::string& code) { return std::find(list.begin(), list.end(), code) != list.end(); }

// Whether the named control's label reads as red: a strong red, little
// green or blue.
bool ShowsRed(const json& state, const std::string& name) {
    const json* e = Session::Find(state, name);
    if (!e || !(*e)["textColor"].is_string()) return false;
    const std::string c = (*e)["textColor"];
    if (c.size() != 7) return false;
    const int r = std::stoi(c.substr(1, 2), nullptr, 16), g = std::stoi(c.substr(3, 2), nullptr, 16),
              b = std::stoi(c.substr(5, 2), nullptr, 16);
    return r >= 200 && g <= 80 && b <= 80;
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
            EXPECT_TRUE(ShowsRed(after, "ButtonCoinHero")) << Session::Find(after, "ButtonCoinHero")->dump();
            EXPECT_FALSE(ShowsRed(looking, "ButtonCoinHero")) << "only the refusal is red";
            EXPECT_FALSE(Has(after["listHeroUnlock"], "002"));
            EXPECT_EQ(after["codeHeroUse"], "001");
            // The price comes back, and a second tap still buys nothing.
            const json later = s.Now(1.3);
            EXPECT_EQ(Session::Text(later, "ButtonCoinHero"), std::to_string(price));
            EXPECT_FALSE(ShowsRed(later, "ButtonCoinHero"));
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

// The single-use rows: a purchase adds one to the stock and charges the
// shown price; at the limit the row says so and charges nothing, and with
// too few coins it says that first, even at the limit.
TEST(ShopScriptTest, SingleUseItemsStopAtTheirStockLimits) {
    struct Case {
        const char* row;
        const char* button;
        const char* stock;  // the record's field
        int have, limit;
    };
    for (const Case c : {Case{"Item_4", "ButtonBuy_4", "totalHeadStart", 9, 10},
                         Case{"Item_5", "ButtonBuy_5", "totalScoreBooster", 6, 7}}) {
        SCOPED_TRACE(c.row);
        Session s(c.row, [&] {
            Modules::totalCoin = 100000;
            Modules::SaveCoin();
            Modules::totalHeadStart = c.stock == std::string("totalHeadStart") ? c.have : 0;
            Modules::SaveHeadStart();
            Modules::totalScoreBooster = c.stock == std::string("totalScoreBooster") ? c.have : 0;
            Modules::SaveScoreBooster();
        });
        ASSERT_TRUE(s.Tap("ButtonShop"));
        const json open = s.Now();
        EXPECT_EQ(ShopRow(open, c.row)["line"], "Total: " + std::to_string(c.have));
        ASSERT_TRUE(s.Tap(c.button));
        const json bought = s.Now(0.2);
        EXPECT_EQ(bought[c.stock], c.limit);
        const int price = 100000 - bought["totalCoin"].get<int>();
        EXPECT_GT(price, 0);
        EXPECT_EQ(price, std::stoi(ShopRow(open, c.row)["price"].get<std::string>())) << "the shown price";
        EXPECT_EQ(ShopRow(bought, c.row)["line"], "Total: " + std::to_string(c.limit));
        // One more: refused, nothing charged; the line comes back after a second.
        ASSERT_TRUE(s.Tap(c.button, 1.2));
        const json refused = s.Now(0.2);
        EXPECT_EQ(refused[c.stock], c.limit);
        EXPECT_EQ(refused["totalCoin"], 100000 - price);
        EXPECT_EQ(ShopRow(refused, c.row)["line"], "Maximum number");
        EXPECT_TRUE(ShopRow(refused, c.row)["lineRed"]);
        const json later = s.Now(1.3);
        EXPECT_EQ(ShopRow(later, c.row)["line"], "Total: " + std::to_string(c.limit));
        EXPECT_FALSE(ShopRow(later, c.row)["lineRed"]);
        EXPECT_EQ(s.Restart()[c.stock], c.limit) << "saved";
    }
    // At the limit with too few coins: the coins are what the row names.
    Session poor("poor", [] {
        Modules::totalCoin = 10;
        Modules::SaveCoin();
        Modules::totalHeadStart = 10;
        Modules::SaveHeadStart();
    });
    ASSERT_TRUE(poor.Tap("ButtonShop"));
    ASSERT_TRUE(poor.Tap("ButtonBuy_4"));
    const json said = poor.Now(0.2);
    EXPECT_EQ(ShopRow(said, "Item_4")["line"], "Not enough coin");
    EXPECT_TRUE(ShopRow(said, "Item_4")["lineRed"]);
    EXPECT_EQ(said["totalCoin"], 10);
}

// A chest box is paid for first, then opened on the box page, which comes
// back to the shop.
TEST(ShopScriptTest, AChestBoxIsPaidThenOpenedAndTheBoxPageReturnsToTheShop) {
    Session s("box", [] {
        Modules::totalCoin = 1000;
        Modules::SaveCoin();
    });
    ASSERT_TRUE(s.Tap("ButtonShop"));
    const int price = std::stoi(ShopRow(s.Now(), "Item_3")["price"].get<std::string>());
    ASSERT_EQ(price, 1000) << "the test's purse holds exactly one box";
    ASSERT_TRUE(s.Tap("ButtonBuy_3"));
    const json box = s.Now();
    EXPECT_EQ(box["totalCoin"], 0);
    EXPECT_EQ(Session::Find(box, "ButtonBuy_3"), nullptr) << "the shop made way for the box";
    ASSERT_TRUE(s.Tap("Backdrop"));       // the box opens
    ASSERT_TRUE(s.Tap("Backdrop", 2.5));  // the reward is seen
    const json back = s.Now(0.6);
    const json* again = Session::Find(back, "ButtonBuy_3");
    ASSERT_NE(again, nullptr) << "back in the shop";
    EXPECT_TRUE((*again)["interactable"]);
}

// The rankings page's shop button opens the shop, filled as from the menu.
TEST(ShopScriptTest, TheRankingsPageLeadsToTheShop) {
    Session s("rankings", [] {
        Modules::totalCoin = 4321;
        Modules::SaveCoin();
    });
    ASSERT_TRUE(s.Tap("ButtonRanking"));
    ASSERT_TRUE(s.Tap("ButtonShop", 0.8));
    const json shop = s.Now();
    const json* buy = Session::Find(shop, "ButtonBuy_2");
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE((*buy)["interactable"]);
    EXPECT_EQ(ShopRow(shop, "Item_2")["line"], "Total: 5") << "the rows are filled";
}

// An upgrade's price doubles with each level bought and stops at the cap;
// past the top level the row refuses and charges nothing. The next run's
// hoverbike (what a head start rides) lasts the longer time.
TEST(ShopScriptTest, UpgradesDoubleInPriceUpToTheTopLevelAndLengthenTheRun) {
    Session s("upgrade", [] {
        Modules::totalCoin = 700000;
        Modules::SaveCoin();
        Modules::levelUpgradeCable = 8;
        Modules::SaveLevelCable();
        Modules::totalHeadStart = 3;
        Modules::SaveHeadStart();
    });
    ASSERT_TRUE(s.Tap("ButtonShop"));
    ASSERT_TRUE(s.Tap("TabUpgrades"));
    // The hoverbike's row is below the fold: the list is pushed up.
    ASSERT_TRUE(s.DragUp("ListUpgrades", 300));
    int coins = 700000;
    struct Step {
        int price, levelAfter;
    };
    for (const Step step : {Step{128000, 9}, Step{256000, 10}}) {
        SCOPED_TRACE(step.levelAfter);
        const json before = s.Now();
        EXPECT_EQ(ShopRow(before, "Upgrade_4")["price"], std::to_string(step.price));
        ASSERT_TRUE(s.Tap("ButtonUpgrade_4"));
        const json after = s.Now();
        coins -= step.price;
        EXPECT_EQ(after["levelUpgradeCable"], step.levelAfter);
        EXPECT_EQ(after["totalCoin"], coins);
        EXPECT_FLOAT_EQ(ShopRow(after, "Upgrade_4")["fill"].get<float>(), step.levelAfter / 10.0f);
    }
    const json top = s.Now();
    EXPECT_EQ(ShopRow(top, "Upgrade_4")["price"], "256000") << "the cap";
    ASSERT_TRUE(s.Tap("ButtonUpgrade_4"));
    const json refused = s.Now(0.2);
    EXPECT_EQ(refused["levelUpgradeCable"], 10);
    EXPECT_EQ(refused["totalCoin"], coins);
    EXPECT_EQ(ShopRow(refused, "Upgrade_4")["line"], "Maximum level");
    EXPECT_EQ(ShopRow(s.Now(1.3), "Upgrade_4")["line"], "") << "the bar is back";

    // Play, take the head start at once, and time the ride.
    ASSERT_TRUE(s.Tap("ButtonPlay", 1.3));
    // The button takes the tap once the run is under way: a few taps over
    // its first second.
    ASSERT_TRUE(s.Tap("ItemButton_headStart", 2.6));
    s.TapAgain(4, 0.25);
    std::string watch;
    for (int i = 0; i < 40; ++i) watch += "wait 1\ndump\n";
    s.Then(watch);
    int riding = 0;
    const std::vector<json> dumps = s.All();
    for (const json& d : dumps) riding += d.value("useCable", false) ? 1 : 0;
    ASSERT_FALSE(dumps.empty());
    EXPECT_LT(dumps.back()["totalHeadStart"].get<int>(), 3) << "a head start was taken";
    // The ride lasts 5 to 10 seconds at level 0, 3 more per level.
    EXPECT_GE(riding, 34) << "level 10 rides at least 35 s";
}

// Each runner moves its own way: the pose it holds on the menu, its stride,
// its jump and its roll are clips of its own, not one set worn by all seven.
// The clip a player sees is the one the dump's runner shows playing, and it
// must be one its own fields name.
TEST(ShopScriptTest, EveryRunnerShowsItsOwnClipsOnTheMenuAndInTheRun) {
    const std::vector<std::string> ids = {"001", "002", "003", "004", "005", "006", "007"};
    struct Moment {
        const char* what;
        const char* field;  // the runner's clip field it must come from
        std::set<std::string> seen;
    };
    std::vector<Moment> moments = {{"menu pose", "aniActionMenu", {}},
                                   {"stride", "aniRunNormal", {}},
                                   {"roll", "aniDownNormal", {}},
                                   {"jump", "aniJumpNormal", {}}};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        Session s("clips" + id, [&] {
            Modules::listHeroUnlock = ids;
            Modules::SaveListHeroUnlock();
            Modules::codeHeroUse = id;
            Modules::SaveBodyHero();
        });
        // A moment's clip, checked against the runner's own fields.
        auto look = [](const json& state, Moment& m) {
            const json& hero = state["hero"];
            ASSERT_TRUE(hero.is_object()) << m.what;
            ASSERT_TRUE(hero["clipPlaying"].is_string()) << m.what << ": nothing plays";
            const std::string clip = hero["clipPlaying"];
            const json& own = hero[m.field];
            const bool fromOwn = own.is_array() ? std::find(own.begin(), own.end(), clip) != own.end() : own == clip;
            EXPECT_TRUE(fromOwn) << m.what << " plays " << clip << ", the runner's " << m.field << " is " << own;
            m.seen.insert(clip);
        };
        const json menu = s.Now(0.5);
        EXPECT_EQ(menu["mainCharacter"], "Hero_" + id);
        look(menu, moments[0]);
        ASSERT_TRUE(s.Tap("PlayButton"));
        // Into the run, then a roll, and a jump once it is up again.
        s.Then("wait 2.5\ndump\nswipe down\nwait 0.15\ndump\nwait 0.8\nswipe up\nwait 0.2\ndump\n");
        const std::vector<json> dumps = s.All();
        ASSERT_GE(dumps.size(), 3u);
        EXPECT_EQ(dumps[0]["statusGame"], 2) << "the run is under way";
        EXPECT_EQ(dumps[0]["mainCharacter"], "Hero_" + id);
        for (size_t i = 0; i < 3; ++i) look(dumps[i], moments[i + 1]);
    }
    for (const Moment& m : moments) {
        std::string all;
        for (const std::string& c : m.seen) all += c + " ";
        EXPECT_EQ(m.seen.size(), ids.size()) << "each runner its own " << m.what << ": " << all;
    }
}

}  // namespace
}  // namespace td
