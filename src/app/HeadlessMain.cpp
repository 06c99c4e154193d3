// One headless session: the frame loop on a virtual clock.
//
// Each frame: the script runs what is due, the gesture synth queues this
// frame's pointer events, then the engine runs a frame of exactly 1 / fps
// seconds. The same options, seed and script give the same run every time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/DumpSections.h"
#include "app/Headless.h"
#include "app/PlayerData.h"
#include "app/Preferences.h"
#include "app/Script.h"
#include "content/GameScene.h"
#include "content/StartupScenes.h"
#include "core/Modules.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UISystem.h"
#include "platform/Services.h"
#include "ui/LoadDataGame.h"

namespace td {

namespace {

// One JSON object a line, flushed at once so a reader sees each dump as it
// is written (and a crash later keeps the earlier ones).
class DumpOutput {
public:
    bool Open(const std::string& path) {
        if (path.empty()) return true;
        if (path == "-") {
            out_ = &std::cout;
            return true;
        }
        file_.open(path, std::ios::out | std::ios::trunc);
        if (!file_) return false;
        out_ = &file_;
        return true;
    }
    bool Write() {
        if (!out_) return true;
        *out_ << StateDump::Collect().dump() << '\n';
        out_->flush();
        return static_cast<bool>(*out_);
    }

private:
    std::ofstream file_;
    std::ostream* out_ = nullptr;
};

// The session's preference store and device, handed back (and the store's
// file closed) however the run ends.
struct PreferencesScope {
    explicit PreferencesScope(const Options& options) { ProvideHeadlessServices(options); }
    ~PreferencesScope() { ReleaseSessionServices(); }
};

// Removes the front door's dump sections however the run ends.
struct DumpSectionsScope {
    DumpSectionsScope() { AddFrontDoorDumpSections(); }
    ~DumpSectionsScope() { RemoveFrontDoorDumpSections(); }
};

}  // namespace

int RunHeadless(const Options& options) { return RunHeadless(options, {}); }

int RunHeadless(const Options& options, const HeadlessHooks& hooks) {
    // The script first: a bad line must stop the run before anything starts.
    std::optional<ScriptRunner> script;
    if (!options.scriptPath.empty()) {
        ParsedScript parsed = LoadScript(options.scriptPath);
        if (!parsed.ok) {
            std::cerr << "tarvelo-dash: " << parsed.error << '\n';
            return 2;
        }
        script.emplace(std::move(parsed.commands));
    }

    DumpOutput dumps;
    if (!dumps.Open(options.dumpPath)) {
        std::cerr << "tarvelo-dash: cannot write the state dump to '" << options.dumpPath << "'\n";
        return 1;
    }

    Modules::ResetToDefaults();
    // Game code reaches the store through Services for the whole session
    // (the profile load of the start-up reads it from there).
    PreferencesScope prefs(options);

    // The device's local clock: where --clock puts it, then running with the
    // virtual clock, moved by the script's `clock` commands.
    const LocalDateTime clockStart = options.clock.value_or(LocalDateTime{});
    double clockMoved = 0, frameStart = 0;
    const auto setDeviceClock = [&](double virtualSeconds) {
        SetHeadlessClock(clockStart.AddSeconds(static_cast<long long>(std::floor(virtualSeconds + clockMoved))));
    };
    setDeviceClock(0);
    if (script)
        script->SetClockHandler([&](double seconds) {
            clockMoved += seconds;
            setDeviceClock(frameStart);  // a dump right after sees it
        });

    const double frameTime = 1.0 / options.fps;
    EngineConfig config;
    config.seed = options.seed;
    // A virtual frame is never a stall: low frame rates run at their true step.
    config.maxDeltaTime = std::max(config.maxDeltaTime, 2 * static_cast<float>(frameTime));
    Engine engine(config);
    engine.input().SetScreenSize(options.width, options.height);
    // Sources keep their own playback clock; headless, nothing is heard.
    AudioSystem::Install(engine);
    // The interface takes the script's touches as it takes a player's.
    UISystem ui(engine);
    if (options.fullStart) {
        // As the window starts: the splash, the loading scene (profile,
        // resources, the pool behind the progress bar), then the menu.
        StartGame(engine);
    } else {
        // The profile as the loading scene loads it, then the game's main
        // scene: the menu stands before the first frame.
        LoadDataGame::StartUp();
        RegisterStartupScenes(engine);
        engine.LoadScene(kMainGameScene, true);
    }

    DumpSectionsScope sections;
    GestureSynth gestures;
    // The bot plays through the same gestures a script makes.
    std::optional<Autoplay> bot;
    if (options.autoplay) {
        bot.emplace();
        bot->SetTireAfter(options.autoplayTires);
    }
    bool writeFailed = false;
    const auto dumpNow = [&] { writeFailed |= !dumps.Write(); };

    const std::optional<long long> limit = options.FrameLimit();
    for (long long frame = 0;; ++frame) {
        // Time from the frame count, not a running sum, so long runs keep
        // exact waits.
        const double now = static_cast<double>(frame) * frameTime;
        bool inputPending = false;
        frameStart = now;
        setDeviceClock(now);
        if (script) inputPending = script->Step(now, gestures, engine.input(), dumpNow);
        // Without a limit the bot plays one run.
        const bool done = limit ? frame >= *limit
                                : (!script || script->Finished(now)) && gestures.Idle() && !inputPending &&
                                      (!bot || bot->completedRuns() > 0);
        if (done) break;
        if (bot) bot->Step(engine, gestures, frameTime);
        gestures.Step(engine.input(), frameTime);
        if (hooks.beforeFrame) hooks.beforeFrame(engine, frame);
        // An ad being loaded holds the virtual clock until the server has
        // answered (at most 30 s of real time): a headless run meets the same
        // ads at the same moments however busy the machine is.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             Services::Ads().LoadsInFlight() > 0 && std::chrono::steady_clock::now() < until;) {
            Services::Http().Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The game server's answers, delivered on this thread before the frame.
        Services::Http().Poll();
        engine.Frame(frameTime);
        if (hooks.afterFrame) hooks.afterFrame(engine, frame);
        if (engine.quitRequested()) break;
    }
    dumpNow();
    if (bot) {
        bot->Finish();
        // Beside dumps on standard output, the summary goes to standard error.
        bot->PrintSummary(options.dumpPath == "-" ? std::cerr : std::cout);
    }

    if (writeFailed) {
        std::cerr << "tarvelo-dash: writing the state dump to '" << options.dumpPath << "' failed\n";
        return 1;
    }
    return 0;
}

}  // namespace td
