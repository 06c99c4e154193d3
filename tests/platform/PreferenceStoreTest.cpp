// Every preference store against one set of cases: exact round trips, kinds,
// and what a commit does and does not keep.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/FilePreferenceStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/TestSupport.h"

namespace td {
namespace {

// "Reopen" is a crash and a restart: only committed state comes back.
struct MemoryBackend {
    // Here Reopen keeps the same object and throws away what was not committed; the two other
    // backends destroy the store and open its file again.
    std::unique_ptr<MemoryPreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    PreferenceStore& Get() { return *store; }
    PreferenceStore& Reopen() {
        store->DiscardUncommitted();
        return *store;
    }
};

// The directory is declared before the store, so the store is destroyed first and never outlives
// the folder its file is in.
struct SqliteBackend {
    test::TempDir dir;
    std::unique_ptr<SqlitePreferenceStore> store = std::make_unique<SqlitePreferenceStore>(dir.File("prefs.db"));
    PreferenceStore& Get() { return *store; }
    PreferenceStore& Reopen() {
        // The old store is destroyed before the new one is made. The assignment alone would build
        // the new one first, and two stores would have the file open at once.
        store.reset();
        store = std::make_unique<SqlitePreferenceStore>(dir.File("prefs.db"));
        // The reopened store must really use the file and must not have set it aside as
        // unreadable, or a test could pass or fail for the wrong reason.
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->SetAsidePath(), "");
        return *store;
    }
};

struct FileBackend {
    test::TempDir dir;
    std::unique_ptr<FilePreferenceStore> store = std::make_unique<FilePreferenceStore>(dir.File("prefs.bin"));
    PreferenceStore& Get() { return *store; }
    PreferenceStore& Reopen() {
        // As with the database, the first store must be gone before the second reads the file.
        store.reset();
        store = std::make_unique<FilePreferenceStore>(dir.File("prefs.bin"));
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->SetAsidePath(), "");
        return *store;
    }
};

// Each test runs once per backend, and the framework builds a new fixture each time, so every test
// starts from an empty store. Test bodies write this->backend because the base class depends on
// the template parameter.
template <class Backend>
class PreferenceStoreTest : public ::testing::Test {
protected:
    Backend backend;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend, FileBackend>;
TYPED_TEST_SUITE(PreferenceStoreTest, Backends);

struct IntCase {
    std::string key;
    int value;
};
struct TextCase {
    std::string key;
    std::string value;
};

// The key with a nul inside gives its length, 7, explicitly; built from the bare literal, the
// string would end after "nul". The smallest and largest int check that values are not narrowed on
// the way to storage.
const std::vector<IntCase>& IntCases() {
    static const std::vector<IntCase> cases = {
        {"SaveCoin", 1500}, {"zero", 0},
        {"minus", -1},      {"min", INT_MIN},
        {"max", INT_MAX},   {"", 42},  // the empty key is a key too
        {"ключ", 7},        {std::string("nul\0key", 7), 9},
    };
    return cases;
}

// Values are byte strings, not necessarily valid text: one ends in a nul, one is not UTF-8, and
// one is full of SQL punctuation that must be stored as it stands. The lengths given to the string
// constructors keep the nuls in.
const std::vector<TextCase>& TextCases() {
    static const std::vector<TextCase> cases = {
        {"SaveBodyHero", "001"},
        {"empty", ""},
        {"blanks", "  two  blanks\tand a tab\n"},
        {"vietnamese", "Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t"},
        {"japanese", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
        {"emoji", "\xf0\x9f\x98\x80 run"},
        {"embedded nul", std::string("a\0b\0", 4)},
        {"not utf-8", "\xff\xfe\xc3"},
        {"quote'); DELETE FROM preferences; --", "x' OR '1'='1"},
        {"long", std::string(20000, 'q')},
    };
    return cases;
}

void WriteAll(PreferenceStore& s) {
    for (const auto& c : IntCases()) s.SetInt(c.key, c.value);
    for (const auto& c : TextCases()) s.SetString(c.key, c.value);
}

// Expects the store to hold exactly what WriteAll wrote. A key added to one list must not be in
// the other, since each key has one kind and the key count is checked against the sum of both
// lists, now 8 and 10.
void ExpectAll(const PreferenceStore& s) {
    for (const auto& c : IntCases()) {
        EXPECT_TRUE(s.HasKey(c.key)) << c.key;
        // The defaults 123 and "dflt" occur among none of the stored values, so getting one back
        // can only mean that the key was read as missing.
        EXPECT_EQ(s.GetInt(c.key, 123), c.value) << c.key;
        // The other kind reads as missing.
        EXPECT_EQ(s.GetString(c.key, "dflt"), "dflt") << c.key;
    }
    for (const auto& c : TextCases()) {
        EXPECT_TRUE(s.HasKey(c.key)) << c.key;
        EXPECT_EQ(s.GetString(c.key, "dflt"), c.value) << c.key;
        EXPECT_EQ(s.GetInt(c.key, 123), 123) << c.key;
    }
    EXPECT_EQ(s.Keys().size(), IntCases().size() + TextCases().size());
}

TYPED_TEST(PreferenceStoreTest, ValuesComeBackExactlyBeforeAndAfterCommit) {
    PreferenceStore& s = this->backend.Get();
    WriteAll(s);
    ExpectAll(s);
    ASSERT_TRUE(s.Save());
    // Go on with the reference that Reopen returns. For the SQLite and file backends the store
    // behind the earlier reference no longer exists.
    ExpectAll(this->backend.Reopen());
}

TYPED_TEST(PreferenceStoreTest, MissingKeysGiveTheDefault) {
    PreferenceStore& s = this->backend.Get();
    EXPECT_FALSE(s.HasKey("nothing"));
    EXPECT_EQ(s.GetInt("nothing", -5), -5);
    EXPECT_EQ(s.GetString("nothing", "d"), "d");
    EXPECT_EQ(s.GetString("nothing"), "");
}

// After the text is written, reading "k" as an int gives the default: the old number must not
// survive beside it. For "j" both writes fall in one commit, and the later one wins.
TYPED_TEST(PreferenceStoreTest, RewritingAKeyReplacesValueAndKind) {
    PreferenceStore& s = this->backend.Get();
    s.SetInt("k", 1);
    ASSERT_TRUE(s.Save());
    s.SetString("k", "now a text");
    s.SetInt("j", 5);
    s.SetInt("j", 6);
    ASSERT_TRUE(s.Save());
    PreferenceStore& r = this->backend.Reopen();
    EXPECT_EQ(r.GetString("k"), "now a text");
    EXPECT_EQ(r.GetInt("k", -1), -1);
    EXPECT_EQ(r.GetInt("j"), 6);
}

// Each step: what to do, and whether it is committed.
struct Step {
    // The steps of a case run in order. Save is a step like the others, so a case can place
    // commits between writes and leave some of them uncommitted.
    enum Op { SetA, SetB, DeleteA, DeleteAll, Save } op;
};
// The two flags say whether "a" and "b" are expected after the restart; their values follow from
// that, 1 and "two".
struct CommitCase {
    const char* name;
    std::vector<Step::Op> ops;
    bool aAfterRestart;
    bool bAfterRestart;
};

// Deletes follow the same rule as writes: without a Save they are undone by the restart. In
// "delete all then a new write", the last Save commits the wipe and the new "b" together, so "a"
// is gone and "b" is there.
TYPED_TEST(PreferenceStoreTest, OnlyWhatSaveCommittedSurvivesARestart) {
    const CommitCase cases[] = {
        {"set without save", {Step::SetA}, false, false},
        {"set then save", {Step::SetA, Step::Save}, true, false},
        {"write after the last save is lost", {Step::SetA, Step::Save, Step::SetB}, true, false},
        {"delete without save keeps the value", {Step::SetA, Step::Save, Step::DeleteA}, true, false},
        {"delete then save", {Step::SetA, Step::SetB, Step::Save, Step::DeleteA, Step::Save}, false, true},
        {"delete all without save", {Step::SetA, Step::SetB, Step::Save, Step::DeleteAll}, true, true},
        {"delete all then save", {Step::SetA, Step::SetB, Step::Save, Step::DeleteAll, Step::Save}, false, false},
        {"delete all then a new write", {Step::SetA, Step::Save, Step::DeleteAll, Step::SetB, Step::Save}, false, true},
        {"write, delete, save", {Step::SetA, Step::DeleteA, Step::Save}, false, false},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a backend of its own instead of the fixture's, so keys committed by one
        // case cannot show up in the next.
        TypeParam backend;
        PreferenceStore& s = backend.Get();
        for (Step::Op op : c.ops) {
            switch (op) {
                case Step::SetA:
                    s.SetInt("a", 1);
                    break;
                case Step::SetB:
                    s.SetString("b", "two");
                    break;
                case Step::DeleteA:
                    s.DeleteKey("a");
                    break;
                case Step::DeleteAll:
                    s.DeleteAll();
                    break;
                case Step::Save:
                    // A failed save ends the whole test, including the cases that have not run
                    // yet, because the checks after it would mean nothing.
                    ASSERT_TRUE(s.Save());
                    break;
            }
        }
        PreferenceStore& r = backend.Reopen();
        EXPECT_EQ(r.HasKey("a"), c.aAfterRestart);
        EXPECT_EQ(r.HasKey("b"), c.bAfterRestart);
        EXPECT_EQ(r.GetInt("a", -1), c.aAfterRestart ? 1 : -1);
        EXPECT_EQ(r.GetString("b", "none"), c.bAfterRestart ? "two" : "none");
    }
}

// Reads on the live store must reflect pending changes before any commit: "a" is saved but reads
// as gone after its delete, and after DeleteAll just the later "c" is listed.
TYPED_TEST(PreferenceStoreTest, ReadsSeeUncommittedWritesAndDeletes) {
    PreferenceStore& s = this->backend.Get();
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Save());
    s.DeleteKey("a");
    EXPECT_FALSE(s.HasKey("a"));
    s.SetString("b", "x");
    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
    s.SetInt("c", 3);
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"c"});
}

// Bytes are compared as unsigned values: "B" is 0x42 and comes before "a" at 0x61, and the 0xc3
// that starts the last key is above all ASCII letters. As signed chars it would sort first. A key
// that is the beginning of another, like "a" and "ab", comes before it.
TYPED_TEST(PreferenceStoreTest, KeysAreSortedByBytes) {
    PreferenceStore& s = this->backend.Get();
    for (const char* k : {"b", "B", "a", "ab", "\xc3\xa9"}) s.SetInt(k, 1);
    ASSERT_TRUE(s.Save());
    std::vector<std::string> expected = {"B", "a", "ab", "b", "\xc3\xa9"};
    EXPECT_EQ(this->backend.Reopen().Keys(), expected);
}

}  // namespace
}  // namespace td
