// Scripted runs of the real program: the menu, a tap on the screen, the
// camera's move, the intro and the run, as the state dumps show them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "td_runscript_" + std::to_string(getpid()) + "_" + name;
}

// The dumps of one headless run of the script, one object per line.
std::vector<json> RunDash(const std::string& script, const std::string& args, std::string& err) {
    const std::string scriptPath = TempPath("script.txt");
    const std::string errPath = TempPath("stderr.txt");
    {
        std::ofstream f(scriptPath);
        f << script;
    }
    const std::string cmd = std::string(TD_DASH_BINARY) + " --headless " + args + " --script " + scriptPath +
                            " --dump-state - 2>" + errPath;
    std::vector<json> dumps;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return dumps;
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
    std::ifstream e(errPath);
    std::ostringstream es;
    es << e.rdbuf();
    err = es.str();
    std::remove(scriptPath.c_str());
    std::remove(errPath.c_str());
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << line;
        if (j.is_object()) dumps.push_back(std::move(j));
    }
    return dumps;
}

// A dump every tenth of a second for `seconds`.
std::string DumpEvery(double seconds) {
    std::string s;
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) s += "wait 0.1\ndump\n";
    return s;
}

enum Status { kMenu = 0, kStart = 1, kPlay = 2 };

TEST(RunScriptTest, TapToPlayGoesFromMenuThroughTheIntroToPlay) {
    for (const char* fps : {"60", "25"}) {
        SCOPED_TRACE(fps);
        std::string err;
        const std::vector<json> dumps = RunDash("dump\ntap 240 400\n" + DumpEvery(6), std::string("--fps ") + fps, err);
        ASSERT_GT(dumps.size(), 50u) << err;
        EXPECT_EQ(dumps.front()["statusGame"], kMenu);
        // Every dump has the runner, the track controller and the track.
        for (const json& d : dumps) {
            ASSERT_TRUE(d.contains("hero") && d["hero"].is_object()) << err;
            ASSERT_TRUE(d.contains("terrain") && d.contains("track")) << err;
            ASSERT_TRUE(d.contains("time") && d.contains("frame"));
        }
        // The status only moves forward: menu, start, play.
        int last = kMenu, starts = 0;
        double startAt = -1, playAt = -1;
        for (const json& d : dumps) {
            const int s = d["statusGame"].get<int>();
            EXPECT_GE(s, last) << d["time"];
            EXPECT_LE(s, kPlay);
            if (s == kStart && startAt < 0) startAt = d["time"].get<double>();
            if (s == kPlay && playAt < 0) playAt = d["time"].get<double>();
            if (s == kStart) ++starts;
            last = s;
        }
        ASSERT_GT(startAt, 0) << "the camera's move leads to the intro";
        ASSERT_GT(playAt, startAt) << err;
        EXPECT_GT(starts, 0);
        // The intro is the runner's short intro clip (its exact length is
        // checked where the clip can be read).
        EXPECT_GT(playAt - startAt, 0.2);
        EXPECT_LT(playAt - startAt, 4);
        // The track stands still in the menu and the intro, and runs in play
        // (a first run is the tutorial, which scores nothing: the track shows it).
        for (const json& d : dumps)
            if (d["statusGame"] != kPlay) {
                EXPECT_EQ(d["track"], dumps.front()["track"]) << d["time"];
            }
        EXPECT_NE(dumps.back()["track"], dumps.front()["track"]);
    }
}

TEST(RunScriptTest, ASwipeInTheMenuDoesNotStartARun) {
    std::string err;
    const std::vector<json> dumps = RunDash("swipe left\nswipe up\nwait 3\ndump\n", "", err);
    ASSERT_FALSE(dumps.empty()) << err;
    EXPECT_EQ(dumps.back()["statusGame"], kMenu);
}

// The dump's "ui" section, found by name.
const json* FindElement(const json& dump, const std::string& name) {
    for (const json& e : dump["ui"])
        if (e["name"] == name) return &e;
    return nullptr;
}

// A script finds the settings cog as a player would, by what is on screen:
// the first run reads its rect from the "ui" section, the second taps its
// centre. The dialog's controls appear, the cog goes behind the dialog, and
// the click is heard.
TEST(RunScriptTest, TheSettingsCogFoundThroughTheUiSectionOpensTheSettings) {
    std::string err;
    const std::vector<json> before = RunDash("wait 0.2\ndump\n", "--seconds 0.3", err);
    ASSERT_FALSE(before.empty()) << err;
    const json* cog = FindElement(before.front(), "ButtonSetting");
    ASSERT_NE(cog, nullptr) << before.front()["ui"].dump();
    EXPECT_EQ((*cog)["kind"], "button");
    EXPECT_TRUE((*cog)["interactable"]);
    EXPECT_EQ(FindElement(before.front(), "ButtonQuitGame"), nullptr);
    const json& r = (*cog)["rect"];
    const double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
    EXPECT_GT(x, 240) << "the cog sits on the right";
    EXPECT_GT(y, 400) << "the cog sits at the top (origin bottom left)";

    const std::vector<json> after = RunDash(
        "wait 0.2\ntap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.6\ndump\n", "--seconds 1", err);
    ASSERT_FALSE(after.empty()) << err;
    const json& open = after.front();
    const json* quit = FindElement(open, "ButtonQuitGame");
    ASSERT_NE(quit, nullptr) << open["ui"].dump();
    EXPECT_TRUE((*quit)["interactable"]);
    EXPECT_EQ((*quit)["text"], "QUIT GAME");
    ASSERT_NE(FindElement(open, "SliderSensitivity"), nullptr);
    EXPECT_FALSE((*FindElement(open, "ButtonSetting"))["interactable"]) << "the dialog covers the menu";
    EXPECT_EQ(before.front()["sounds"].value("Button", 0), 0);
    EXPECT_EQ(open["sounds"].value("Button", 0), 1);
}

}  // namespace
