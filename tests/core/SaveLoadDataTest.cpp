// The enciphered profile store: the cipher itself, the tamper check, and
// what reaches the preference store.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/SaveLoadData.h"
#include "core/StoreSettings.h"
#include "platform/Services.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/TestSupport.h"

namespace td {
namespace {

// The 67 characters in order of position: digits 0 to 9, capitals 10 to 35, small letters 36 to
// 61, the five signs 62 to 66. The expected shifts below rest on this order.
const std::string kAllAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz,-./;";

TEST(SaveLoadDataAlphabet, HoldsEachAllowedCharacterOnce) {
    std::set<char16_t> seen(SaveLoadData::banKyTu.begin(), SaveLoadData::banKyTu.end());
    // A set drops repeats, so this size needs that many different characters; the two checks below
    // tie them to the list above.
    EXPECT_EQ(seen.size(), size_t(SaveLoadData::kAlphabetSize));
    for (char c : kAllAlphabet) EXPECT_TRUE(seen.count(char16_t(c))) << c;
    EXPECT_EQ(kAllAlphabet.size(), size_t(SaveLoadData::kAlphabetSize));
}

TEST(SaveLoadDataAlphabet, Membership) {
    struct Case {
        std::string text;
        bool in;
    };
    const Case cases[] = {
        {"", true},
        {kAllAlphabet, true},
        {"001;003", true},
        {"-12345", true},
        {"a b", false},
        {"10:30", false},
        {"caf\xc3\xa9", false},
        {"x_y", false},
        {std::string("a\0", 2), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveLoadData::InAlphabet(c.text), c.in) << c.text;
}

TEST(SaveLoadDataKey, DefaultIsTheSixCharacterSetting) {
    // The key is static, so it is changed first; otherwise a ResetKey that did nothing could still
    // pass.
    SaveLoadData::khoaBiMat = "other";
    SaveLoadData::ResetKey();
    EXPECT_EQ(SaveLoadData::khoaBiMat, StoreSettings::kDefaultKey);
    EXPECT_EQ(SaveLoadData::khoaBiMat.size(), 6u);
    EXPECT_TRUE(SaveLoadData::InAlphabet(SaveLoadData::khoaBiMat));
}

TEST(SaveLoadDataCipher, KeyPositions) {
    struct Case {
        const char* name;
        std::string text, key;
        std::vector<int> shifts;
    };
    // The key is repeated or cut to the text's length in UTF-16 units. Then its outside characters
    // are dropped, the rest close up and the free places at the end shift by 0. "1 2" over four
    // characters becomes 1, blank, 2, 1, which leaves 1, 2, 1 and a final 0.
    const Case cases[] = {
        {"same length", "000", "abc", {36, 37, 38}},
        {"key cut to the text", "00", "abc", {36, 37}},
        {"key repeated, then its start", "0000000", "abc", {36, 37, 38, 36, 37, 38, 36}},
        {"key repeated exactly", "0000", "12", {1, 2, 1, 2}},
        {"a key character outside moves the rest forward", "0000", "1 2", {1, 2, 1, 0}},
        {"a key of outside characters only", "000", " !", {0, 0, 0}},
        {"an empty key", "00", "", {0, 0}},
        {"a non-ASCII key character is one unit",
         "000",
         "\xc3\xa9"
         "2",
         {2, 0, 0}},
        {"an empty text", "", "abc", {}},
        {"a non-ASCII text character is one unit",
         "\xe6\x97\xa5"
         "1",
         "abc",
         {36, 37}},
        {"a character beyond 16 bits is two units", "\xf0\x9f\x98\x80", "abc", {36, 37}},
        {"last alphabet entries", "00000", ",-./;", {62, 63, 64, 65, 66}},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), c.shifts) << c.name;
}

// Each row is checked in both directions, so plain may hold alphabet characters only: a dropped
// one could not come back.
struct CipherCase {
    const char* name;
    std::string plain, key, enciphered;
};
// Positions are added modulo 67. With z at 61 and ; at 66, 61 + 66 = 127 wraps to 60, which is y;
// the largest sum, 132, gives 65, the slash. In the coin row, 1 + 29 = 30 is U and 5 + 57 = 62 is
// the comma.
const CipherCase kCipherCases[] = {
    {"shift by the key", "000", "12", "121"},
    {"wraps past the end", "zz", ";;", "yy"},
    {"largest shift", ";", ";", "/"},
    {"a coin count under the default key", "1500", "Tv7.dQ", "U,7."},
    {"empty key leaves the text", "abc", "", "abc"},
    {"empty text", "", "Tv7.dQ", ""},
    {"dropped key character", "0000", "1 2", "1210"},
};

TEST(SaveLoadDataCipher, EnciphersAndDeciphersKnownTexts) {
    for (const CipherCase& c : kCipherCases) {
        EXPECT_EQ(SaveLoadData::MaHoaVigenere(c.plain, c.key), c.enciphered) << c.name;
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(c.enciphered, c.key), c.plain) << c.name;
    }
}

TEST(SaveLoadDataCipher, CharactersOutsideTheAlphabetAreDroppedButUseUpTheirKeyPlace) {
    struct Case {
        const char* name;
        std::string plain, key, enciphered;
    };
    // In "0 0" under "123" the blank takes the 2, so the zeros shift by 1 and 3. The literals are
    // split because a hex escape takes in every hex digit after it, and the 1 would become part of
    // the escape.
    const Case cases[] = {
        {"a blank", "1 2", "0", "12"},
        {"a blank shifts what follows", "0 0", "123", "13"},
        {"one unit for a two-byte character",
         "\xc3\xa9"
         "1",
         "ab", "c"},
        {"two units for an emoji",
         "\xf0\x9f\x98\x80"
         "1",
         "abc", "d"},
        {"malformed UTF-8 is one unit a byte",
         "\xff"
         "1",
         "ab", "c"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveLoadData::MaHoaVigenere(c.plain, c.key), c.enciphered) << c.name;
    // Deciphering drops them too.
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere("1 2", "0"), "12");
}

TEST(SaveLoadDataCipher, DecipheringUndoesEncipheringForEveryAlphabetTextAndKey) {
    std::string longText;
    // 31 and 67 share no factor, so the steps visit all 67 characters before repeating; 200 steps
    // make almost three rounds.
    for (int i = 0; i < 200; ++i) longText += kAllAlphabet[(i * 31) % kAllAlphabet.size()];
    std::string reversed(kAllAlphabet.rbegin(), kAllAlphabet.rend());
    const std::string texts[] = {"0", "1500", "001;003", "-12345", "a.b/c,d;e-f", kAllAlphabet, reversed, longText};
    // A short text may meet only outside characters of a key and then stays unchanged, as "0" does
    // under the Cyrillic one. That must round-trip too.
    const std::string keys[] = {"Tv7.dQ",
                                "a",
                                "0f1e2",
                                "k e y!",
                                "",
                                "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"
                                "1",
                                longText,
                                std::string(3, ';')};
    for (const std::string& t : texts)
        for (const std::string& k : keys) {
            std::string e = SaveLoadData::MaHoaVigenere(t, k);
            EXPECT_EQ(e.size(), t.size()) << t << " / " << k;
            EXPECT_TRUE(SaveLoadData::InAlphabet(e));
            EXPECT_EQ(SaveLoadData::GiaiMaVigenere(e, k), t) << t << " / " << k;
        }
}

TEST(SaveLoadDataCipher, EveryShiftOfEveryCharacterRoundTrips) {
    // Each alphabet character under each key character: catches an off-by-one
    // at the wrap in either direction.
    for (char c : kAllAlphabet)
        for (char k : kAllAlphabet) {
            std::string e = SaveLoadData::MaHoaVigenere(std::string(1, c), std::string(1, k));
            ASSERT_EQ(e.size(), 1u);
            int expected = (SaveLoadData::ViTri(char16_t(c)) + SaveLoadData::ViTri(char16_t(k))) % 67;
            // ASSERT ends the test at the first mismatch, so a broken shift does not report up to
            // 67 x 67 = 4489 failures.
            ASSERT_EQ(SaveLoadData::ViTri(char16_t(e[0])), expected) << c << k;
            ASSERT_EQ(SaveLoadData::GiaiMaVigenere(e, std::string(1, k)), std::string(1, c)) << c << k;
        }
}

TEST(Utf8Utf16, ConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The emoji needs a surrogate pair, while U+FFFF is the last value that fits one unit. The
    // cipher counts key places in these units.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"caf\xc3\xa9", u"caf\u00e9"},
        {"\xe6\x97\xa5\xe6\x9c\xac", u"\u65e5\u672c"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"\xef\xbf\xbf", u"\uffff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf8Utf16, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // Each bad byte gets its own U+FFFD, not one for the whole sequence: the two bytes of the
    // cut-off character give two. This decides how many key places malformed text uses up.
    const Case cases[] = {
        {"stray continuation byte",
         "a\x80"
         "b",
         u"a\ufffdb"},
        {"cut-off sequence", "\xe6\x97", u"\ufffd\ufffd"},
        {"overlong encoding", "\xc0\xaf", u"\ufffd\ufffd"},
        {"encoded surrogate", "\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
    // A lone high surrogate has no UTF-8 form, so it comes out as the three bytes of U+FFFD, and
    // the x after it is kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
}

// ---- reading and writing through the preference store ----

class SaveLoadDataStore : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = std::make_unique<MemoryPreferenceStore>();
        // The raw pointer is taken before the move hands the store to Services; the tests use it
        // to inspect and change entries directly.
        store = s.get();
        Services::ProvidePreferences(std::move(s));
        SaveLoadData::khoaBiMat = "a1b2c";  // as from a device id
    }
    void TearDown() override {
        // The services and the key outlive a test, so without this later tests would run with this
        // fixture's key.
        Services::Reset();
        SaveLoadData::ResetKey();
    }
    MemoryPreferenceStore* store = nullptr;
};

TEST_F(SaveLoadDataStore, WritesPlainAndEncipheredCopiesAndCommits) {
    EXPECT_TRUE(SaveLoadData::SaveData("SaveCoin", "1500", true));
    EXPECT_EQ(store->GetString("SaveCoin"), "1500");
    // The enciphered copy sits under the name with "mh" added. Key positions 36, 1, 37, 2 turn
    // "1500" into "b6b2".
    EXPECT_EQ(store->GetString("SaveCoinmh"), SaveLoadData::MaHoaVigenere("1500", "a1b2c"));
    EXPECT_NE(store->GetString("SaveCoinmh"), "1500");
    EXPECT_FALSE(store->HasUncommitted());
    store->DiscardUncommitted();  // a crash right after the save
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1500");
}

TEST_F(SaveLoadDataStore, EachWriteIsItsOwnCommit) {
    int before = store->SaveCount();
    SaveLoadData::SaveData("SaveCoin", "1", true);
    SaveLoadData::SaveData("SaveKey", "2", true);
    // A save writes two entries and a delete removes two, yet each call adds one to the count: a
    // pair is committed together.
    SaveLoadData::DeleteVar("SaveCoin");
    EXPECT_EQ(store->SaveCount(), before + 3);
}

TEST_F(SaveLoadDataStore, AnyTamperingReadsAsEmpty) {
    struct Case {
        const char* name;
        void (*tamper)(PreferenceStore&);
    };
    const Case cases[] = {
        {"nothing changed (control)", [](PreferenceStore&) {}},
        {"plain copy edited", [](PreferenceStore& s) { s.SetString("SaveCoin", "9999"); }},
        {"enciphered copy edited", [](PreferenceStore& s) { s.SetString("SaveCoinmh", "9999"); }},
        {"enciphered copy removed", [](PreferenceStore& s) { s.DeleteKey("SaveCoinmh"); }},
        {"plain copy removed", [](PreferenceStore& s) { s.DeleteKey("SaveCoin"); }},
        {"plain copy made an int", [](PreferenceStore& s) { s.SetInt("SaveCoin", 1500); }},
        {"copy from another key",
         [](PreferenceStore& s) { s.SetString("SaveCoinmh", SaveLoadData::MaHoaVigenere("1500", "zzzzz")); }},
        {"both copies set to match under another key",
         [](PreferenceStore& s) {
             // This pair agrees under the other key: 9 + 61 = 70 wraps to 3, so "3333" is stored.
             // The current key turns "9999" into "jAkB", so the check still fails.
             s.SetString("SaveCoin", "9999");
             s.SetString("SaveCoinmh", SaveLoadData::MaHoaVigenere("9999", "zzzzz"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAll();
        ASSERT_TRUE(SaveLoadData::SaveData("SaveCoin", "1500", true));
        c.tamper(*store);
        // rfind from position 0 can match only at the start, so this picks the control row, which
        // proves that an untouched pair does load.
        const bool control = std::string(c.name).rfind("nothing", 0) == 0;
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), control ? "1500" : "");
        // Reading leaves the stored texts as they were.
        EXPECT_EQ(store->HasKey("SaveCoin"), std::string(c.name) != "plain copy removed");
    }
}

TEST_F(SaveLoadDataStore, AValueWrittenUnderAnotherKeyReadsAsEmpty) {
    SaveLoadData::SaveData("SaveScore", "4200", true);
    SaveLoadData::khoaBiMat = "f9e8d";  // the profile moved to another device
    EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true), "");
    // With the first key back the value reads again, so the failed load did not erase it.
    SaveLoadData::khoaBiMat = "a1b2c";
    EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true), "4200");
}

TEST_F(SaveLoadDataStore, EmptyAndMissingValuesReadAsEmpty) {
    EXPECT_EQ(SaveLoadData::LoadData("Nothing", true), "");
    EXPECT_EQ(SaveLoadData::LoadData("Nothing", false), "");
    EXPECT_TRUE(SaveLoadData::SaveData("SaveCodeRunTerrain", "", true));
    EXPECT_TRUE(store->HasKey("SaveCodeRunTerrainmh"));
    // The default "x" would come back for a missing entry, so this shows that an empty text is
    // really stored. Through LoadData the two cases look the same.
    EXPECT_EQ(store->GetString("SaveCodeRunTerrainmh", "x"), "");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain", true), "");
}

TEST_F(SaveLoadDataStore, AValueOutsideTheAlphabetIsStoredButReportedAndNeverReadsBack) {
    test::LogCatcher log;
    // The false result does not mean that nothing was written: the value is still stored and
    // committed. Enciphering drops the blank, so deciphering cannot give the plain copy back.
    EXPECT_FALSE(SaveLoadData::SaveData("NetworkNamePlay", "Play 12", true));
    EXPECT_EQ(log.Count("store"), 1);
    EXPECT_FALSE(store->HasUncommitted());
    EXPECT_EQ(store->GetString("NetworkNamePlay"), "Play 12");
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "");
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", false), "Play 12");
}

TEST_F(SaveLoadDataStore, WithoutEncipheringOnlyThePlainCopyIsUsed) {
    EXPECT_TRUE(SaveLoadData::SaveData("TimeLucky", "2024-05-06 10:30:00 AM", false));
    EXPECT_FALSE(store->HasKey("TimeLuckymh"));
    EXPECT_EQ(SaveLoadData::LoadData("TimeLucky", false), "2024-05-06 10:30:00 AM");
    // A checked load needs both copies, so a value saved without enciphering reads as empty here.
    EXPECT_EQ(SaveLoadData::LoadData("TimeLucky", true), "");
}

TEST_F(SaveLoadDataStore, DeleteVarRemovesBothCopiesAndNothingElse) {
    SaveLoadData::SaveData("SaveCoin", "10", true);
    SaveLoadData::SaveData("SaveKey", "3", true);
    store->SetInt("TimeShowAds", 30);
    EXPECT_TRUE(SaveLoadData::DeleteVar("SaveCoin"));
    EXPECT_FALSE(store->HasUncommitted());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"SaveKey", "SaveKeymh", "TimeShowAds"}));
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "3");
}

TEST_F(SaveLoadDataStore, DeleteAllVarEmptiesTheWholeStore) {
    SaveLoadData::SaveData("SaveCoin", "10", true);
    store->SetInt("NumberTurnSpin", 2);
    // The argument does not limit the deletion: entries that were set directly in the store go
    // too.
    EXPECT_TRUE(SaveLoadData::DeleteAllVar("ignored"));
    EXPECT_TRUE(store->Committed().empty());
    EXPECT_TRUE(store->Keys().empty());
}

TEST_F(SaveLoadDataStore, NonAsciiKeysStillGuardValues) {
    // "003" uses only the first three key characters. Of these just the t, position 55, remains;
    // it shifts the first character and the other two shift by 0, which gives "t03". The edited
    // "004" would need "t04".
    SaveLoadData::khoaBiMat =
        "\xc3\xa9t\xc3\xa9"
        "12";  // two characters of it are outside the alphabet
    EXPECT_TRUE(SaveLoadData::SaveData("SaveBodyHero", "003", true));
    EXPECT_EQ(SaveLoadData::LoadData("SaveBodyHero", true), "003");
    store->SetString("SaveBodyHero", "004");
    EXPECT_EQ(SaveLoadData::LoadData("SaveBodyHero", true), "");
}

TEST(SaveLoadDataOnDisk, ValuesSurviveARestartAndAFailedCommitIsReported) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    SaveLoadData::khoaBiMat = "a1b2c";
    Services::ProvidePreferences(std::make_unique<SqlitePreferenceStore>(path));
    EXPECT_TRUE(SaveLoadData::SaveData("SaveHeroUnlock", "001;003", true));
    EXPECT_TRUE(SaveLoadData::SaveData("SavePointRunTerrain", "-12345", true));
    // A new store on the same file replaces the first, so the values below have to come from disk.
    Services::ProvidePreferences(std::make_unique<SqlitePreferenceStore>(path));  // the next start
    EXPECT_EQ(SaveLoadData::LoadData("SaveHeroUnlock", true), "001;003");
    EXPECT_EQ(SaveLoadData::LoadData("SavePointRunTerrain", true), "-12345");

    {
        test::LogCatcher quiet;
        // A directory cannot be opened as a database file, so both calls below must report
        // failure.
        Services::ProvidePreferences(std::make_unique<SqlitePreferenceStore>(dir.Path()));  // cannot hold a file
        EXPECT_FALSE(SaveLoadData::SaveData("SaveCoin", "5", true));
        EXPECT_FALSE(SaveLoadData::DeleteVar("SaveCoin"));
    }
    // No fixture cleans up after this test, so it puts back the shared services and key itself.
    Services::Reset();
    SaveLoadData::ResetKey();
}

}  // namespace
}  // namespace td
