// A player's session of the real program, headless: a saved profile past
// the tutorial, the taps so far replayed from it, and the dumps they give.
// Each step reads where the next control stands (the dump's "ui" section)
// and taps its centre.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PlayerData.h"
#include "core/Modules.h"
#include "ui/ProfileLoad.h"

namespace td::script_session {

namespace fs = std::filesystem;
using nlohmann::json;

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A profile past the tutorial, written through the game's own saves.
inline void MakeProfile(const std::string& prefs, const std::function<void()>& edit) {
    Options options;
    options.prefsPath = prefs;
    ProvideHeadlessServices(options);
    Modules::ResetToDefaults();
    LoadDataSave();
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Modules::bonusFirst = 1;
    Modules::SaveBonusWinFirst();
    edit();
    ReleaseSessionServices();
    Modules::ResetToDefaults();
}

// One player's session: the taps so far, replayed from the starting profile.
class Session {
public:
    explicit Session(const std::string& name, const std::function<void()>& edit, const std::string& extraArgs = "")
        : extra_(extraArgs) {
        dir_ = fs::path(::testing::TempDir()) / ("td_session_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        MakeProfile(Path("start.sqlite"), edit);
    }
    ~Session() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The state after the taps so far (the profile they leave is kept in
    // "now.sqlite").
    json Now(double settle = 0.4) { return Run(script_ + Wait(settle) + "dump\n", Path("start.sqlite")); }

    // Taps the centre of the element named `name` as the screen shows it now.
    // Fails the test when it is not there to tap.
    bool Tap(const std::string& name, double settle = 0.4) {
        const json state = Now(settle);
        const json* e = Find(state, name);
        EXPECT_NE(e, nullptr) << name << " is not on screen: " << state["ui"].dump();
        if (!e) return false;
        EXPECT_TRUE((*e)["interactable"]) << name;
        const json& r = (*e)["rect"];
        lastTap_ = "tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
                   std::to_string(r[1].get<double>() + r[3].get<double>() / 2) + "\n";
        script_ += Wait(settle) + lastTap_;
        return true;
    }
    // The last tap again, `times` more times, `gap` seconds apart.
    void TapAgain(int times, double gap) {
        for (int i = 0; i < times; ++i) script_ += Wait(gap) + lastTap_;
    }
    void Then(const std::string& lines) { script_ += lines; }
    // A finger drags the middle of the named element up by dy pixels.
    bool DragUp(const std::string& name, double dy) {
        const json state = Now();
        const json* e = Find(state, name);
        EXPECT_NE(e, nullptr) << name;
        if (!e) return false;
        const json& r = (*e)["rect"];
        const std::string x = std::to_string(r[0].get<double>() + r[2].get<double>() / 2);
        const double y = r[1].get<double>() + r[3].get<double>() / 2 - dy / 2;
        script_ += "wait 0.4\ndown " + x + " " + std::to_string(y) + "\n";
        for (int i = 1; i <= 8; ++i) script_ += "move " + x + " " + std::to_string(y + dy * i / 8) + "\n";
        script_ += "wait 0.3\nup " + x + " " + std::to_string(y + dy) + "\n";
        return true;
    }
    // Every dump of the taps so far and what followed them.
    std::vector<json> All() { return RunAll(script_, Path("start.sqlite")); }

    // The program started again on the profile the session left.
    json Restart(const std::string& script = "wait 0.3\ndump\n") {
        fs::copy_file(Path("now.sqlite"), Path("again.sqlite"), fs::copy_options::overwrite_existing);
        return Run(script, Path("again.sqlite"), false);
    }

    // The element of that name a tap reaches, else the first of that name
    // (one covered by a page).
    static const json* Find(const json& state, const std::string& name) {
        if (!state.contains("ui")) return nullptr;
        const json* first = nullptr;
        for (const json& e : state["ui"]) {
            if (e["name"] != name) continue;
            if (e["interactable"] == true) return &e;
            if (!first) first = &e;
        }
        return first;
    }
    static std::string Text(const json& state, const std::string& name) {
        const json* e = Find(state, name);
        return e ? (*e)["text"].get<std::string>() : std::string("<missing>");
    }

    // The taps so far, as a script; a file in the session's folder.
    const std::string& script() const { return script_; }
    std::string Path(const std::string& f) const { return (dir_ / f).string(); }

private:
    static std::string Wait(double s) { return "wait " + std::to_string(s) + "\n"; }

    json Run(const std::string& script, const std::string& from, bool fresh = true) {
        std::vector<json> dumps = RunAll(script, from, fresh);
        // The first dump: the one the script asked for (the run's own last
        // one follows it).
        return dumps.empty() ? json::object() : dumps.front();
    }

    std::vector<json> RunAll(const std::string& script, const std::string& from, bool fresh = true) {
        std::string prefs = from;
        if (fresh) {
            prefs = Path("now.sqlite");
            // Beside the same device id (one folder), so it reads as this player's.
            fs::copy_file(from, prefs, fs::copy_options::overwrite_existing);
        }
        {
            std::ofstream f(Path("script.txt"));
            f << script;
        }
        const std::string cmd = std::string(TD_DASH_BINARY) + " --headless --prefs " + prefs + " --script " +
                                Path("script.txt") + " --dump-state - " + extra_ + " 2>" + Path("stderr.txt");
        std::vector<json> dumps;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return dumps;
        std::string out;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        const int st = pclose(p);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd << "\n" << ReadFile(Path("stderr.txt"));
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object()) dumps.push_back(std::move(j));
        }
        return dumps;
    }

    fs::path dir_;
    std::string extra_;
    std::string script_, lastTap_;
};

}  // namespace td::script_session
