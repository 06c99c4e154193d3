// The on-disk store: what reaches the file and when, damaged files, paths
// that cannot hold a file, and writers killed mid-burst.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/SqlitePreferenceStore.h"
#include "platform/TestSupport.h"

namespace td {
namespace {

namespace fs = std::filesystem;
using test::LogCatcher;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// A second, independent look at the file, as another process would have.
class RawDb {
public:
    // Without the create flag a missing file stays missing, so looking at a path cannot itself
    // make the database a test is asking about.
    explicit RawDb(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~RawDb() { sqlite3_close_v2(db_); }
    // Returns the first column of the first row. The bracketed words keep a failed statement, a
    // NULL value and an empty result apart, so a failed comparison tells which it was.
    std::string Text(const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                // The text belongs to the statement and has to be copied before the finalize
                // below.
                out = t ? reinterpret_cast<const char*>(t) : "<null>";
            } else if (rc == SQLITE_DONE) {
                out = "<none>";
            }
        }
        sqlite3_finalize(st);
        return out;
    }
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

TEST(SqlitePreferenceStore, SaveWritesTheFileWhileTheStoreStaysOpen) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    SqlitePreferenceStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("coins", 5);
    store.SetString("name", "x");
    {
        // Another connection sees the table but no rows, since the two values are not committed
        // yet. The block closes this connection before the save.
        RawDb raw(path);
        EXPECT_EQ(raw.Text("SELECT count(*) FROM preferences"), "0");
    }
    ASSERT_TRUE(store.Save());
    store.SetInt("later", 1);  // not committed
    RawDb raw(path);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    // Joining with NULL gives NULL in SQL, so ifnull is needed to make the unused column visible.
    // An int is stored as kind 0 with no text, a string as kind 1 with no int.
    EXPECT_EQ(raw.Text("SELECT kind || ':' || int_value || ':' || ifnull(text_value, 'null')"
                       " FROM preferences WHERE key = 'coins'"),
              "0:5:null");
    EXPECT_EQ(raw.Text("SELECT kind || ':' || ifnull(int_value, 'null') || ':' || text_value"
                       " FROM preferences WHERE key = 'name'"),
              "1:null:x");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM preferences WHERE key = 'later'"), "0");
}

TEST(SqlitePreferenceStore, MakesMissingFolders) {
    TempDir dir;
    const std::string path = dir.File("a/b/prefs.db");
    {
        // The block closes the store, so the value read back afterwards can only come from the
        // file.
        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("k", 3);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(SqlitePreferenceStore(path).GetInt("k"), 3);
}

TEST(SqlitePreferenceStore, MalformedRowsAreSkippedAndTheRestLoads) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        SqlitePreferenceStore store(path);
        store.SetInt("good", 1);
        store.SetString("text", "fine");
        ASSERT_TRUE(store.Save());
    }
    {
        RawDb raw(path);
        ASSERT_TRUE(raw.Exec("INSERT INTO preferences VALUES ('kind7', 7, 1, 'x')"));
        // This is 2 to the power 40, too large for a 32-bit int. Cut down to 32 bits it would read
        // as 0, so the -1 expected below proves the row was skipped and not shortened.
        ASSERT_TRUE(raw.Exec("INSERT INTO preferences VALUES ('huge', 0, 1099511627776, NULL)"));
        // The row says it is an int, kind 0, but holds text in the int column.
        ASSERT_TRUE(raw.Exec("INSERT INTO preferences VALUES ('textint', 0, 'abc', NULL)"));
    }
    LogCatcher log;
    SqlitePreferenceStore store(path);
    // Bad rows alone do not count as a damaged file: it stays in place and its good rows load.
    EXPECT_EQ(store.SetAsidePath(), "");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"good", "text"}));
    EXPECT_EQ(store.GetString("text"), "fine");
    EXPECT_EQ(store.GetInt("huge", -1), -1);
    EXPECT_GE(log.Count("prefs"), 1);
}

// Writes 300 values of 200 characters, some 60,000 bytes, so the file spans many pages and there
// is plenty to damage. The store closes on return, which leaves the callers a file nobody holds
// open.
std::string MakeBigStore(const std::string& path) {
    SqlitePreferenceStore store(path);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    EXPECT_TRUE(store.Save());
    return path;
}

struct DamageCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*damage)(const std::string& path);
};

const DamageCase kDamage[] = {
    {"text, not a database",
     [](const std::string& p) {
         std::string junk;
         for (int i = 0; i < 200; ++i) junk += "this is not a database at all; ";
         WriteFileBytes(p, junk);
     }},
    {"cut off halfway",
     [](const std::string& p) {
         MakeBigStore(p);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"pages overwritten",
     [](const std::string& p) {
         MakeBigStore(p);
         std::string bytes = ReadFileBytes(p);
         // The first 4096 bytes, which hold the SQLite header, are left alone. The file still
         // passes for a database at first sight, and the damage only shows further in.
         for (size_t i = 4096; i + 4096 < bytes.size(); ++i) bytes[i] = char(0xA5 ^ (i * 7));
         WriteFileBytes(p, bytes);
     }},
    {"pages overwritten, with a journal of later commits beside it",
     [](const std::string& p) {
         MakeBigStore(p);
         {
             SqlitePreferenceStore store(p);
             store.SetInt("one more", 1);
             EXPECT_TRUE(store.Save());
             // The journal must be copied while the store is open: when the last connection
             // closes, SQLite folds it into the main file and deletes it.
             fs::copy_file(p + "-wal", p + ".keep");
         }
         std::string bytes = ReadFileBytes(p);
         for (size_t i = 4096; i + 4096 < bytes.size(); ++i) bytes[i] = char(0xA5 ^ (i * 7));
         WriteFileBytes(p, bytes);
         // Put back only after the pages are overwritten, so the next open finds a damaged file
         // and a journal together.
         fs::rename(p + ".keep", p + "-wal");
     }},
    {"a preferences table of another shape",
     [](const std::string& p) {
         // The result is a sound SQLite file whose table has the wrong columns, so checking the
         // file's integrity alone would not find it.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE preferences (name TEXT, stuff BLOB); INSERT INTO preferences VALUES ('a', x'00')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

TEST(SqlitePreferenceStore, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("prefs.db");
        c.damage(path);
        // Read before the store opens, because opening moves the file away and starts a new one at
        // the same path.
        const std::string badBytes = ReadFileBytes(path);
        ASSERT_FALSE(badBytes.empty());
        const bool hadJournal = fs::exists(path + "-wal");
        const std::string badJournal = hadJournal ? ReadFileBytes(path + "-wal") : "";

        LogCatcher log;
        {
            SqlitePreferenceStore store(path);
            ASSERT_TRUE(store.IsPersistent());
            ASSERT_NE(store.SetAsidePath(), "");
            // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of the message when it
            // fails.
            EXPECT_TRUE(ReadFileBytes(store.SetAsidePath()) == badBytes) << "the set-aside file was changed";
            if (hadJournal) {
                EXPECT_TRUE(ReadFileBytes(store.SetAsidePath() + "-wal") == badJournal) << "journal not kept with it";
            }
            EXPECT_TRUE(store.Keys().empty());
            EXPECT_GE(log.Count("prefs"), 1);
            store.SetInt("after", 9);
            ASSERT_TRUE(store.Save());
        }
        // The second open must find the replacement healthy: nothing is set aside again and the
        // value saved after the damage is there.
        SqlitePreferenceStore again(path);
        EXPECT_EQ(again.SetAsidePath(), "");
        EXPECT_EQ(again.GetInt("after"), 9);
    }
}

TEST(SqlitePreferenceStore, AnEarlierSetAsideFileIsNeverOverwritten) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    LogCatcher quiet;
    WriteFileBytes(path, std::string(5000, 'A'));
    std::string first = SqlitePreferenceStore(path).SetAsidePath();
    // The store just closed may have left a fresh database at this path, so it is cleared before
    // the second damaged file is written.
    fs::remove(path);
    WriteFileBytes(path, std::string(5000, 'B'));
    std::string second = SqlitePreferenceStore(path).SetAsidePath();
    ASSERT_NE(first, "");
    ASSERT_NE(second, "");
    EXPECT_NE(first, second);
    EXPECT_TRUE(ReadFileBytes(first) == std::string(5000, 'A'));
    EXPECT_TRUE(ReadFileBytes(second) == std::string(5000, 'B'));
}

TEST(SqlitePreferenceStore, AnEmptyFileIsAnEmptyStoreNotDamage) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    // SQLite takes a file of zero bytes for a new database, so there is nothing to keep aside.
    WriteFileBytes(path, "");
    SqlitePreferenceStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.SetAsidePath(), "");
}

TEST(SqlitePreferenceStore, APathThatCannotBeAFileFallsBackToMemory) {
    TempDir dir;
    LogCatcher log;
    SqlitePreferenceStore store(dir.Path());  // a directory
    EXPECT_FALSE(store.IsPersistent());
    // What stands at the path is not a damaged store, so it must not be renamed out of the way.
    EXPECT_EQ(store.SetAsidePath(), "");
    EXPECT_TRUE(fs::is_directory(dir.Path()));
    store.SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k"), 4);
    // Both saves must report failure although the value can still be read from memory.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_GE(log.Count("prefs"), 2);  // the open, then the first refused save
}

// ---- writers killed at random moments ----

std::string TextFor(int i) { return "text-" + std::to_string(i) + std::string(size_t(i % 40), '#'); }

// Runs in the child: commit after commit, each reported on the pipe once
// Save() said it was done.
[[noreturn]] void WriteUntilKilled(const std::string& path, int reportFd) {
    SqlitePreferenceStore store(path);
    // Each way of ending early has its own exit code, which the parent prints. _exit leaves
    // without running destructors or the exit handlers inherited from the test process.
    if (!store.IsPersistent() || !store.SetAsidePath().empty()) _exit(3);
    // Carries on after the last commit in the file: an empty store gives -1 and starts at 0, and a
    // counter of 41 continues with 42.
    for (int i = store.GetInt("counter", -1) + 1; i < 10'000'000; ++i) {
        // Four values go into one commit. They all depend on i, so a commit that was only partly
        // written would show as a mismatch between them.
        store.SetInt("counter", i);
        store.SetInt("k" + std::to_string(i), i);
        store.SetString("s" + std::to_string(i), TextFor(i));
        store.SetString("latest", TextFor(i));
        if (!store.Save()) _exit(2);
        // The number is sent only after Save succeeded, so whatever the parent reads must be in
        // the file. A write this small reaches a pipe whole or not at all.
        if (write(reportFd, &i, sizeof i) != ssize_t(sizeof i)) _exit(4);
    }
    _exit(0);
}

// A file that cannot be written (made unchangeable, as on a read-only
// medium) opens with all its values; changes wait in memory, each save tries
// the file again, and the first one that can write brings them all in.
TEST(SqlitePreferenceStore, AFileThatCannotBeWrittenOpensReadOnlyAndSavesOnceItCan) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    {
        SqlitePreferenceStore s(path);
        s.SetInt("coins", 5516);
        s.SetString("name", "Ana");
        ASSERT_TRUE(s.Save());
    }
    // The command fails without the needed rights or on a file system that lacks the flag, and the
    // test is then skipped.
    if (std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "no chattr here";
    // Lifts the flag once, either by the call in the middle of the test or on destruction when an
    // assertion returns early. It is declared after the temporary folder and so destroyed before
    // it, which lets the folder's file be deleted.
    struct Unlock {
        std::string p;
        bool done = false;
        void operator()() {
            if (!done) (void)std::system(("chattr -i '" + p + "'").c_str());
            done = true;
        }
        ~Unlock() { (*this)(); }
    } unlock{path};

    SqlitePreferenceStore s(path);
    EXPECT_TRUE(s.IsReadOnly());
    EXPECT_EQ(s.Problem(), StoreProblem::ReadOnly);
    EXPECT_EQ(s.GetInt("coins", 0), 5516);
    EXPECT_EQ(s.GetString("name"), "Ana");
    EXPECT_TRUE(s.SetAsidePath().empty()) << "a readable file is never moved aside";

    s.SetInt("coins", 5600);
    // A refused save must not drop the waiting change, since the save after the unlock has to
    // write it.
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save()) << "still refused";
    EXPECT_EQ(s.GetInt("coins", 0), 5600) << "the change stays in the live view";

    unlock();
    // The coins were changed while the file was locked and the name after it. Both must arrive
    // with the one successful save.
    s.SetString("name", "Bea");
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.IsReadOnly());
    EXPECT_EQ(s.Problem(), StoreProblem::None);

    // Opened while the first store is still alive, so the values are in the file without waiting
    // for a close.
    SqlitePreferenceStore again(path);
    EXPECT_EQ(again.GetInt("coins", 0), 5600);
    EXPECT_EQ(again.GetString("name"), "Bea");
}

TEST(SqlitePreferenceStoreCrash, AKilledWriterLosesNothingItReportedCommitted) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    // The seed is random and shown on failure. It repeats the chosen delays, though not the exact
    // moment at which a kill lands.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // Stands for no commit yet, matching the default used when the counter is read.
    int lastSeen = -1;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // Does not return, so the child never goes on into the parent's checks.
            WriteUntilKilled(path, fds[1]);
        }
        // The parent has to give up its copy of the write end. Otherwise the loop that empties the
        // pipe after the kill would never see its end and would wait forever.
        close(fds[1]);
        // Most rounds kill mid-burst; every third one may hit the open.
        int reported = lastSeen, v;
        // Rounds 0, 3, 6 and 9 skip this read, so their kill can land while the child is still
        // opening the store. The others wait for one reported commit first.
        if (round % 3 != 0 && read(fds[0], &v, sizeof v) == ssize_t(sizeof v)) reported = v;
        usleep(useconds_t(rng() % 30000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // An exit code here means the child gave up by itself, so the round would say nothing
        // about being killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, code " << WEXITSTATUS(status);

        while (read(fds[0], &v, sizeof v) == ssize_t(sizeof v)) reported = v;
        close(fds[0]);

        // This store closes at the end of the round, before the next fork, so no child inherits an
        // open SQLite connection.
        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        // What a killed writer leaves behind must be recovered in place and not mistaken for
        // damage.
        ASSERT_EQ(store.SetAsidePath(), "");
        const int counter = store.GetInt("counter", -1);
        // At most the one commit that finished just before the kill is unreported.
        ASSERT_TRUE(counter == reported || counter == reported + 1) << counter << " vs " << reported;
        // Checks from 0 every round, so values committed before earlier kills are verified again.
        for (int i = 0; i <= counter; ++i) {
            ASSERT_EQ(store.GetInt("k" + std::to_string(i), -1), i);
            ASSERT_EQ(store.GetString("s" + std::to_string(i)), TextFor(i));
        }
        // Each commit is whole: nothing of the next one is there.
        EXPECT_FALSE(store.HasKey("k" + std::to_string(counter + 1)));
        // The counter is still -1 if the child was killed before its first commit, and then there
        // is no latest text to compare.
        if (counter >= 0) {
            EXPECT_EQ(store.GetString("latest"), TextFor(counter));
        }
        // Takes the counter found in the file and not the last number reported. If 41 was reported
        // but 42 found, a next round killed before any commit must be compared with 42.
        lastSeen = counter;
    }
}

}  // namespace
}  // namespace td
