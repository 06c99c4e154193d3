// The data files as a careless edit or a hostile download could leave them:
// valid JSON with a wrong type, a number far out of range, a list in place
// of a name. Each is read from a copy of the shipped assets with one field
// changed; the loaders name the file, the entry and the field, leave the
// entry out and keep the rest, and never throw, hang or take the memory of
// a million coins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/CharacterContent.h"
#include "content/StartupScenes.h"
#include "content/Tuning.h"
#include "content/WorldData.h"
#include "engine/core/Log.h"

namespace td {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped assets to spoil, removed afterwards.
struct AssetCopy {
    // The folder name is fixed for the process, so only one copy may exist at a time: a second one
    // would wipe the first and then share its path. The tests make theirs inside the loop body,
    // where each is gone before the next case.
    fs::path root;
    AssetCopy() {
        root = fs::path(::testing::TempDir()) / ("td_assets_" + std::to_string(getpid()));
        // Clears what a crashed run with the same process id may have left; the plain recursive
        // copy below refuses to overwrite files that exist.
        fs::remove_all(root);
        fs::copy(TD_ASSETS_DIR, root, fs::copy_options::recursive);
    }
    ~AssetCopy() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters in a destructor.
        fs::remove_all(root, ec);
    }
    json Read(const std::string& file) const {
        std::ifstream in(root / file);
        return json::parse(in);
    }
    void Write(const std::string& file, const json& j) const {
        std::ofstream out(root / file, std::ios::trunc);
        out << j.dump(1);
    }
    // Reads, changes and rewrites the whole file. Indexing a missing key with [] adds it rather
    // than failing, so a misspelt key in a change would leave the real field as shipped.
    void Edit(const std::string& file, const std::function<void(json&)>& change) const {
        json j = Read(file);
        change(j);
        Write(file, j);
    }
};

// Warning lines while it lives.
struct Warnings {
    std::vector<std::string> lines;
    Warnings() {
        // The sink holds a pointer to this object, so it must stay where it was built, and the
        // destructor must unhook it before the lines are gone.
        SetLogSink([this](LogLevel l, const char*, const std::string& t) {
            if (l >= LogLevel::Warn) lines.push_back(t);
        });
    }
    ~Warnings() { ResetLogSink(); }
    // True only when one single line holds all the parts. The file name in one warning and
    // "skipped" in the next do not match {"city.json", "skipped"}.
    bool Has(const std::vector<std::string>& parts) const {
        for (const std::string& l : lines) {
            bool all = true;
            for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::string All() const {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
};

size_t SegmentsOf(const WorldData& d, const std::string& set) {
    for (const ScenerySetData& s : d.sets)
        if (s.name == set) return s.segments.size();
    // A set that is not loaded counts as 0 segments, so the minimum asserted on the shipped data
    // also catches a set name that was not found.
    return 0;
}

TEST(AssetFilesTest, ASegmentWithAWrongFieldIsLeftOutAndNamed) {
    WorldData shipped;
    ASSERT_TRUE(shipped.Load(std::string(TD_ASSETS_DIR) + "/world"));
    // The streamed message is evaluated only when the expectation fails, that is when the list has
    // an entry, so front() is not called on an empty list.
    EXPECT_TRUE(shipped.loadFaults.empty()) << shipped.loadFaults.front();
    // The temporary copy is deleted at the end of this statement, before the loop makes its own at
    // the same path.
    const std::string setName = AssetCopy().Read("world/city.json")["name"];
    const size_t before = SegmentsOf(shipped, setName);
    // The cases spoil index 2, so the set needs at least three segments.
    ASSERT_GE(before, 3u);

    const struct {
        const char* name;
        // The innermost key, as the fault must quote it: for a bad coin count that is "count", not
        // "coins".
        const char* field;
        // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; it would round
        // to 16777216. 1e300 is beyond the float range altogether.
        std::function<void(json&)> spoil;  // on the third segment of the set
    } cases[] = {
        {"a yes/no as text", "supportMenu", [](json& s) { s["supportMenu"] = "yes"; }},
        {"a length past where floats stop counting", "length", [](json& s) { s["length"] = 16777217; }},
        {"a length of a million", "length", [](json& s) { s["length"] = 1e6; }},
        {"a billion coins in a row", "count", [](json& s) { s["coins"][0]["count"] = 1e9; }},
        {"a lane named in words", "lane", [](json& s) { s["objects"][0]["lane"] = "left"; }},
        {"a code that is a number", "code", [](json& s) { s["code"] = 7; }},
        {"objects as an object", "objects", [](json& s) { s["objects"] = json::object(); }},
        {"a height of 1e300", "y", [](json& s) { s["coins"][0]["y"] = 1e300; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssetCopy copy;
        std::string code;
        copy.Edit("world/city.json", [&](json& j) {
            // Taken before the spoiling, since one case overwrites the code itself.
            code = j["segments"][2]["code"];
            c.spoil(j["segments"][2]);
        });
        // Set up after the edit and just before the load, so the lines collected come from this
        // load.
        Warnings warnings;
        WorldData d;
        // Leaving out one segment must not make the whole load fail.
        ASSERT_TRUE(d.Load((copy.root / "world").string()));
        EXPECT_EQ(SegmentsOf(d, setName), before - 1) << "only the spoilt segment is left out";
        ASSERT_FALSE(d.loadFaults.empty());
        EXPECT_NE(d.loadFaults.front().find("city.json"), std::string::npos) << d.loadFaults.front();
        // The quotes are part of the search: a bare y would be found in "city.json", while "y" in
        // quotes has to be the field.
        EXPECT_NE(d.loadFaults.front().find("\"" + std::string(c.field) + "\""), std::string::npos)
            << d.loadFaults.front();
        // With the code replaced by 7, the file no longer holds the original one to report.
        if (std::string(c.field) != "code") {
            EXPECT_NE(d.loadFaults.front().find(code), std::string::npos) << "names the segment";
        }
        EXPECT_TRUE(warnings.Has({"city.json", "skipped"})) << warnings.All();
        // The data check still finishes, and the game can still start.
        (void)d.Problems(tuning::kMaxShowFront);
        EXPECT_EQ(d.StartProblem(), "");
    }
}

TEST(AssetFilesTest, ACharacterWithAWrongFieldIsLeftOutAndNamed) {
    CharacterLibrary shipped;
    ASSERT_TRUE(shipped.Load(TD_ASSETS_DIR));
    const size_t before = shipped.characters.size();
    // Index 1 is spoilt below, and at least one other character has to remain to show that the
    // rest is kept.
    ASSERT_GE(before, 2u);

    const struct {
        const char* name;
        const char* field;
        std::function<void(json&)> spoil;  // on the second character
    } cases[] = {
        {"a price in words", "cost", [](json& c) { c["cost"] = "free"; }},
        {"a negative price", "cost", [](json& c) { c["cost"] = -5; }},
        {"a name that is a list", "name",
         [](json& c) {
             c["name"] = json::array({1, 2});
         }},
        {"a leg a kilometre long", "legLength", [](json& c) { c["body"]["legLength"] = 1000; }},
        {"a colour that is a number", "shirt", [](json& c) { c["colors"]["shirt"] = 5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssetCopy copy;
        std::string id;
        copy.Edit("characters/runners.json", [&](json& j) {
            // No case touches the id, so it still identifies the entry in the lookup and in the
            // warning.
            id = j["characters"][1]["id"];
            c.spoil(j["characters"][1]);
        });
        Warnings warnings;
        CharacterLibrary lib;
        // The result is judged by what the library holds afterwards, not by the return value.
        lib.Load(copy.root.string());
        EXPECT_EQ(lib.characters.size(), before - 1);
        EXPECT_EQ(lib.Find(id), nullptr);
        // File, id and field must stand in the same warning line.
        EXPECT_TRUE(warnings.Has({"runners.json", id, std::string("\"") + c.field + "\""})) << warnings.All();
    }
}

TEST(AssetFilesTest, WrongTypesInTheClipFilesAreReportedNotThrown) {
    const struct {
        const char* name;
        const char* file;
        std::function<void(json&)> spoil;
        // Parts that one warning line must hold together; the two animation cases ask only for the
        // field.
        std::vector<std::string> says;
    } cases[] = {
        {"clips named by a number",
         "characters/runners.json",
         [](json& j) { j["clips"] = 5; },
         {"runners.json", "\"clips\""}},
        {"clips outside the animation folder",
         "characters/chaser.json",
         [](json& j) { j["clips"] = "../x.json"; },
         {"chaser.json", "\"clips\""}},
        {"a curve path that is a number",
         "anim/runner.json",
         [](json& j) { j["clips"][0]["curves"][0]["path"] = 5; },
         {"\"path\""}},
        {"a clip name that is a list",
         "anim/chaser.json",
         [](json& j) { j["clips"][0]["name"] = json::array(); },
         {"\"name\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssetCopy copy;
        // Here the change gets the whole document, not one entry as in the tests above.
        copy.Edit(c.file, c.spoil);
        Warnings warnings;
        CharacterLibrary lib;
        // An exception leaving this call would fail the test, which covers the "not thrown" half.
        lib.Load(copy.root.string());
        EXPECT_TRUE(warnings.Has(c.says)) << warnings.All();
    }
}

// Without a track or a runner there is no game: the start says why.
TEST(AssetFilesTest, MissingOrUnusableStartDataStopsTheStartWithAReason) {
    // The untouched assets give no reason, so each reason found below comes from its own change.
    EXPECT_EQ(StartDataProblem(TD_ASSETS_DIR), "");
    const struct {
        const char* name;
        // Takes the copy rather than parsed JSON, because some cases delete or replace files.
        std::function<void(const AssetCopy&)> spoil;
        const char* says;
    } cases[] = {
        {"no set index", [](const AssetCopy& a) { fs::remove(a.root / "world/sets.json"); }, "sets.json"},
        {"a set index that is a directory",
         [](const AssetCopy& a) {
             // The file has to go first, as a directory cannot be created over it. The path then
             // exists but cannot be read as a file, unlike in the case before.
             fs::remove(a.root / "world/sets.json");
             fs::create_directory(a.root / "world/sets.json");
         },
         "sets.json"},
        {"an index that is a list", [](const AssetCopy& a) { a.Write("world/sets.json", json::array()); }, "sets.json"},
        {"no bonus set",
         [](const AssetCopy& a) {
             // Only the entry in the index is dropped; bonus.json itself stays in the folder, so
             // the set must be missed through the index.
             a.Edit("world/sets.json", [](json& j) {
                 json kept = json::array();
                 for (const json& f : j["sets"])
                     if (f != "bonus.json") kept.push_back(f);
                 j["sets"] = kept;
             });
         },
         "bonus"},
        {"no runner file", [](const AssetCopy& a) { fs::remove(a.root / "characters/runners.json"); }, "character"},
        {"every runner spoilt",
         [](const AssetCopy& a) {
             // The same edit that drops one character in the test above, applied to all of them,
             // so none is left to run with.
             a.Edit("characters/runners.json", [](json& j) {
                 for (json& c : j["characters"]) c["cost"] = "free";
             });
         },
         "character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssetCopy copy;
        c.spoil(copy);
        const std::string why = StartDataProblem(copy.root.string());
        // An empty reason fails here too, since the expected word cannot be found in it.
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace td
