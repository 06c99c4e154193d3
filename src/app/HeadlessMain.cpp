// One headless session: the frame loop on a virtual clock.
//
// Each frame: the script runs what is due, the gesture synth queues this
// frame's pointer events, then the engine runs a frame of exactly 1 / fps
// seconds. The same options, seed and script give the same run every time,
// which is what lets --record keep a session as its touches and --replay
// play it again.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "app/DumpSections.h"
#include "app/Headless.h"
#include "app/PlayerData.h"
#include "app/Preferences.h"
#include "app/Recording.h"
#include "app/Script.h"
#include "app/SessionRecorder.h"
#include "app/StartScene.h"
#include "content/GameScene.h"
#include "content/StartupScenes.h"
#include "core/Modules.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BitCast.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"
#include "platform/Services.h"
#include "services/ServerRequests.h"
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

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

namespace {

// One session; with `replay`, everything comes from the recording: the
// options that shaped the session, the profile it started from, and every
// touch (only the dump path and the hooks are the caller's).
int RunSession(const Options& given, const HeadlessHooks& hooks, std::optional<Recording> replay) {
    Options options = given;
    if (replay) {
        options.fps = replay->fps;
        options.seed = replay->seed;
        options.width = replay->width;
        options.height = replay->height;
        options.fullStart = replay->fullStart;
        options.clock = replay->clock;
        options.seconds.reset();
        if (!options.frames || *options.frames > replay->frames) options.frames = replay->frames;
        options.prefsPath.clear();
        options.scriptPath.clear();
        options.recordPath.clear();
        options.autoplay = false;
        // The server's replies come from the recording, never from a server.
        options.server = replay->server.empty() ? "off" : replay->server;
    }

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
    // A session with a server keeps its recording to prove its runs; one
    // with --record keeps it for the file.
    std::optional<SessionRecorder> recorder;
    ReplayHttpClient* replies = nullptr;
    if (replay) {
        RestoreProfile(*replay, Services::Preferences(), Services::Device().DeviceId());
        if (auto* device = dynamic_cast<FakeDevice*>(&Services::Device())) device->SetSystemLanguage(replay->language);
        auto client = std::make_unique<ReplayHttpClient>(*replay);
        replies = client.get();
        Services::ProvideHttp(std::move(client));
    } else if (!options.recordPath.empty() || !ServerBase().empty()) {
        SessionRecorder::Start start;
        start.fps = options.fps;
        start.seed = options.seed;
        start.width = options.width;
        start.height = options.height;
        start.fullStart = options.fullStart;
        start.clock = options.clock.value_or(LocalDateTime{});
        start.server = ServerBase();
        recorder.emplace(start);
    }
    // The window's focus, as a replayed desktop session lost and regained it.
    StartScenePause focus;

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
            if (recorder) recorder->AddClockMove(seconds);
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
    bool writeFailed = false, recordFailed = false;
    const auto dumpNow = [&] { writeFailed |= !dumps.Write(); };

    size_t replayNext = 0;
    long long framesRun = 0;
    const std::optional<long long> limit = options.FrameLimit();
    for (long long frame = 0;; ++frame) {
        // Time from the frame count, not a running sum, so long runs keep
        // exact waits.
        const double now = static_cast<double>(frame) * frameTime;
        bool inputPending = false;
        frameStart = now;
        setDeviceClock(now);
        if (recorder) recorder->BeginFrame(frame);
        if (replies) replies->SetFrame(frame);
        if (script) inputPending = script->Step(now, gestures, engine.input(), dumpNow);
        // Without a limit the bot plays one run.
        const bool done = limit ? frame >= *limit
                                : (!script || script->Finished(now)) && gestures.Idle() && !inputPending &&
                                      (!bot || bot->completedRuns() > 0);
        if (done) break;
        if (bot) bot->Step(engine, gestures, frameTime);
        gestures.Step(engine.input(), frameTime);
        if (replay && replayNext < replay->input.size() && replay->input[replayNext].frame == frame) {
            for (const RecordedEvent& e : replay->input[replayNext].events) {
                if (e.kind == RecordedEvent::Kind::Pointer)
                    engine.input().QueuePointer(e.finger, e.phase, e.position);
                else if (e.kind == RecordedEvent::Kind::Key)
                    engine.input().QueueKey(e.key);
                else if (e.kind == RecordedEvent::Kind::Clock) {
                    clockMoved += e.clockSeconds;
                    setDeviceClock(now);
                } else if (e.kind == RecordedEvent::Kind::Focus) {
                    focus(engine, e.focusLost);
                }
                // Replies are the replay client's to give, in its Poll.
            }
            ++replayNext;
        }
        if (hooks.beforeFrame) hooks.beforeFrame(engine, frame);
        // An ad being loaded holds the virtual clock until the server has
        // answered (at most 30 s of real time): a headless run meets the same
        // ads at the same moments however busy the machine is.
        // A replay's replies come at their frames: nothing to wait for.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             !replay && Services::Ads().LoadsInFlight() > 0 && std::chrono::steady_clock::now() < until;) {
            Services::Http().Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The game server's answers, delivered on this thread before the frame.
        Services::Http().Poll();
        // Everything the frame is about to read.
        if (recorder) recorder->CaptureInput(engine.input());
        engine.Frame(frameTime);
        ++framesRun;
        if (recorder) recorder->EndFrame();
        if (hooks.afterFrame) hooks.afterFrame(engine, frame);
        if (engine.quitRequested()) break;
    }
    dumpNow();
    if (recorder) {
        // A score taken just before the end still gets proved.
        recorder->WaitForProofs(60);
        // A run still going when the session stopped banked nothing: its
        // touches stay in the input, but there is no result to prove.
        const Recording recording = recorder->Finish();
        if (!options.recordPath.empty() && !WriteFile(options.recordPath, EncodeRecording(recording))) {
            std::cerr << "tarvelo-dash: cannot write the recording to '" << options.recordPath << "'\n";
            recordFailed = true;
        }
    }
    if (bot) {
        bot->Finish();
        // Beside dumps on standard output, the summary goes to standard error.
        bot->PrintSummary(options.dumpPath == "-" ? std::cerr : std::cout);
    }

    if (writeFailed) {
        std::cerr << "tarvelo-dash: writing the state dump to '" << options.dumpPath << "' failed\n";
        return 1;
    }
    return recordFailed ? 1 : 0;
}

}  // namespace

int RunHeadless(const Options& options) { return RunHeadless(options, {}); }

int RunHeadless(const Options& options, const HeadlessHooks& hooks) {
    if (options.replayPath.empty()) return RunSession(options, hooks, std::nullopt);
    DecodedRecording loaded = LoadRecording(options.replayPath);
    if (!loaded.ok) {
        std::cerr << "tarvelo-dash: " << loaded.error << '\n';
        return 2;
    }
    if (loaded.recording.contentVersion != ContentVersion()) {
        std::cerr << "tarvelo-dash: " << options.replayPath
                  << ": recorded on other game data (another version of the game); it cannot be replayed\n";
        return 2;
    }
    return RunSession(options, hooks, std::move(loaded.recording));
}

ReplayedRun ReplayRecordedRun(const Recording& recording, size_t run) {
    ReplayedRun out;
    if (recording.contentVersion != ContentVersion()) {
        out.error = "recorded on other game data (another version of the game)";
        return out;
    }
    if (run >= recording.runs.size()) {
        out.error = "the recording has no run " + std::to_string(run + 1);
        return out;
    }
    const long long end = recording.runs[run].endFrame;
    Options options;
    options.headless = true;
    options.frames = end;
    HeadlessHooks hooks;
    // The run is banked during its last frame: its score and coins then.
    hooks.afterFrame = [&](Engine&, long long frame) {
        if (frame + 1 != end) return;
        out.score = std::llround(Modules::scorePlayer);
        out.scoreBits = BitCast<uint32_t>(Modules::scorePlayer);
        out.coins = Modules::coinPlayer;
        out.ended = Modules::statusGame == StatusGame::over || Modules::statusGame == StatusGame::stop ||
                    Modules::showScorePlay;
        out.frames = frame + 1;
    };
    const int status = RunSession(options, hooks, recording);
    if (status != 0) {
        out.error = "the replay stopped with status " + std::to_string(status);
        return out;
    }
    if (out.frames != end) {
        out.error = "the replay stopped before the run's end";
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace td
