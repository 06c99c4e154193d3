// The player's profile across program starts: headless runs of the real
// program on one --prefs file, the profile copied beside another device id,
// the start through the splash and loading scenes, and where the desktop
// keeps the player's files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PlayerData.h"
#include "core/Modules.h"
#include "platform/Services.h"
#include "ui/AllLanguages.h"
#include "ui/ProfileLoad.h"

namespace td {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The directory lasts as long as the object, and the destructor also runs when an ASSERT leaves
// the test early. Pass it by reference: a copy would delete the directory when it goes out of
// scope.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name) {
        path = fs::path(::testing::TempDir()) / ("td_profile_" + std::to_string(getpid()) + "_" + name);
        // A leftover profile or device id would make a first start look like a later one, so the
        // directory begins empty.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code form keeps remove_all from throwing a filesystem error out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // The name must be relative: joining an absolute path would replace the directory.
    std::string operator/(const std::string& file) const { return (path / file).string(); }
};

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// One headless run of the program; its dumps, one object per line.
std::vector<json> RunProgram(const TempDir& dir, const std::string& args, const std::string& script) {
    const std::string scriptPath = dir / "script.txt";
    {
        // The inner scope closes the stream, so the script is fully on disk before the program
        // opens it.
        std::ofstream f(scriptPath);
        f << script;
    }
    const std::string errPath = dir / "stderr.txt";
    // The shell sees these strings unquoted, so arguments and paths must hold no spaces or special
    // characters.
    const std::string cmd = std::string(TD_DASH_BINARY) + " --headless " + args + " --script " + scriptPath +
                            " --dump-state - 2>" + errPath;
    std::vector<json> dumps;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return dumps;
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int st = pclose(p);
    // A bad exit is reported together with the program's standard error, but the dumps read so far
    // are still returned.
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd << "\n" << ReadFile(errPath);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object()) dumps.push_back(std::move(j));
    }
    return dumps;
}

// The script's dump comes before the first frame, so the front entry is the state right after the
// start. With no dumps the empty object lets the caller's contains check fail instead of reading
// from an empty vector. Each call counts as one more program start.
json StartAndDump(const TempDir& dir, const std::string& prefs) {
    const std::vector<json> dumps = RunProgram(dir, "--prefs " + prefs, "dump\n");
    return dumps.empty() ? json::object() : dumps.front();
}

// What a run's end and the settings dialog save, written through the save
// operations on the same file and device id the program uses.
void SaveAsTheGameWould(const std::string& prefs) {
    Options options;
    options.prefsPath = prefs;
    ProvideHeadlessServices(options);
    Modules::ResetToDefaults();
    LoadDataSave();
    Modules::totalCoin += 1375;
    Modules::SaveCoin();
    Modules::totalScore = 4821;
    Modules::SaveScore();
    Modules::indexTypeTerrain = 1;
    Modules::indexRunTerrain = 6;
    Modules::pointRunTerrain = -12.345f;
    Modules::pointHeroTerrain = 2.5f;
    Modules::listCodeTerrain = "B02;B05";
    Modules::SaveIndexTypeTerrain();
    Modules::SaveIndexRunTerrain();
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    Modules::SaveCodeRunTerrain();
    Modules::volumeBackground = 0;
    Modules::valueSensitivity = 85;
    Modules::curvedWorld = 0;
    Modules::indexLanguage = AllLanguages::IndexOfCode("JP");
    SaveSettingValue();
    ReleaseSessionServices();
    Modules::ResetToDefaults();
}

TEST(ProfileCarryOverTest, ProfileSurvivesStoppingAndStartingAgain) {
    TempDir dir("carry");
    const std::string prefs = dir / "profile.sqlite";

    const json first = StartAndDump(dir, prefs);
    ASSERT_TRUE(first.contains("totalCoin"));
    EXPECT_EQ(first["totalUseGame"], 1);
    EXPECT_EQ(first["totalCoin"], 0);
    EXPECT_EQ(first["totalScore"], 100.0);
    // The first start creates the device id beside the profile, and later starts in this directory
    // use it again.
    EXPECT_TRUE(fs::exists(dir / "device-id"));

    SaveAsTheGameWould(prefs);

    const json second = StartAndDump(dir, prefs);
    // SaveAsTheGameWould loads and saves but doesn't count as a start, so the counter goes from 1
    // to 2.
    EXPECT_EQ(second["totalUseGame"], 2);
    EXPECT_EQ(second["totalCoin"], 1375);
    EXPECT_EQ(second["totalScore"], 4821.0);
    EXPECT_EQ(second["indexTypeTerrain"], 1);
    EXPECT_EQ(second["indexRunTerrain"], 6);
    // The nearest float to -12.345 isn't the nearest double. This exact comparison holds only if
    // the dump writes the short decimal form and not the widened float.
    EXPECT_EQ(second["pointRunTerrain"], -12.345);
    EXPECT_EQ(second["pointHeroTerrain"], 2.5);
    EXPECT_EQ(second["listCodeTerrain"], "B02;B05");
    EXPECT_EQ(second["volumeBackground"], 0);
    EXPECT_EQ(second["valueSensitivity"], 85);
    EXPECT_EQ(second["curvedWorld"], 0);
    EXPECT_EQ(second["indexLanguage"], AllLanguages::IndexOfCode("JP"));

    // A third start with nothing changed in between reads the same again:
    // the program writes nothing at exit that could spoil it.
    const json third = StartAndDump(dir, prefs);
    EXPECT_EQ(third["totalUseGame"], 3);
    // The start counter is left out because it rises with each start.
    for (const char* key : {"totalCoin", "totalScore", "indexRunTerrain", "pointRunTerrain", "listCodeTerrain",
                            "volumeBackground", "indexLanguage"})
        EXPECT_EQ(third[key], second[key]) << key;
}

TEST(ProfileCarryOverTest, ProfileCopiedBesideAnotherDeviceIdStartsFromTheDefaults) {
    TempDir home("home"), other("other");
    // Two devices whose ids differ from the first character on: the cipher
    // of a one-character value uses only the key's first character, so ids
    // that share it would read some values alike.
    std::ofstream(home / "device-id") << "a1c3e5f7091b2d3f4a5b6c7d8e9f0a1b";
    std::ofstream(other / "device-id") << "b2d4f6081a2c3e4f5a6b7c8d9e0f1a2b";
    const std::string prefs = home / "profile.sqlite";
    StartAndDump(home, prefs);
    SaveAsTheGameWould(prefs);
    // The other device has played before: it has an id of its own.
    StartAndDump(other, other / "profile.sqlite");
    fs::remove(other / "profile.sqlite");
    fs::copy_file(prefs, other / "profile.sqlite");

    const json copied = StartAndDump(other, other / "profile.sqlite");
    ASSERT_TRUE(copied.contains("totalCoin"));
    EXPECT_NE(ReadFile(home / "device-id"), ReadFile(other / "device-id"));
    EXPECT_EQ(copied["totalCoin"], 0);
    EXPECT_EQ(copied["totalScore"], 100.0);
    EXPECT_EQ(copied["indexRunTerrain"], 0);
    EXPECT_EQ(copied["volumeBackground"], 1);
    EXPECT_EQ(copied["indexLanguage"], 0);
    // The start counter is a plain entry with no check copy: it carries over.
    EXPECT_EQ(copied["totalUseGame"], 2);

    // The original still reads as it was written.
    const json original = StartAndDump(home, prefs);
    EXPECT_EQ(original["totalCoin"], 1375);

    // The copied values were kept aside before the other device wrote over
    // them: put back beside their own id they read as they were.
    const std::string kept = other / "profile.sqlite.from-another-device";
    ASSERT_TRUE(fs::exists(kept));
    TempDir back("back");
    fs::copy_file(home / "device-id", back / "device-id");
    fs::copy_file(kept, back / "profile.sqlite");
    const json restored = StartAndDump(back, back / "profile.sqlite");
    EXPECT_EQ(restored["totalCoin"], 1375);
    EXPECT_EQ(restored["totalScore"], 4821.0);
}

TEST(ProfileCarryOverTest, LostOrDamagedDeviceIdIsPutBackFromTheProfile) {
    const struct {
        const char* name;
        bool remove;
        const char* text;
    } cases[] = {
        {"missing", true, ""},           {"empty", false, ""},
        {"newline-only", false, "\n\n"}, {"garbage", false, "\x01\xff not an id at all!\n"},
        {"too-short", false, "abc\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(std::string("lostid_") + c.name);
        const std::string prefs = dir / "profile.sqlite";
        StartAndDump(dir, prefs);
        SaveAsTheGameWould(prefs);
        const std::string id = ReadFile(dir / "device-id");
        ASSERT_FALSE(id.empty());

        if (c.remove) {
            fs::remove(dir / "device-id");
        } else {
            std::ofstream f(dir / "device-id", std::ios::binary | std::ios::trunc);
            f << c.text;
        }
        const json after = StartAndDump(dir, prefs);
        EXPECT_EQ(after["totalCoin"], 1375);
        EXPECT_EQ(after["totalScore"], 4821.0);
        EXPECT_EQ(after["indexLanguage"], AllLanguages::IndexOfCode("JP"));
        EXPECT_EQ(ReadFile(dir / "device-id"), id) << "the id file is written back";
        EXPECT_NE(ReadFile(dir / "stderr.txt").find("restored"), std::string::npos) << "with a log line";
        // Nothing was kept aside: the profile is this device's own.
        EXPECT_FALSE(fs::exists(dir / "profile.sqlite.from-another-device"));

        // And the start after that reads the same again.
        EXPECT_EQ(StartAndDump(dir, prefs)["totalCoin"], 1375);
    }
}

// The menu's notice that progress cannot be saved, from the "ui" section.
std::string SaveNotice(const json& dump) {
    for (const json& e : dump.value("ui", json::array()))
        if (e["name"] == "SaveProblemMessage") return e["text"];
    return "";
}

// Makes a file unchangeable (as a read-only medium would) while it lives.
struct Unchangeable {
    std::string path;
    bool ok = false;
    explicit Unchangeable(std::string p) : path(std::move(p)) {
        ok = std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0;
    }
    ~Unchangeable() {
        if (ok) (void)std::system(("chattr -i '" + path + "' 2>/dev/null").c_str());
    }
};

// A small file system of its own, filled to the last byte once the profile
// is on it.
struct FullDisk {
    fs::path path;
    bool ok = false;
    explicit FullDisk(fs::path p) : path(std::move(p)) {
        fs::create_directories(path);
        ok = std::system(("mount -t tmpfs -o size=256k tmpfs '" + path.string() + "' 2>/dev/null").c_str()) == 0;
    }
    void Fill() const {
        std::ofstream f(path / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 128 && f; ++i) f << block;
    }
    ~FullDisk() {
        if (ok) (void)std::system(("umount '" + path.string() + "' 2>/dev/null").c_str());
    }
};

TEST(ProfileCarryOverTest, ProfileThatCannotBeWrittenShowsAsItIsAndSaysWhy) {
    TempDir dir("readonly");
    const std::string prefs = dir / "profile.sqlite";
    StartAndDump(dir, prefs);
    SaveAsTheGameWould(prefs);  // 1375 coins, in Japanese
    EXPECT_EQ(SaveNotice(StartAndDump(dir, prefs)), "") << "no notice while saves get through";

    {
        Unchangeable lock(prefs);
        if (!lock.ok) GTEST_SKIP() << "chattr +i is not available here";
        const json shown = StartAndDump(dir, prefs);
        EXPECT_EQ(shown["totalCoin"], 1375);
        EXPECT_EQ(shown["totalScore"], 4821.0);
        EXPECT_EQ(shown["indexLanguage"], AllLanguages::IndexOfCode("JP"));
        const std::string notice = SaveNotice(shown);
        EXPECT_NE(notice.find("保存"), std::string::npos) << "in the player's language: " << notice;
        EXPECT_NE(notice.find("読み取り専用"), std::string::npos) << "says the storage is read-only: " << notice;
    }
    // Once the file can be written again nothing was lost and the notice goes.
    const json after = StartAndDump(dir, prefs);
    EXPECT_EQ(after["totalCoin"], 1375);
    EXPECT_EQ(SaveNotice(after), "");
}

TEST(ProfileCarryOverTest, ProfileOnAFullDiskShowsAsItIsAndSaysWhy) {
    TempDir dir("fullsrc");
    StartAndDump(dir, dir / "profile.sqlite");
    SaveAsTheGameWould(dir / "profile.sqlite");
    FullDisk disk(dir.path / "disk");
    if (!disk.ok) GTEST_SKIP() << "cannot mount a small tmpfs here";
    fs::copy_file(dir / "profile.sqlite", disk.path / "profile.sqlite");
    fs::copy_file(dir / "device-id", disk.path / "device-id");
    disk.Fill();

    const json shown = StartAndDump(dir, (disk.path / "profile.sqlite").string());
    EXPECT_EQ(shown["totalCoin"], 1375);
    EXPECT_EQ(shown["totalScore"], 4821.0);
    const std::string notice = SaveNotice(shown);
    EXPECT_NE(notice.find("いっぱい"), std::string::npos) << "says the storage is full: " << notice;

    // Room made: the next start saves again, with the values intact.
    fs::remove(disk.path / "filler");
    const json after = StartAndDump(dir, (disk.path / "profile.sqlite").string());
    EXPECT_EQ(after["totalCoin"], 1375);
    EXPECT_EQ(SaveNotice(after), "");
}

TEST(ProfileCarryOverTest, FullStartFillsTheLoadingBarThenOpensTheMenu) {
    TempDir dir("full");
    std::string script;
    // Ninety steps of 0.1 s cover 9 s of game time, with each dump taken before its wait.
    for (int i = 0; i < 90; ++i) script += "dump\nwait 0.1\n";
    const std::vector<json> dumps = RunProgram(dir, "--full-start", script);
    ASSERT_FALSE(dumps.empty());

    std::vector<std::string> scenes;
    double lastFill = -1;
    bool sawFull = false, sawPart = false, menuAfterFull = false;
    for (const json& d : dumps) {
        ASSERT_TRUE(d.contains("activeScene"));
        const std::string scene = d["activeScene"];
        // A name is added only when the scene changes, so repeated dumps collapse into one entry
        // and a return to an earlier scene would show up.
        if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
        if (scene == "LoadData") {
            // Converting a null to double would throw, so the type is checked first.
            ASSERT_TRUE(d["loadProgress"].is_number()) << d["time"];
            const double fill = d["loadProgress"];
            EXPECT_GE(fill, lastFill) << d["time"];
            EXPECT_LE(fill, 1.0);
            lastFill = fill;
            // The comparison is exact: the bar has to land on 1.0, not merely come close.
            sawFull |= fill == 1.0;
            sawPart |= fill > 0 && fill < 1;
        }
        if (scene == "MainGame") {
            // This turns true only if a full bar was seen in an earlier dump than the menu.
            menuAfterFull |= sawFull;
            EXPECT_EQ(d["statusGame"], 0) << d["time"];
            EXPECT_EQ(d["poolTerrains"], "PoolTerrains");
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "LoadData", "MainGame"}));
    EXPECT_TRUE(sawPart) << "the bar fills step by step";
    EXPECT_TRUE(menuAfterFull) << "the bar reaches 1 before the menu";
    // The splash stands two seconds of game time (dumps come every 0.1 s).
    double lastSplash = -1, firstLoad = -1;
    for (const json& d : dumps) {
        // The last splash time is overwritten until the scene ends, while the first loading time
        // is kept once set.
        if (d["activeScene"] == "Splash") lastSplash = d["gameTime"];
        if (d["activeScene"] == "LoadData" && firstLoad < 0) firstLoad = d["gameTime"];
    }
    // With dumps 0.1 s apart, the last splash dump falls near 1.9 or 2.0 and the first loading
    // dump near 2.0 or 2.1. The outer bounds leave half a step, and 1e-6 allows for rounding of
    // the clock at exactly 2.
    EXPECT_GT(lastSplash, 1.85);
    EXPECT_LT(lastSplash, 2.0 + 1e-6);
    EXPECT_GE(firstLoad, 2.0 - 1e-6);
    EXPECT_LT(firstLoad, 2.15);
    // The loading scene loaded the profile: this was a first start.
    EXPECT_EQ(dumps.back()["totalUseGame"], 1);
    EXPECT_EQ(dumps.back()["totalHeadStart"], 3);
}

TEST(PlayerDataTest, DataDirectoryFollowsTheXdgConvention) {
    // The two values are passed as arguments, so these cases don't touch the environment. An empty
    // or relative XDG path counts as unset, and with no home either the result is empty.
    const struct {
        const char* xdg;
        const char* home;
        const char* expect;
    } cases[] = {
        {"/data/xdg", "/home/ana", "/data/xdg/tarvelo-dash"},
        {nullptr, "/home/ana", "/home/ana/.local/share/tarvelo-dash"},
        {"", "/home/ana", "/home/ana/.local/share/tarvelo-dash"},
        {"relative/dir", "/home/ana", "/home/ana/.local/share/tarvelo-dash"},
        {"/data/xdg", nullptr, "/data/xdg/tarvelo-dash"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerDataDirectory(c.xdg, c.home), c.expect)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    EXPECT_EQ(DeviceIdPathBeside("/a/b/profile.sqlite"), "/a/b/device-id");
    // A bare file name has no directory part, so the current directory is written out.
    EXPECT_EQ(DeviceIdPathBeside("profile.sqlite"), "./device-id");
}

TEST(PlayerDataTest, DesktopKeepsTheProfileInTheDataDirectoryUnlessPrefsNamesOne) {
    TempDir dir("xdg");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // setenv may invalidate the pointer from getenv, so the text is copied first. Afterwards the
    // pointer only tells whether the variable was set.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    Options options;
    const std::string path = DesktopPrefsPath(options);
    EXPECT_EQ(path, dir / "tarvelo-dash/profile.sqlite");
    // TempDir made only its own directory, so the subdirectory must come from the DesktopPrefsPath
    // call.
    EXPECT_TRUE(fs::is_directory(dir / "tarvelo-dash"));
    options.prefsPath = dir / "mine.sqlite";
    EXPECT_EQ(DesktopPrefsPath(options), dir / "mine.sqlite");
    // The checks above are EXPECT, so a failure still reaches this restore. An unset variable is
    // unset again, not left empty.
    if (oldXdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace td
