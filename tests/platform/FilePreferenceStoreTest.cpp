// The file-backed preference store (the browser's): damaged files are set
// aside whole, a save that dies half-way loses nothing committed, a failed
// save keeps its changes for the next one, and the commit hook fires once
// per commit that reached the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/FilePreferenceStore.h"
#include "platform/TestSupport.h"

namespace td {
namespace {

namespace fs = std::filesystem;

// An independent CRC-32 (IEEE), to build files the store must judge on
// their structure alone.
uint32_t Crc32(const std::string& s) {
    // The register starts as all ones and is inverted at the end. Bits are taken lowest first,
    // which is why the polynomial is in its reversed form and the shifts go right.
    uint32_t c = 0xffffffffu;
    // unsigned char keeps bytes from 0x80 up from being sign-extended into the upper 24 bits.
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

std::string U32(uint32_t v) {
    std::string s;
    // Low byte first, whatever the machine: 1000 becomes e8 03 00 00.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

// The sum covers everything before it, the magic included, and takes the last four bytes.
std::string WithCrc(const std::string& body) { return body + U32(Crc32(body)); }

const std::string kMagic = "TDPREF1\n";

// Key length, key, one kind byte of 0 for an int, then the value; "a" takes 10 bytes. The kind
// byte needs the count constructor, since a "\0" literal would convert to an empty string.
std::string IntEntry(const std::string& key, int v) {
    return U32(static_cast<uint32_t>(key.size())) + key + std::string(1, '\0') + U32(static_cast<uint32_t>(v));
}

TEST(FilePreferenceStore, TheChecksumIsCrc32) {
    ASSERT_EQ(Crc32("123456789"), 0xcbf43926u);  // the standard check value
    const std::map<std::string, PreferenceValue> values = {{"coins", 1500}};
    const std::string bytes = FilePreferenceStore::Encode(values);
    // Compares the whole file: 8 bytes of magic, 4 of count, 14 of entry and 4 of checksum, 30 in
    // all.
    EXPECT_EQ(bytes, WithCrc(kMagic + U32(1) + IntEntry("coins", 1500)));
}

TEST(FilePreferenceStore, UnreadableFilesAreKeptAsideWholeAndAFreshStoreStarts) {
    const std::string good = FilePreferenceStore::Encode({{"a", 1}, {"b", std::string("two")}});
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    // Offset 14 is inside the key length of the first entry: the magic ends at 8 and the count at
    // 12.
    flipped[kMagic.size() + 6] ^= 0x20;
    // Rows made with WithCrc carry a correct checksum, so only the check of their structure can
    // turn them down. A count of 2 with one entry, for example, runs out of data.
    const Case cases[] = {
        {"another kind of file", std::string("SQLite format 3\0\x10\0\x01\x01", 22) + std::string(100, '\0')},
        {"shorter than a header", "TDPREF1\n\x01"},
        {"cut short", good.substr(0, good.size() - 1)},
        {"one bit changed", flipped},
        {"more entries counted than written", WithCrc(kMagic + U32(2) + IntEntry("a", 1))},
        {"fewer entries counted than written", WithCrc(kMagic + U32(1) + IntEntry("a", 1) + IntEntry("b", 2))},
        {"a key longer than the file", WithCrc(kMagic + U32(1) + U32(1000) + "a")},
        {"an unknown kind", WithCrc(kMagic + U32(1) + U32(1) + "a" + std::string(1, '\x07') + U32(1))},
        {"a key twice", WithCrc(kMagic + U32(2) + IntEntry("a", 1) + IntEntry("a", 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.File("prefs.bin");
        test::WriteFileBytes(path, c.bytes);
        test::LogCatcher log;
        FilePreferenceStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        // No partial result may show: "a key twice" starts with a readable a = 1, and even that is
        // dropped.
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_EQ(store.SetAsidePath(), path + ".unreadable");
        EXPECT_EQ(test::ReadFileBytes(path + ".unreadable"), c.bytes);
        EXPECT_GE(log.Count("prefs"), 1);
        // The fresh store works and reopens.
        store.SetInt("after", 3);
        ASSERT_TRUE(store.Save());
        FilePreferenceStore again(path);
        EXPECT_EQ(again.GetInt("after"), 3);
        EXPECT_EQ(again.SetAsidePath(), "");
    }
}

TEST(FilePreferenceStore, AnEarlierSetAsideFileIsNeverOverwritten) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.bin");
    test::WriteFileBytes(path + ".unreadable", "first");
    test::WriteFileBytes(path + ".unreadable-2", "second");
    test::WriteFileBytes(path, "third");
    FilePreferenceStore store(path);
    // Names are tried in order, ".unreadable", then "-2", then "-3", until one is free.
    EXPECT_EQ(store.SetAsidePath(), path + ".unreadable-3");
    EXPECT_EQ(test::ReadFileBytes(path + ".unreadable"), "first");
    EXPECT_EQ(test::ReadFileBytes(path + ".unreadable-2"), "second");
    EXPECT_EQ(test::ReadFileBytes(path + ".unreadable-3"), "third");
}

TEST(FilePreferenceStore, AnEmptyFileIsAnEmptyStoreNotDamage) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.bin");
    test::WriteFileBytes(path, "");
    // Zero bytes count as nothing saved yet, whereas the nine bytes of "shorter than a header" are
    // damage.
    FilePreferenceStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.SetAsidePath(), "");
    EXPECT_FALSE(fs::exists(path + ".unreadable"));
}

TEST(FilePreferenceStore, MakesMissingFolders) {
    test::TempDir dir;
    const std::string path = dir.File("a/b/prefs.bin");
    FilePreferenceStore store(path);
    store.SetString("k", "v");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FilePreferenceStore(path).GetString("k"), "v");
}

TEST(FilePreferenceStore, ASaveThatDiedBeforeItsRenameLosesNothingCommitted) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.bin");
    {
        FilePreferenceStore store(path);
        store.SetInt("coins", 10);
        ASSERT_TRUE(store.Save());
    }
    // What a later save had written when the tab was closed: half a file.
    const std::string next = FilePreferenceStore::Encode({{"coins", 20}});
    // The rename is what commits, so a half-written scratch file leaves the real one at 10.
    // Opening the store then removes the leftover.
    test::WriteFileBytes(path + ".tmp", next.substr(0, next.size() / 2));
    FilePreferenceStore store(path);
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(store.SetAsidePath(), "");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(FilePreferenceStore, AFailedSaveKeepsItsChangesForTheNextOne) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.bin");
    FilePreferenceStore store(path);
    int commits = 0;
    store.onCommitted = [&] { ++commits; };
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(commits, 1);

    // The scratch file's name is taken by a folder: the write cannot happen.
    fs::create_directory(path + ".tmp");
    store.SetInt("a", 2);
    test::LogCatcher log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(commits, 1);
    EXPECT_GE(log.Count("prefs"), 1);
    // Memory keeps the new value 2 while the file keeps 1; the change is not dropped with the
    // failed write.
    EXPECT_EQ(store.GetInt("a"), 2);
    {
        // What a restart would find: the last commit.
        std::map<std::string, PreferenceValue> onDisk;
        std::string why;
        // Decode reads the bytes directly, because opening a second store could touch the blocked
        // scratch path.
        ASSERT_TRUE(FilePreferenceStore::Decode(test::ReadFileBytes(path), onDisk, why)) << why;
        EXPECT_EQ(std::get<int>(onDisk.at("a")), 1);
    }

    fs::remove(path + ".tmp");
    // No value is set again before this Save, so the commit proves that the earlier change was
    // still pending.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(FilePreferenceStore(path).GetInt("a"), 2);
}

TEST(FilePreferenceStore, TheCommitHookFiresOnlyForCommitsThatWroteTheFile) {
    test::TempDir dir;
    FilePreferenceStore store(dir.File("prefs.bin"));
    int commits = 0;
    store.onCommitted = [&] { ++commits; };
    EXPECT_TRUE(store.Save());  // nothing to commit
    store.SetInt("a", 1);
    // Setting and deleting leaves the store equal to what was last committed, which has no "a", so
    // Save succeeds without a write.
    store.DeleteKey("a");
    EXPECT_TRUE(store.Save());  // back where the file is
    EXPECT_EQ(commits, 0);
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(commits, 1);
}

TEST(FilePreferenceStore, APathThatCannotBeAFileFallsBackToMemory) {
    test::TempDir dir;
    fs::create_directory(dir.File("taken"));
    test::WriteFileBytes(dir.File("plain"), "x");
    // A folder cannot be opened as a file, and nothing can exist below a plain file.
    for (const std::string& path : {dir.File("taken"), dir.File("plain/prefs.bin"), std::string()}) {
        SCOPED_TRACE(path);
        test::LogCatcher log;
        FilePreferenceStore store(path);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_GE(log.Count("prefs", LogLevel::Error), 1);
        store.SetInt("a", 5);
        EXPECT_EQ(store.GetInt("a"), 5);  // the run goes on in memory
        // The false result tells the caller that the values will not outlive the run, though reads
        // still work.
        EXPECT_FALSE(store.Save());
    }
    // Whatever blocked the path must be left as it was, neither removed nor set aside.
    EXPECT_TRUE(fs::is_directory(dir.File("taken")));
    EXPECT_EQ(test::ReadFileBytes(dir.File("plain")), "x");
}

}  // namespace
}  // namespace td
