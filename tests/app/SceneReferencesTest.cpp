// The whole scene, as the program builds it from its first start: every
// scene reference and template list of the shared record must be filled,
// and every link from a lower layer to a higher one connected, in the menu
// and after a minute of play, unless it is one of the few listed below with
// the reason it is still empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Modules.h"

namespace td {
namespace {

using nlohmann::json;

// What may still be empty, and why.
const std::map<std::string, std::string> kAllowedEmpty = {
    {"fbMyAvatar", "the player's social picture: only after a sign-in"},
    {"fbEnemyAvatar", "the opponent's social picture: only after a sign-in"},
    {"panelViewEnemy", "the online duel's opponent view: built with the duel, not yet in the game"},
};

// References that are there only at some moments of a run, each checked by
// a test of its own at that moment.
const std::map<std::string, std::string> kOnlySometimes = {
    {"bossFlyGame", "the boss: only for its volley, once the boss timer's period is up (TheBossIsThereForItsVolley)"},
};

// Links nothing connects yet, and why.
const std::map<std::string, std::string> kAllowedUnsetLinks = {};

// The record's fields that point into the scene or hold its templates.
template <class T>
constexpr bool kSceneReference =
    std::is_same_v<T, ObjectHandle> || std::is_same_v<T, AudioClipRef> || std::is_same_v<T, LabelRef> ||
    std::is_same_v<T, ImageRef> || std::is_same_v<T, ObjectList> || std::is_same_v<T, ImageList> ||
    std::is_same_v<T, SourceList> || std::is_same_v<T, MissionsList> || std::is_same_v<T, ChallengeList>;

std::vector<std::string> SceneReferenceNames() {
    std::vector<std::string> names;
#define TD_SCENE_REFERENCE(type, name, ...) \
    if constexpr (kSceneReference<type>) names.push_back(#name);
    TD_MODULES_FIELDS(TD_SCENE_REFERENCE)
#undef TD_SCENE_REFERENCE
    return names;
}

// A dumped reference is its object's name, or null; a list, an array of them.
bool Empty(const json& v) {
    if (v.is_null()) return true;
    if (!v.is_array()) return false;
    if (v.empty()) return true;
    for (const json& item : v)
        if (item.is_null()) return true;
    return false;
}

// Every dump of the program started with these options, from an empty
// profile through the splash and loading scenes.
std::vector<json> Dumps(const std::string& options) {
    const std::string out = ::testing::TempDir() + "td_scene_refs_" + std::to_string(getpid()) + ".jsonl";
    const std::string cmd = std::string(TD_DASH_BINARY) + " --headless --full-start " + options + " --dump-state " +
                            out + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out);
    std::string line;
    std::vector<json> dumps;
    while (std::getline(in, line))
        if (!line.empty()) dumps.push_back(json::parse(line));
    std::remove(out.c_str());
    return dumps;
}

json LastDump(const std::string& options) {
    std::vector<json> dumps = Dumps(options);
    return dumps.empty() ? json() : dumps.back();
}

void ExpectFilled(const json& dump, const char* when) {
    ASSERT_TRUE(dump.is_object()) << when;
    const std::vector<std::string> names = SceneReferenceNames();
    ASSERT_GT(names.size(), 50u) << "the record's references are found by their types";
    std::set<std::string> empty;
    for (const std::string& n : names) {
        ASSERT_TRUE(dump.contains(n)) << n << " is not in the dump";
        if (Empty(dump[n]) && !kOnlySometimes.count(n)) empty.insert(n);
    }
    for (const std::string& n : empty)
        EXPECT_TRUE(kAllowedEmpty.count(n)) << when << ": " << n << " is " << dump[n].dump();
    for (const auto& [n, why] : kAllowedEmpty)
        EXPECT_TRUE(empty.count(n)) << when << ": " << n << " is filled now (" << why
                                    << "): take it off the allowed list";
}

void ExpectLinksConnected(const json& dump, const char* when) {
    ASSERT_TRUE(dump.contains("links")) << when << ": no links section";
    const json& links = dump["links"];
    ASSERT_GT(links["count"].get<int>(), 40) << "the links are listed from their table";
    std::set<std::string> unset;
    for (const json& name : links["unset"]) unset.insert(name.get<std::string>());
    for (const std::string& n : unset)
        EXPECT_TRUE(kAllowedUnsetLinks.count(n)) << when << ": the link " << n << " is not connected";
    for (const auto& [n, why] : kAllowedUnsetLinks)
        EXPECT_TRUE(unset.count(n)) << when << ": the link " << n << " is connected now (" << why
                                    << "): take it off the allowed list";
}

TEST(SceneReferences, FilledInTheMenuOfAFirstStart) {
    const json dump = LastDump("--seconds 15");
    ASSERT_EQ(dump["statusGame"], 0) << "the menu stands";
    ExpectFilled(dump, "in the menu");
    ExpectLinksConnected(dump, "in the menu");
}

TEST(SceneReferences, FilledAfterAMinuteOfPlay) {
    const json dump = LastDump("--autoplay --seed 3 --seconds 75");
    ExpectFilled(dump, "after a minute of play");
    ExpectLinksConnected(dump, "after a minute of play");
}

// The boss is in the record while it is on screen for its volley: it comes
// after the boss timer's period, ahead of the runner, and fires; before its
// first period it is nowhere.
TEST(SceneReferences, TheBossIsThereForItsVolley) {
    const std::string script = ::testing::TempDir() + "td_scene_refs_boss_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream s(script);
        for (int i = 0; i < 200; ++i) s << "wait 1\ndump\n";
    }
    const std::vector<json> dumps = Dumps("--autoplay --seed 3 --seconds 200 --script " + script);
    std::remove(script.c_str());
    ASSERT_GE(dumps.size(), 150u);
    int withBoss = 0;
    long long firedBefore = -1, firedDuring = 0;
    for (const json& d : dumps) {
        if (!d.contains("flyers") || !d.contains("bossFlyGame")) continue;  // the splash and loading scenes
        const bool there = !Empty(d["bossFlyGame"]);
        if (!there) {
            if (withBoss == 0) firedBefore = d["flyers"]["shotsFired"].get<long long>();
            continue;
        }
        ++withBoss;
        ASSERT_TRUE(d["flyers"]["boss"].is_object()) << "the boss in the record is the one flying";
        EXPECT_GT(d["flyers"]["boss"]["position"][2].get<double>(), 0) << "it flies ahead of the runner";
        EXPECT_GT(d["gameTime"].get<double>(), 100) << "not before the boss timer's first period";
        firedDuring = d["flyers"]["shotsFired"].get<long long>();
    }
    EXPECT_GT(withBoss, 0) << "a boss came in 200 s of play";
    EXPECT_GT(firedDuring, firedBefore) << "and fired while it was there";
}

}  // namespace
}  // namespace td
