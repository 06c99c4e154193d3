// A player's session of the real program, headless: a saved profile past
// the tutorial, the taps so far replayed from it, and the dumps they give.
// Each step reads where the next control stands (the dump's "ui" section)
// and taps its centre.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/DashRun.h"
#include "app/Options.h"
#include "app/PlayerData.h"
#include "core/Modules.h"
#include "ui/ProfileLoad.h"

namespace td::script_session {

namespace fs = std::filesystem;
using nlohmann::json;

using dash_run::ReadFileBytes;

// A profile as `edit` leaves it, written through the game's own saves (from
// the profile already at `prefs`, or a new player's).
inline void SaveProfile(const std::string& prefs, const std::function<void()>& edit) {
    Options options;
    options.headless = true;
    options.prefsPath = prefs;
    Modules::ResetToDefaults();
    ProvideHeadlessServices(options);
    LoadDataSave();
    edit();
    ReleaseSessionServices();
    Modules::ResetToDefaults();
}

// A profile past the tutorial and the first-play bonus.
inline void MakeProfile(const std::string& prefs, const std::function<void()>& edit) {
    SaveProfile(prefs, [&] {
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        Modules::bonusFirst = 1;
        Modules::SaveBonusWinFirst();
        edit();
    });
}

// One player's session: the taps so far, replayed from the starting profile.
class Session {
public:
    explicit Session(const std::string& name, const std::function<void()>& edit, const std::string& extraArgs = "")
        : folder_("session_" + name), extra_(extraArgs) {
        MakeProfile(Path("start.sqlite"), edit);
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
    static const json* Find(const json& state, const std::string& name) { return dash_run::Element(state, name); }
    static std::string Text(const json& state, const std::string& name) {
        const json* e = Find(state, name);
        return e ? (*e)["text"].get<std::string>() : std::string("<missing>");
    }

    // The taps so far, as a script; a file in the session's folder.
    const std::string& script() const { return script_; }
    std::string Path(const std::string& f) const { return folder_.Path(f); }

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
        dash_run::WriteFileBytes(Path("script.txt"), script);
        const std::string args = "--headless --prefs " + prefs + " --script " + Path("script.txt") +
                                 " --dump-state - " + extra_ + " 2>" + Path("stderr.txt");
        const dash_run::Exit e = dash_run::Process(args).Finish();
        EXPECT_EQ(e.status, 0) << args << "\n" << ReadFileBytes(Path("stderr.txt"));
        return dash_run::DumpLines(e.out);
    }

    dash_run::Folder folder_;
    std::string extra_;
    std::string script_, lastTap_;
};

}  // namespace td::script_session
