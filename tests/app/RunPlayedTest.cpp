// A new player's run as the program plays it: the bot plays the real game
// headless from an empty profile, a dump every second, and the dumps must
// show what a player sees and hears on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kSeconds = 60;

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "td_run_played_" + std::to_string(getpid()) + "_" + name;
}

class RunPlayedTest : public ::testing::Test {
protected:
    static std::vector<json> dumps;

    // One run for every case of this file: the same seed gives the same run.
    static void SetUpTestSuite() {
        const std::string script = TempPath("script.txt"), out = TempPath("dumps.jsonl");
        {
            std::ofstream s(script);
            for (int i = 0; i < kSeconds; ++i) s << "wait 1\ndump\n";
        }
        const std::string cmd = std::string(TD_DASH_BINARY) + " --headless --autoplay --seed 1 --seconds " +
                                std::to_string(kSeconds) + " --script " + script + " --dump-state " + out +
                                " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) dumps.push_back(json::parse(line));
        std::remove(script.c_str());
        std::remove(out.c_str());
    }
    static void TearDownTestSuite() { dumps.clear(); }

    // The dumps taken while the runner ran.
    static std::vector<const json*> Playing() {
        std::vector<const json*> r;
        for (const json& d : dumps)
            if (d["statusGame"] == 2) r.push_back(&d);
        return r;
    }
};

std::vector<json> RunPlayedTest::dumps;

TEST_F(RunPlayedTest, TheChaserIsThereInEveryDumpAndMoves) {
    ASSERT_GE(dumps.size(), static_cast<size_t>(kSeconds));
    for (const json& d : dumps) {
        ASSERT_TRUE(d["enemy"].is_object()) << "at " << d["time"];
        ASSERT_TRUE(d["enemy"]["position"].is_array()) << "at " << d["time"];
    }
    const std::vector<const json*> playing = Playing();
    ASSERT_GE(playing.size(), 10u) << "the bot plays";
    int moved = 0;
    for (size_t i = 1; i < playing.size(); ++i)
        if ((*playing[i])["enemy"]["position"] != (*playing[i - 1])["enemy"]["position"]) ++moved;
    EXPECT_GT(moved, static_cast<int>(playing.size()) / 2) << "the chaser follows the runner about";
}

TEST_F(RunPlayedTest, CoinsAreHeardAndTheirPitchClimbs) {
    ASSERT_FALSE(dumps.empty());
    const json& last = dumps.back();
    ASSERT_TRUE(last["sounds"].contains("EatCoin")) << last["sounds"];
    EXPECT_GE(last["sounds"]["EatCoin"].get<int>(), 20) << "a minute of running takes many coins";
    const double start = dumps.front()["pitchCoin"].get<double>();
    bool moved = false;
    for (const json& d : dumps) moved |= d["pitchCoin"].get<double>() != start;
    EXPECT_TRUE(moved) << "the coin pitch never left " << start;
}

}  // namespace
