/*
 * Checks how named sections, each a callback returning JSON, are merged into one state object. The
 * section list is shared by the whole process, so the fixture empties it before and after each
 * test. It also collects warnings through the log sink, which lets the tests check both the merged
 * result and what was reported about it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"

namespace td {
namespace {

struct StateDumpTest : ::testing::Test {
    std::vector<std::string> warnings;
    void SetUp() override {
        StateDump::ClearSections();
        SetLogSink([this](LogLevel level, const char* cat, const std::string& text) {
            if (level == LogLevel::Warn) warnings.push_back(std::string(cat) + ": " + text);
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        ResetLogSink();
        StateDump::ClearSections();
    }
};

TEST_F(StateDumpTest, SectionsMergeIntoOneObjectAndAreReadAtEachCollect) {
    int coins = 3;
    StateDump::AddSection("clock", [] { return nlohmann::json{{"time", 1.5}, {"frame", 90}}; });
    // Captured by reference, so the second Collect must call the section again to see 4; a result
    // kept from the first would still say 3.
    StateDump::AddSection("runner", [&] { return nlohmann::json{{"coinPlayer", coins}}; });
    EXPECT_EQ(StateDump::Collect(), (nlohmann::json{{"time", 1.5}, {"frame", 90}, {"coinPlayer", 3}}));
    coins = 4;
    EXPECT_EQ(StateDump::Collect()["coinPlayer"], 4);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StateDumpTest, AddingANameAgainReplacesAndRemoveDrops) {
    StateDump::AddSection("a", [] { return nlohmann::json{{"x", 1}}; });
    StateDump::AddSection("a", [] { return nlohmann::json{{"y", 2}}; });
    EXPECT_EQ(StateDump::Collect(), (nlohmann::json{{"y", 2}}));
    StateDump::RemoveSection("a");
    EXPECT_FALSE(StateDump::HasSection("a"));
    EXPECT_EQ(StateDump::Collect(), nlohmann::json::object());
    StateDump::RemoveSection("never added");  // harmless
}

TEST_F(StateDumpTest, ARepeatedKeyKeepsTheEarlierSectionsValueAndWarns) {
    StateDump::AddSection("first", [] { return nlohmann::json{{"speed", 1}}; });
    StateDump::AddSection("second", [] { return nlohmann::json{{"speed", 2}, {"lane", 0}}; });
    const nlohmann::json j = StateDump::Collect();
    EXPECT_EQ(j["speed"], 1);
    EXPECT_EQ(j["lane"], 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("second"), std::string::npos);
    EXPECT_NE(warnings[0].find("speed"), std::string::npos);
}

TEST_F(StateDumpTest, ASectionThatIsNotAnObjectGoesUnderItsName) {
    StateDump::AddSection("lanes", [] { return nlohmann::json::array({-5, 0, 5}); });
    EXPECT_EQ(StateDump::Collect(), (nlohmann::json{{"lanes", {-5, 0, 5}}}));
}

// The first callback shortens the section list while Collect is going through it. Its own value
// must still be used, and the section after it must not be skipped.
TEST_F(StateDumpTest, ASectionMayRemoveItselfWhileBeingCollected) {
    StateDump::AddSection("once", [] {
        StateDump::RemoveSection("once");
        return nlohmann::json{{"seen", true}};
    });
    StateDump::AddSection("after", [] { return nlohmann::json{{"after", 1}}; });
    EXPECT_EQ(StateDump::Collect(), (nlohmann::json{{"seen", true}, {"after", 1}}));
    EXPECT_EQ(StateDump::Collect(), (nlohmann::json{{"after", 1}}));
}

}  // namespace
}  // namespace td
