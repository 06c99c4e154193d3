// Profile value formats and the track-position saves.
#include <gtest/gtest.h>

#include <string>

#include "core/Modules.h"
#include "core/Profile.h"
#include "core/SaveLoadData.h"
#include "platform/Services.h"

namespace td {
namespace {

// Checks two things: how numbers turn into the text a profile stores, and what the track-position
// saves leave in the store. The format cases call static functions and use no fixture. The save
// cases set static fields of Modules, call a save, then read back through SaveLoadData or straight
// from the preference store. Those statics outlive a test, so this fixture resets them before each
// of its tests and again afterwards.
struct ProfileTest : ::testing::Test {
    void SetUp() override {
        Modules::ResetToDefaults();
        Services::Reset();
        SaveLoadData::ResetKey();
    }
    void TearDown() override {
        Modules::ResetToDefaults();
        Services::Reset();
    }
};

TEST(ProfileFormatTest, ThousandthsRoundHalvesToEvenAndReadBack) {
    // The text is the value times 1000 as a whole number: 12.3456 gives 12345.6 and so 12346.
    // -0.0004 gives -0.4, which becomes 0 without a minus sign, and 1e12 is held at 2147483647,
    // the largest 32-bit int.
    const struct {
        float value;
        const char* text;
        float back;
    } cases[] = {
        {0, "0", 0},
        {-4.25f, "-4250", -4.25f},
        {12.3456f, "12346", 12.346f},
        {2.0004f, "2000", 2},
        {2.0006f, "2001", 2.001f},
        {-0.0004f, "0", 0},
        {-0.9999f, "-1000", -1},
        {1e12f, "2147483647", 2147483.647f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileFormat::Thousandths(c.value), c.text) << c.value;
        EXPECT_FLOAT_EQ(ProfileFormat::ParseThousandths(c.text), c.back) << c.text;
    }
    // A missing value loads as empty text, so parsing that has to give zero.
    EXPECT_EQ(ProfileFormat::ParseThousandths(""), 0.0f);
    EXPECT_EQ(ProfileFormat::Integer(-17), "-17");
}

TEST_F(ProfileTest, TrackPositionSavesWriteEncipheredValues) {
    // The values all differ, so a save that used another field or key would show.
    Modules::indexTypeTerrain = 2;
    Modules::indexRunTerrain = 11;
    Modules::pointRunTerrain = -7.5f;
    Modules::pointHeroTerrain = 0.3f;
    Modules::listCodeTerrain = "A01;B02;C10";
    Modules::SaveIndexTypeTerrain();
    Modules::SaveIndexRunTerrain();
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    Modules::SaveCodeRunTerrain();
    // With true the read also compares the enciphered copy and gives empty text on a mismatch, so
    // each line covers both copies.
    EXPECT_EQ(SaveLoadData::LoadData("SaveIndexTypeTerrain", true), "2");
    EXPECT_EQ(SaveLoadData::LoadData("SaveIndexRunTerrain", true), "11");
    EXPECT_EQ(SaveLoadData::LoadData("SavePointRunTerrain", true), "-7500");
    EXPECT_EQ(SaveLoadData::LoadData("SavePointHeroTerrain", true), "300");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain", true), "A01;B02;C10");
    // Each write is committed, and its check copy is there.
    auto* store = dynamic_cast<MemoryPreferenceStore*>(&Services::Preferences());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasUncommitted());
    EXPECT_TRUE(store->HasKey("SaveCodeRunTerrainmh"));
}

TEST_F(ProfileTest, EmptyCodeListIsStoredAsEmpty) {
    Modules::listCodeTerrain = "";
    Modules::SaveCodeRunTerrain();
    // A missing key loads as empty text too; only HasKey tells a stored empty list from a save
    // that never happened.
    EXPECT_TRUE(Services::Preferences().HasKey("SaveCodeRunTerrain"));
    EXPECT_EQ(Services::Preferences().GetString("SaveCodeRunTerrain"), "");
}

}  // namespace
}  // namespace td
