#include "app/DesktopMain.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/DemoGame.h"
#include "app/DemoScene.h"
#include "app/Headless.h"
#include "app/PlayerData.h"
#include "app/Preferences.h"
#include "app/Script.h"
#include "app/SessionRecorder.h"
#include "app/StartScene.h"
#include "core/Modules.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "engine/render/gl/FrameGrabber.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/FreeTypeTextEngine.h"
#include "platform/Services.h"
#include "services/ServerRequests.h"

namespace td {

namespace {

// Window units to framebuffer pixels, y up from the bottom as Input wants.
struct PointerMap {
    // Example: an 800 by 600 window with a 1600 by 1200 framebuffer has both scales at 2, so a
    // click at (100, 50) from the top left becomes (200, 1200 - 100) = (200, 1100).
    float scaleX = 1, scaleY = 1;
    int drawableH = 1;
    Vec2 operator()(float x, float y) const { return {x * scaleX, static_cast<float>(drawableH) - y * scaleY}; }
};

void HandleKey(const SDL_KeyboardEvent& key, GestureSynth& gestures, Input& input) {
    // Key repeat is dropped, so holding an arrow makes one swipe, not a stream of them.
    if (key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_LEFT:
        case SDLK_a:
            gestures.Swipe(SwipeDirection::Left);
            break;
        case SDLK_RIGHT:
        case SDLK_d:
            gestures.Swipe(SwipeDirection::Right);
            break;
        case SDLK_UP:
        case SDLK_w:
            gestures.Swipe(SwipeDirection::Up);
            break;
        case SDLK_DOWN:
        case SDLK_s:
            gestures.Swipe(SwipeDirection::Down);
            break;
        case SDLK_SPACE:
            gestures.DoubleTap();
            break;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            input.QueueKey(Key::Back);
            break;
        default:
            break;
    }
}

// What the session installed into process-wide slots, handed back however
// the run ends.
struct SessionScope {
    ~SessionScope() {
        SetTextEngine(nullptr);
        // A run can end while the window is unfocused; without this the listener's pause would
        // carry over into the next session of the process.
        AudioListener::SetPause(false);
        ReleaseSessionServices();
    }
};

}  // namespace

int RunDesktop(const Options& options) { return RunDesktop(options, {}); }

int RunDesktop(const Options& options, const DesktopHooks& hooksIn) {
    DesktopHooks hooks = hooksIn;
    // The same first scene and pause as the browser's front door.
    if (!hooks.buildScene) hooks.buildScene = [](Engine& e) { BuildStartScene(e); };
    if (!hooks.onPause) hooks.onPause = StartScenePause{};

    std::optional<ScriptRunner> script;
    if (!options.scriptPath.empty()) {
        ParsedScript parsed = LoadScript(options.scriptPath);
        if (!parsed.ok) {
            std::cerr << "tarvelo-dash: " << parsed.error << '\n';
            return 2;
        }
        script.emplace(std::move(parsed.commands));
    }

    const bool screenshot = !options.screenshotPath.empty();
    // A screenshot is a repeatable picture: one fixed frame a pass, no vsync wait.
    std::optional<long long> limit = options.FrameLimit();
    if (screenshot && !limit) limit = 2;
    if (screenshot && *limit < 1) limit = 1;

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        TD_LOG_WARN("window", "no display (%s); running headless", SDL_GetError());
        if (screenshot) {
            std::cerr << "tarvelo-dash: --screenshot needs a display or SDL_VIDEODRIVER=offscreen\n";
            return 1;
        }
        return RunHeadless(options);
    }
    // Pictures and scripted runs never start a browser; they log the address.
    if (!screenshot && !script) Services::ProvideWebBrowser(std::make_unique<DesktopBrowser>());

    GLContext context;
    GLContextConfig cfg;
    cfg.width = options.windowWidth;
    cfg.height = options.windowHeight;
    cfg.vsync = !screenshot;
    if (!context.Open(cfg)) {
        SDL_Quit();
        if (screenshot) {
            std::cerr << "tarvelo-dash: no OpenGL ES 3.0 window for the screenshot\n";
            return 1;
        }
        TD_LOG_WARN("window", "no OpenGL ES 3.0 window; running headless");
        return RunHeadless(options);
    }
    Renderer renderer;
    if (!renderer.Init()) {
        context.Close();
        SDL_Quit();
        std::cerr << "tarvelo-dash: the renderer could not start\n";
        return 1;
    }

    SessionScope session;
    Modules::ResetToDefaults();
    // The player's profile and this machine's id (app/PlayerData.h).
    ProvideDesktopServices(options);
    // The screen recorder keeps the last seconds of a run for the share-video
    // buttons; its files go beside the profile, in "recordings".
    {
        const std::string prefs = DesktopPrefsPath(options);
        auto recorder = std::make_unique<ScreenRecorder>(!prefs.empty());
        if (!prefs.empty()) recorder->folder = (std::filesystem::path(prefs).parent_path() / "recordings").string();
        Services::ProvideRecorder(std::move(recorder));
    }
    // Text before the engine: labels lay out with it until the world is gone.
    FreeTypeTextEngine text;
    if (text.ok())
        SetTextEngine(&text);
    else
        TD_LOG_WARN("text", "FreeType did not start; labels stay blank");
    // The game steps on a fixed clock of 1 / fps seconds a frame, as
    // many frames as real time has passed (the window shows the latest):
    // the same frames a headless replay of the session runs, so a run
    // played here replays exactly on the game server.
    const double step = 1.0 / options.fps;
    EngineConfig config;
    config.seed = options.seed;
    config.maxDeltaTime = std::max(config.maxDeltaTime, 2 * static_cast<float>(step));
    Engine engine(config);
    int startW = options.windowWidth, startH = options.windowHeight;
    context.DrawableSize(startW, startH);
    if (startW <= 0 || startH <= 0) startW = options.windowWidth, startH = options.windowHeight;
    engine.input().SetScreenSize(startW, startH);
    // The device's clock runs with the game's frames from the machine's
    // time at the start; when the two drift apart by two seconds (the
    // machine slept, the game fell behind) it moves to the machine's, and
    // the recording keeps the move.
    const LocalDateTime clockStart = options.clock.value_or(SystemDevice("").Now());
    double clockMoved = 0;
    SetHeadlessClock(clockStart);
    // A screenshot is a picture: it plays silently. Otherwise the sound card,
    // or the null backend (and a log line) when there is none.
    AudioSystem& audio = AudioSystem::Install(engine);
    if (!screenshot) audio.SetBackend(CreateDeviceAudioBackend());
    TD_LOG_INFO("audio", "sound through the %s backend", audio.backend().name());
    UISystem ui(engine);
    UIDrawList uiDraw;
    // Every session with a server keeps its recording, to prove its runs
    // (pictures prove nothing). Before the scene: the profile is taken as
    // the loading scene will read it.
    std::optional<SessionRecorder> recorder;
    if (!screenshot && !ServerBase().empty()) {
        SessionRecorder::Start start;
        start.fps = options.fps;
        start.seed = options.seed;
        start.width = startW;
        start.height = startH;
        start.fullStart = true;
        start.clock = clockStart;
        start.server = ServerBase();
        recorder.emplace(start);
    }
    hooks.buildScene(engine);

    GestureSynth gestures;
    // The bot plays with the same synthetic finger the keyboard uses.
    std::optional<Autoplay> bot;
    if (options.autoplay) {
        bot.emplace();
        bot->SetTireAfter(options.autoplayTires);
    }
    RenderTarget shotTarget;
    FrameGrabber grabber;
    double frameClock = 0, grabTime = 0;
    bool vsyncOn = cfg.vsync;
    int appliedVsync = engine.clock().vSyncCount;
    bool paused = false, running = true;
    bool mouseDown = false;
    int exitCode = 0;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    double scriptTime = 0, behind = 0;
    bool screenChanged = false;

    for (long long frame = 0; running;) {
        int winW = 1, winH = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(context.window(), &winW, &winH);
        context.DrawableSize(dw, dh);
        if (dw <= 0 || dh <= 0) dw = winW, dh = winH;
        const PointerMap map{static_cast<float>(dw) / std::max(winW, 1), static_cast<float>(dh) / std::max(winH, 1),
                             dh};
        Input& input = engine.input();
        input.SetScreenSize(dw, dh);
        if (recorder && !screenChanged && (dw != startW || dh != startH)) {
            // The recording keeps one screen: runs from here on are not proved.
            screenChanged = true;
            recorder->ScreenChanged();
        }

        // The window's events, before every frame: a frame reads what came before it.
        const auto drainEvents = [&] {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                switch (ev.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_WINDOWEVENT:
                        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused && !screenshot) {
                            paused = true;
                            AudioListener::SetPause(true);
                            hooks.onPause(engine, true);
                            if (recorder) recorder->AddFocus(true);
                        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused) {
                            paused = false;
                            AudioListener::SetPause(false);
                            hooks.onPause(engine, false);
                            if (recorder) recorder->AddFocus(false);
                        }
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                            mouseDown = true;
                            input.QueuePointer(0, TouchPhase::Began, map(ev.button.x, ev.button.y));
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        if (ev.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
                            input.QueuePointer(0, TouchPhase::Moved, map(ev.motion.x, ev.motion.y));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                            mouseDown = false;
                            input.QueuePointer(0, TouchPhase::Ended, map(ev.button.x, ev.button.y));
                        }
                        break;
                    case SDL_FINGERDOWN:
                    case SDL_FINGERMOTION:
                    case SDL_FINGERUP: {
                        // Finger 0 is the mouse; touch screens count from 1.
                        const int finger = 1 + static_cast<int>(ev.tfinger.fingerId % 10);
                        const Vec2 pos{ev.tfinger.x * dw, (1.0f - ev.tfinger.y) * dh};
                        const TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                                                 : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                           : TouchPhase::Moved;
                        input.QueuePointer(finger, phase, pos);
                        break;
                    }
                    case SDL_KEYDOWN:
                        HandleKey(ev.key, gestures, input);
                        break;
                    default:
                        break;
                }
            }
        };
        drainEvents();
        if (!running) break;

        // Real time since the last pass: as many fixed frames as it holds
        // (a screenshot: one a pass). A long stall is not caught up.
        const uint64_t now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        behind = std::min(behind + elapsed, 4 * step);
        int frames = 1;
        if (!screenshot && frame > 0) {
            frames = static_cast<int>(behind / step);
            behind -= frames * step;
        } else {
            behind = 0;
        }
        for (int i = 0; i < frames && running && !(limit && frame >= *limit); ++i, ++frame) {
            if (i > 0) drainEvents();
            if (!running) break;
            if (recorder) recorder->BeginFrame(frame);
            const double gameSeconds = static_cast<double>(frame) * step;
            if (!screenshot && !options.clock) {
                const long long real = SystemDevice("").Now().TotalSeconds();
                const long long kept =
                    clockStart.AddSeconds(static_cast<long long>(std::floor(gameSeconds + clockMoved))).TotalSeconds();
                if (real - kept >= 2 || kept - real >= 2) {
                    clockMoved += static_cast<double>(real - kept);
                    if (recorder) recorder->AddClockMove(static_cast<double>(real - kept));
                }
            }
            SetHeadlessClock(clockStart.AddSeconds(static_cast<long long>(std::floor(gameSeconds + clockMoved))));
            if (script) script->Step(scriptTime, gestures, input, [] {});
            scriptTime += step;
            frameClock += step;
            if (bot && !paused) bot->Step(engine, gestures, step);
            gestures.Step(input, step);
            // The game server's answers, delivered on this thread before the frame.
            Services::Http().Poll();
            if (recorder) recorder->CaptureInput(input);
            engine.Frame(step);
            if (recorder) recorder->EndFrame();
            if (engine.quitRequested()) running = false;
            if (hooks.afterFrame) hooks.afterFrame(engine, frame);
        }

        // Vertical sync and the frame-rate request, as the game set them.
        if (!screenshot && engine.clock().vSyncCount != appliedVsync) {
            appliedVsync = engine.clock().vSyncCount;
            vsyncOn = context.SetVsync(appliedVsync > 0) && appliedVsync > 0;
        }

        const bool lastFrame = limit && frame >= *limit;
        if (screenshot && lastFrame && (shotTarget.width() != dw || shotTarget.height() != dh))
            shotTarget.Create(dw, dh);
        if (screenshot && lastFrame) shotTarget.Bind();
        renderer.BeginFrame(dw, dh);
        renderer.RenderWorld(engine.world());
        ui.BuildDrawList(uiDraw);
        renderer.RenderUI(uiDraw);
        // The recording: last capture's pixels are in by now; this frame is
        // read back when the recorder wants one (both off the frame's path:
        // a GPU blit and an asynchronous copy).
        if (ScreenRecorder& recorder = Services::Recorder(); recorder.available()) {
            RecordedFrame f;
            if (grabber.Collect(f.rgba, f.width, f.height)) {
                f.time = grabTime;
                recorder.AddFrame(std::move(f));
            }
            if (recorder.WantsFrame(frameClock)) {
                int rw = 0, rh = 0;
                recorder.FrameSize(dw, dh, rw, rh);
                if (grabber.Capture(dw, dh, rw, rh)) grabTime = frameClock;
            }
        }
        if (screenshot && lastFrame) {
            const std::vector<uint8_t> pixels = ReadFramebuffer(dw, dh);
            RenderTarget::BindDefault();
            if (!WritePng(options.screenshotPath, dw, dh, pixels)) {
                std::cerr << "tarvelo-dash: cannot write the screenshot to '" << options.screenshotPath << "'\n";
                exitCode = 1;
            }
        }
        context.Swap();
        if (lastFrame) running = false;

        if (!screenshot) {
            // Without vsync, hold the requested rate; a paused game idles gently.
            const int target = paused ? 10 : engine.clock().targetFrameRate;
            if (target > 0 && (!vsyncOn || paused)) {
                const double period = 1.0 / target;
                const double spent =
                    static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(freq);
                if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
            }
        }
    }

    if (bot) {
        bot->Finish();
        bot->PrintSummary(std::cout);
    }
    // A score the server took just before the window closed still gets proved.
    if (recorder) recorder->WaitForProofs(10);
    shotTarget.Destroy();
    grabber.Destroy();
    Services::Recorder().Finish();
    renderer.Shutdown();
    context.Close();
    SDL_Quit();
    return exitCode;
}

}  // namespace td
