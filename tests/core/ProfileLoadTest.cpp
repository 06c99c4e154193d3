// The start-up load of the profile on prepared stores, the saves it reads
// back, the start counter and the stored date-times.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/Profile.h"
#include "core/SaveLoadData.h"
#include "platform/Services.h"
#include "ui/AllLanguages.h"
#include "ui/LoadDataGame.h"
#include "ui/ProfileLoad.h"

namespace td {
namespace {

// Checks how the stored profile survives from one program start to the next, on a memory store and
// a fake device that the fixture hands to Services. Data goes in through Put, the save functions
// or the store itself; Load then resets the record and runs the start-up load, and the tests
// compare the fields of Modules and the store. Saved texts are bound to a key taken from the first
// five characters of the device id, so the services have to be in place before data is written,
// and the id must match between writing and loading.
constexpr const char* kDeviceId = "a7K3xQ9e1b2c3d4e5f60718293a4b5c6";
// This day is stored as "6;5;2024": day, month and year without leading zeros. Day and month
// differ, so a swapped order would be noticed.
const LocalDateTime kToday{2024, 5, 6, 14, 30, 15, 0};

struct ProfileLoadTest : ::testing::Test {
    // This pointer and the next look into objects that Services owns once they are handed over.
    // They are taken before the move and stop being valid when TearDown resets the services.
    MemoryPreferenceStore* store = nullptr;
    FakeDevice* device = nullptr;

    void SetUp() override {
        Services::Reset();
        auto s = std::make_unique<MemoryPreferenceStore>();
        store = s.get();
        Services::ProvidePreferences(std::move(s));
        auto d = std::make_unique<FakeDevice>(kDeviceId, "English", kToday);
        device = d.get();
        Services::ProvideDevice(std::move(d));
        Modules::ResetToDefaults();
        // Values are written the way this device writes them.
        SaveLoadData::khoaBiMat = std::string(kDeviceId).substr(0, 5);
    }
    void TearDown() override {
        Modules::ResetToDefaults();
        Services::Reset();
        SaveLoadData::ResetKey();
    }

    // Writes as the game does: besides the plain text under the key, a second entry is stored
    // under the key plus "mh", and the load needs the two to agree. store->SetString would change
    // the first alone.
    void Put(const std::string& key, const std::string& value) { SaveLoadData::SaveData(key, value, true); }
    std::string Get(const std::string& key) { return SaveLoadData::LoadData(key, true); }
    // What a fresh program start sees: every field back to its start value.
    void Load() {
        Modules::ResetToDefaults();
        LoadDataSave();
    }
};

TEST_F(ProfileLoadTest, FirstStartGivesTheDefaultProfile) {
    Load();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);  // the field itself starts at 10
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);  // the field itself starts at 0
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_FLOAT_EQ(Modules::totalScore, 100);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_EQ(Modules::codePetUse, "0");
    EXPECT_EQ(Modules::listHeroUnlock, TextList{"001"});
    EXPECT_EQ(Modules::listSkisUnlock, TextList{"001"});
    EXPECT_EQ(Modules::listPetUnlock, TextList{"0"});
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::bonusFacebook, "No");
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::autoCheckLang, 1);  // English devices are not adopted
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::volumeBackground, 1);
    EXPECT_EQ(Modules::curvedWorld, 1);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    EXPECT_EQ(Modules::fbName, AllLanguages::Text("topNoName", 0));
    EXPECT_NE(Modules::fbName, "Null");
    // The default day "1;1;2000" is not today: a new day.
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(Get("SaveOldDay"), "6;5;2024");
    EXPECT_EQ(Get("SaveCheckInviteFB"), "5000");
    EXPECT_EQ(store->GetInt("SaveVersionCode", -1), Modules::versionCode);
    // The number behind the word is not fixed, so the form is checked: one to three digits and
    // nothing after them, since regex_match compares the whole text.
    const std::regex play("Play[0-9]{1,3}"), room("Room[0-9]{1,3}");
    EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, play)) << Modules::namePlayOnline;
    EXPECT_TRUE(std::regex_match(Modules::nameRoomOnline, room)) << Modules::nameRoomOnline;
    EXPECT_FALSE(store->HasKey("NetworkNamePlay"));  // made up, not stored
    EXPECT_EQ(Modules::bonusFirst + Modules::bonusWin + Modules::totalWin, 0);
    // Whatever the load wrote is committed.
    EXPECT_FALSE(store->HasUncommitted());
}

// Every save of the profile, read back by a fresh start: the keys and
// formats of the saves and of the load agree.
TEST_F(ProfileLoadTest, EverySavedValueComesBackAtTheNextStart) {
    // A value equal to its default would come back right even if its save did nothing, so a field
    // added to this test needs a value that a first start does not give.
    Modules::totalCoin = 1234;
    Modules::totalScore = 98765.4f;
    Modules::totalKey = 17;
    Modules::totalSkis = 42;
    Modules::totalHeadStart = 7;
    Modules::totalScoreBooster = 2;
    Modules::codeHeroUse = "004";
    Modules::codePetUse = "2";
    Modules::codeSkisUse = "003";
    Modules::levelUpgradeRocket = 1;
    Modules::levelUpgradePower = 2;
    Modules::levelUpgradeMagnet = 3;
    Modules::levelUpgradeXPoint = 4;
    Modules::levelUpgradeCable = 5;
    Modules::levelUpgradeSkis = 6;
    Modules::listHeroUnlock = {"001", "004", "002"};
    Modules::listPetUnlock = {"0", "2"};
    Modules::listSkisUnlock = {"001", "003"};
    Modules::bonusFacebook = "Yes";
    Modules::gameGuide = "NO";
    Modules::indexLanguage = 7;
    Modules::volumeBackground = 0;
    Modules::volumeAction = 0;
    Modules::reducedEffect = 2;
    Modules::skyEffect = 1;
    Modules::valueSensitivity = 85;
    Modules::countryEnemy = 0;
    Modules::curvedWorld = 0;
    Modules::clickRate = 1;
    Modules::autoCheckLang = 0;
    Modules::indexTypeTerrain = 2;
    Modules::indexRunTerrain = 9;
    Modules::pointRunTerrain = -12.345f;
    Modules::pointHeroTerrain = 3.5f;
    Modules::listCodeTerrain = "A01;B03";
    Modules::dataMissionsUse = "3;1;25;0";
    Modules::dataChallengeUse = "7;2";
    Modules::dataMissionsOld = "1;2";
    Modules::dataChallengeOld = "4";
    Modules::namePlayOnline = "Runner77";
    Modules::nameRoomOnline = "Room5";
    Modules::bonusFirst = 1;
    Modules::bonusWin = 3;
    Modules::totalWin = 12;

    Modules::SaveCoin();
    Modules::SaveScore();
    Modules::SaveKey();
    Modules::SaveSkis();
    Modules::SaveHeadStart();
    Modules::SaveScoreBooster();
    Modules::SaveBodyHero();
    Modules::SaveBodyPet();
    Modules::SaveSkisHero();
    Modules::SaveLevelRocket();
    Modules::SaveLevelPower();
    Modules::SaveLevelMagnet();
    Modules::SaveLevelXPoint();
    Modules::SaveLevelCable();
    Modules::SaveLevelSkis();
    Modules::SaveListHeroUnlock();
    Modules::SaveListPetUnlock();
    Modules::SaveListSkisUnlock();
    Modules::SaveBonusFacebook();
    Modules::SaveGameGuide();
    // Covers the settings that have no save call of their own in this list: the language, both
    // volumes, reducedEffect, skyEffect, the sensitivity, countryEnemy and curvedWorld.
    SaveSettingValue();
    Modules::SaveRateGame();
    Modules::SaveCheckLanguage();
    Modules::SaveIndexTypeTerrain();
    Modules::SaveIndexRunTerrain();
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    Modules::SaveCodeRunTerrain();
    Modules::SaveDataMissions();
    Modules::SaveDataChallenge();
    Modules::SaveDataMissionsOld();
    Modules::SaveDataChallengeOld();
    Modules::SaveNetworkNamePlay();
    Modules::SaveNetworkNameRoom();
    Modules::SaveBonusWinFirst();
    // Every save was committed on its own: a crash now loses nothing.
    store->DiscardUncommitted();
    // Without a current version the load takes the profile for an older one and forgets the track
    // position, and the terrain checks below would fail. It has to follow DiscardUncommitted,
    // which would throw this uncommitted entry away.
    store->SetInt("SaveVersionCode", Modules::versionCode);

    Load();
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_FLOAT_EQ(Modules::totalScore, 98765);  // a counter: rounded
    EXPECT_EQ(Modules::totalKey, 17);
    EXPECT_EQ(Modules::totalSkis, 42);
    EXPECT_EQ(Modules::totalHeadStart, 7);
    EXPECT_EQ(Modules::totalScoreBooster, 2);
    EXPECT_EQ(Modules::codeHeroUse, "004");
    EXPECT_EQ(Modules::codePetUse, "2");
    EXPECT_EQ(Modules::codeSkisUse, "003");
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::levelUpgradePower, 2);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 3);
    EXPECT_EQ(Modules::levelUpgradeXPoint, 4);
    EXPECT_EQ(Modules::levelUpgradeCable, 5);
    EXPECT_EQ(Modules::levelUpgradeSkis, 6);
    EXPECT_EQ(Modules::listHeroUnlock, (TextList{"001", "004", "002"}));
    EXPECT_EQ(Modules::listPetUnlock, (TextList{"0", "2"}));
    EXPECT_EQ(Modules::listSkisUnlock, (TextList{"001", "003"}));
    EXPECT_EQ(Modules::bonusFacebook, "Yes");
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::skyEffect, 1);  // a setting the player changed survives the restart
    EXPECT_EQ(Modules::valueSensitivity, 85);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::clickRate, 1);
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(Modules::indexTypeTerrain, 2);
    EXPECT_EQ(Modules::indexRunTerrain, 9);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.345f);
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.5f);
    EXPECT_EQ(Modules::listCodeTerrain, "A01;B03");
    // No day was stored, so this start also counts as a new day. That asks for new missions but
    // leaves the saved mission and challenge texts as they are.
    EXPECT_EQ(Modules::dataMissionsUse, "3;1;25;0");
    EXPECT_EQ(Modules::dataChallengeUse, "7;2");
    EXPECT_EQ(Modules::dataMissionsOld, "1;2");
    EXPECT_EQ(Modules::dataChallengeOld, "4");
    EXPECT_EQ(Modules::namePlayOnline, "Runner77");
    EXPECT_EQ(Modules::nameRoomOnline, "Room5");
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::bonusWin, 3);
    EXPECT_EQ(Modules::totalWin, 12);
}

TEST_F(ProfileLoadTest, TamperedPlainCopyReadsAsDefaultWhileOtherKeysStay) {
    Put("SaveCoin", "1500");
    Put("SaveKey", "8");
    Put("SaveSkis", "11");
    // Changes the plain text and leaves its "mh" partner as written for 1500. The two no longer
    // agree, so the coins fall back to 0, while SaveKey and SaveSkis are judged on their own.
    store->SetString("SaveCoin", "9999");  // edited by hand
    store->Save();
    Load();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 8);
    EXPECT_EQ(Modules::totalSkis, 11);
    // The load leaves the edited texts alone; the next save overwrites both.
    EXPECT_EQ(store->GetString("SaveCoin"), "9999");
}

TEST_F(ProfileLoadTest, TrackOffsetKeepsItsSignThroughTheStore) {
    // The offsets are stored as whole thousandths: -12.345 becomes "-12345" and is divided back at
    // the load. What lies below a thousandth is lost, so 0.0004 makes 0.4 thousandths, is stored
    // as "0" and comes back as 0.
    const struct {
        float value;
        const char* stored;
        float back;
    } cases[] = {
        {-12.345f, "-12345", -12.345f},
        {0.0004f, "0", 0},
        {-0.5f, "-500", -0.5f},
        {250.125f, "250125", 250.125f},
    };
    for (const auto& c : cases) {
        Modules::pointRunTerrain = c.value;
        Modules::pointHeroTerrain = c.value;
        Modules::SavePointRunTerrain();
        Modules::SavePointHeroTerrain();
        store->SetInt("SaveVersionCode", Modules::versionCode);
        EXPECT_EQ(store->GetString("SavePointRunTerrain"), c.stored) << c.value;
        Load();
        EXPECT_FLOAT_EQ(Modules::pointRunTerrain, c.back) << c.value;
        EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, c.back) << c.value;
    }
}

TEST_F(ProfileLoadTest, UnlockListsRoundTripAndAnEmptyOneReadsAsTheDefault) {
    Modules::listHeroUnlock = {"001", "003"};
    Modules::SaveListHeroUnlock();
    EXPECT_EQ(store->GetString("SaveHeroUnlock"), "001;003");
    Modules::listPetUnlock = {};
    // An empty list is saved as an empty text under an existing key. The load treats that like a
    // missing entry and gives the default list with "0", so an empty list does not survive a
    // restart.
    Modules::SaveListPetUnlock();
    EXPECT_TRUE(store->HasKey("SavePetUnlock"));
    EXPECT_EQ(store->GetString("SavePetUnlock"), "");
    Load();
    EXPECT_EQ(Modules::listHeroUnlock, (TextList{"001", "003"}));
    EXPECT_EQ(Modules::listPetUnlock, TextList{"0"});
}

TEST_F(ProfileLoadTest, VersionCheckForgetsTheTrackPositionButNotTheGroundHeight) {
    const struct {
        const char* name;
        int storedVersion;  // -1: missing (an older profile)
        bool forgotten;
    } cases[] = {{"missing", -1, true}, {"older", 1, true}, {"current", 2, false}};
    for (const auto& c : cases) {
        store->DeleteAll();
        // A missing version is made by leaving the entry out. The values put in below are the same
        // for the three cases, so the version alone decides what survives.
        if (c.storedVersion >= 0) store->SetInt("SaveVersionCode", c.storedVersion);
        Put("SaveIndexTypeTerrain", "2");
        Put("SaveIndexRunTerrain", "14");
        Put("SavePointRunTerrain", "-8000");
        Put("SaveCodeRunTerrain", "A01;A02");
        Put("SavePointHeroTerrain", "4250");
        Load();
        // The load leaves the current version behind in each case. The 2 is the value of
        // Modules::versionCode, so raising that number means changing this line and the "current"
        // row.
        EXPECT_EQ(store->GetInt("SaveVersionCode", -1), 2) << c.name;
        EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 4.25f) << c.name;
        EXPECT_TRUE(store->HasKey("SavePointHeroTerrainmh")) << c.name;
        for (const char* key :
             {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"}) {
            EXPECT_EQ(store->HasKey(key), !c.forgotten) << c.name << " " << key;
            EXPECT_EQ(store->HasKey(std::string(key) + "mh"), !c.forgotten) << c.name << " " << key;
        }
        if (c.forgotten) {
            EXPECT_EQ(Modules::indexTypeTerrain, 0) << c.name;
            EXPECT_EQ(Modules::indexRunTerrain, 0) << c.name;
            EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0) << c.name;
            EXPECT_EQ(Modules::listCodeTerrain, "") << c.name;
        } else {
            EXPECT_EQ(Modules::indexTypeTerrain, 2) << c.name;
            EXPECT_EQ(Modules::indexRunTerrain, 14) << c.name;
            EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -8) << c.name;
            EXPECT_EQ(Modules::listCodeTerrain, "A01;A02") << c.name;
        }
        EXPECT_FALSE(store->HasUncommitted()) << c.name;
    }
}

TEST_F(ProfileLoadTest, NewDayResetsTheAllowanceAndAsksForNewMissions) {
    // The first row is today; the next three differ from it in the day, the month or the year
    // alone, so a check that skipped one part would fail. A missing, short or empty text counts as
    // a new day too.
    const struct {
        const char* stored;  // nullptr: missing
        bool newDay;
    } cases[] = {
        {"6;5;2024", false}, {"5;5;2024", true}, {"6;4;2024", true}, {"6;5;2023", true},
        {nullptr, true},     {"1;1;2000", true}, {"6;5", true},      {"", true},
    };
    for (const auto& c : cases) {
        store->DeleteAll();
        if (c.stored) Put("SaveOldDay", c.stored);
        // 1200 differs from the full allowance of 5000, so the result shows whether the load kept
        // the rest or refilled it: 1200 stays on the same day and becomes 5000 on a new one, in
        // the record and in the store.
        Put("SaveCheckInviteFB", "1200");
        Load();
        const std::string label = c.stored ? c.stored : "(missing)";
        EXPECT_EQ(Modules::newMissions, c.newDay) << label;
        EXPECT_EQ(Modules::newChallenge, c.newDay) << label;
        EXPECT_EQ(Modules::coinMaxInvite, c.newDay ? 5000 : 1200) << label;
        EXPECT_EQ(Get("SaveCheckInviteFB"), c.newDay ? "5000" : "1200") << label;
        // c.stored may be null, but that row is a new day and picks the other branch, so the null
        // pointer is not compared with a string.
        EXPECT_EQ(Get("SaveOldDay"), c.newDay ? "6;5;2024" : c.stored) << label;
    }
}

TEST_F(ProfileLoadTest, NetworkNameWithABlankIsReplacedByANewOne) {
    Put("NetworkNamePlay", "Ann Lee");  // a blank is outside the store's alphabet
    Put("NetworkNameRoom", "Room42");
    Load();
    EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}"))) << Modules::namePlayOnline;
    EXPECT_EQ(Modules::nameRoomOnline, "Room42");
    // The new name is not stored: the bad one stays until a save replaces it.
    EXPECT_EQ(store->GetString("NetworkNamePlay"), "Ann Lee");
}

TEST_F(ProfileLoadTest, StoreCopiedToAnotherDeviceReadsAsDefaults) {
    Put("SaveCoin", "777");
    Put("SaveBodyHero", "003");
    Put("SaveSetLanguage", "DE");
    // No key is set here: the load has to derive it from the device's id again. The stored texts
    // do not match under the new key and read as defaults. They must not be overwritten in the
    // process, since the second load expects 777 again.
    device->SetDeviceId("Zq81mAnotherDevice000000000000000");
    Load();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::indexLanguage, 0);
    // Back on the device that wrote it, it reads again.
    device->SetDeviceId(kDeviceId);
    Load();
    EXPECT_EQ(Modules::totalCoin, 777);
    EXPECT_EQ(Modules::codeHeroUse, "003");
    EXPECT_EQ(Modules::indexLanguage, AllLanguages::IndexOfCode("DE"));
}

TEST_F(ProfileLoadTest, LanguageChoice) {
    const struct {
        const char* name;
        const char* deviceLanguage;
        const char* checkLanguage;  // stored "SaveCheckLanguage"; nullptr: missing
        const char* setLanguage;    // stored "SaveSetLanguage"; nullptr: missing
        const char* expectCode;
        int expectAutoCheck;
    } cases[] = {
        {"device language adopted", "Vietnamese", nullptr, nullptr, "VN", 0},
        {"adoption wins over the stored code", "Japanese", "1", "FR", "JP", 0},
        {"English device keeps the stored code", "English", nullptr, "VN", "VN", 1},
        {"adopted once, the device no longer counts", "Korean", "0", "DE", "DE", 0},
        {"unknown stored code falls back to English", "English", "0", "XX", "EN", 0},
        {"unknown device language", "Klingon", nullptr, "PT", "PT", 1},
    };
    for (const auto& c : cases) {
        store->DeleteAll();
        // Adoption needs two things: the stored check is missing or "1", and the device reports a
        // known language other than English. "Klingon" is treated like English, so the stored "PT"
        // stays and the check remains 1.
        device->SetSystemLanguage(c.deviceLanguage);
        if (c.checkLanguage) Put("SaveCheckLanguage", c.checkLanguage);
        if (c.setLanguage) Put("SaveSetLanguage", c.setLanguage);
        Load();
        EXPECT_EQ(Modules::indexLanguage, AllLanguages::IndexOfCode(c.expectCode)) << c.name;
        EXPECT_EQ(Modules::autoCheckLang, c.expectAutoCheck) << c.name;
        // Picks the rows in which this load adopted the device language; there both the choice and
        // the cleared check have to be stored. The test for null comes first because a std::string
        // must not be built from a null pointer.
        if (c.expectAutoCheck == 0 && (!c.checkLanguage || std::string(c.checkLanguage) == "1")) {
            EXPECT_EQ(Get("SaveCheckLanguage"), "0") << c.name;
            EXPECT_EQ(Get("SaveSetLanguage"), c.expectCode) << c.name;
        }
    }
}

TEST_F(ProfileLoadTest, AdoptingTheDeviceLanguageKeepsTheStoredSettings) {
    // The volumes and the sensitivity put in here differ from their defaults of 1, 1 and 60.
    // Adopting a language writes to the store during the load, and if settings were saved before
    // the stored ones had been read, the defaults would replace them.
    Put("SaveSetVolumeBG", "0");
    Put("SaveSetVolumeAT", "0");
    Put("SaveSensitivity", "90");
    Put("SaveSkyEffect", "1");
    device->SetSystemLanguage("German");
    Load();
    EXPECT_EQ(Modules::indexLanguage, AllLanguages::IndexOfCode("DE"));
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::valueSensitivity, 90);
    EXPECT_EQ(Get("SaveSetLanguage"), "DE");
    EXPECT_EQ(Get("SaveSetVolumeBG"), "0");
    EXPECT_EQ(Get("SaveSetVolumeAT"), "0");
    EXPECT_EQ(Get("SaveSensitivity"), "90");
    EXPECT_EQ(Get("SaveSkyEffect"), "1");
}

TEST(LanguageCountryCodeTest, EveryNonEnglishLanguageOfTheTablesIsReached) {
    const struct {
        const char* language;
        const char* code;
    } cases[] = {
        {"Russian", "RU"}, {"French", "FR"},   {"German", "DE"}, {"Spanish", "ES"}, {"Portuguese", "PT"},
        {"Arabic", "SA"},  {"Japanese", "JP"}, {"Korean", "KR"}, {"Chinese", "CN"}, {"Vietnamese", "VN"},
        {"English", "US"}, {"Unknown", "US"},  {"", "US"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageCountryCode(c.language), c.code) << c.language;
        if (std::string(c.code) != "US") {
            // Index 0 is what an English start gets, so a code that is absent from the tables or
            // falls back to English fails here.
            EXPECT_GE(AllLanguages::IndexOfCode(c.code), 1) << c.language;
        }
    }
}

// ---------------------------------------------------------------- start-up

TEST_F(ProfileLoadTest, StartCounterCountsStartsUpToAThousand) {
    // A missing counter counts as 0, so the first start gives 1. At 1000 it stops: 999 becomes
    // 1000 and 1000 stays.
    const struct {
        int stored;  // -1: missing
        int after;
    } cases[] = {{-1, 1}, {0, 1}, {1, 2}, {998, 999}, {999, 1000}, {1000, 1000}};
    for (const auto& c : cases) {
        store->DeleteAll();
        if (c.stored >= 0) store->SetInt("SaveTotalUseGame", c.stored);
        store->Save();
        Modules::ResetToDefaults();
        LoadDataGame::StartUp();
        EXPECT_EQ(Modules::totalUseGame, c.after) << c.stored;
        // Reads what was committed and not the live values, so a counter that was raised but not
        // saved would fail.
        EXPECT_EQ(store->Committed().at("SaveTotalUseGame"), PreferenceValue(c.after)) << c.stored;
    }
}

TEST_F(ProfileLoadTest, FreeRewardClocksStartOnTheFirstStartOnly) {
    LoadDataGame::StartUp();  // the very first start
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), kToday);
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), kToday);
    // LoadOldDateTime fills missing parts from the current time, so the two checks above would
    // pass with nothing stored. Reading single entries proves that the clocks were written.
    EXPECT_EQ(store->GetInt("GetSkisYear"), 2024);
    EXPECT_EQ(store->GetInt("GetKeySecond"), 15);
    EXPECT_FALSE(store->HasUncommitted());

    // Moves the clock three hours on, to 17:30:15. From here a clock that was rewritten, or not
    // stored at all, would read as the new time and differ from kToday.
    device->Advance(3 * 3600);
    LoadDataGame::StartUp();  // the second start leaves them alone
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), kToday);
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), kToday);

    // A counter stored as 0 is a first start as well.
    store->SetInt("SaveTotalUseGame", 0);
    LoadDataGame::StartUp();
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), kToday.AddSeconds(3 * 3600));
}

TEST_F(ProfileLoadTest, StoredDateTimeFillsMissingPartsFromNow) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        LocalDateTime expect;
    } cases[] = {
        {"nothing stored", {}, kToday},
        {"all six",
         {{"Year", 2023}, {"Month", 12}, {"Day", 31}, {"Hour", 23}, {"Minute", 59}, {"Second", 58}},
         {2023, 12, 31, 23, 59, 58, 0}},
        {"only the hour", {{"Hour", 3}}, {2024, 5, 6, 3, 30, 15, 0}},
        // 31 June does not exist: the time is taken as now.
        {"not a date", {{"Month", 6}, {"Day", 31}}, kToday},
    };
    for (const auto& c : cases) {
        store->DeleteAll();
        // Each part has its own entry, named by the prefix and the part, such as TimeXHour. With
        // just the hour stored as 3, the date, minute and second come from now, which gives
        // 3:30:15 on 6 May. The last row is refused as a whole: its valid month is not kept
        // either.
        for (const auto& [part, value] : c.stored) store->SetInt(std::string("TimeX") + part, value);
        EXPECT_EQ(Modules::LoadOldDateTime("TimeX"), c.expect) << c.name;
    }
}

}  // namespace
}  // namespace td
