// The browser front door: the game on a WebGL 2 canvas, a frame on each
// requestAnimationFrame, touch and mouse input, sound through emscripten's
// OpenAL once the player first touches the page, and the preferences in a
// file on IndexedDB (platform/web), loaded before the game starts and
// synced after every commit. The device id lives beside them; HTTP is
// the page's fetch, and the game server is the page's own origin (the
// server that serves these files, tarvelo-server --static).
//
// The game starts as on the desktop: splash, loading scene, menu.
//
// Input as the engine sees it, as on the desktop: pixels of the canvas's
// backing store, y up from the bottom; the mouse is finger 0, touches count
// from 1; arrows or A/D/W/S swipe, space double-taps, Escape and Backspace
// are Key::Back.
//
// For tests the page gets window.tdState() (shell.html): the state dump as
// an object, with a "web" section describing this front door; and
// Module._td_web_http_send, a request through the game's HTTP client.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/DumpSections.h"
#include "app/PlayerData.h"
#include "app/ServerSetup.h"
#include "app/SessionRecorder.h"
#include "app/StartScene.h"
#include "content/StartupScenes.h"
#include "core/Modules.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Engine.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/FreeTypeTextEngine.h"
#include "platform/DeviceInfo.h"
#include "platform/FilePreferenceStore.h"
#include "platform/Services.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/IdbPreferences.h"
#include "platform/web/PageBrowser.h"
#include "services/HouseAdService.h"
#include "services/ServerRequests.h"

// The page's side: the canvas's place on the page. EM_JS keeps the
// JavaScript next to the C++ that calls it.
// clang-format off
EM_JS(void, td_web_canvas_origin, (double* xy), {
    var r = Module["canvas"].getBoundingClientRect();
    HEAPF64[xy >> 3] = r.left;
    HEAPF64[(xy >> 3) + 1] = r.top;
});
// clang-format on

// A fallback face a player's name needs, fetched from beside the page the
// first time (the browser's cache keeps it for later visits) into /fonts,
// where the text engine looks. Module.tdFontFetches lists each fetch.
// clang-format off
EM_JS(void, td_web_fetch_font, (const char* name), {
    var file = UTF8ToString(name);
    var fetches = Module["tdFontFetches"] || (Module["tdFontFetches"] = []);
    var entry = {file : file, status : 0, bytes : 0, done : false, error : ""};
    fetches.push(entry);
    fetch("fonts-extra/" + encodeURIComponent(file), {cache : "force-cache", credentials : "same-origin"})
        .then(function(reply) {
            entry.status = reply.status;
            if (!reply.ok) throw new Error("status " + reply.status);
            return reply.arrayBuffer();
        })
        .then(function(buffer) {
            entry.bytes = buffer.byteLength;
            Module["FS"].writeFile("/fonts/" + file, new Uint8Array(buffer));
            entry.done = true;
            _td_web_font_arrived();
        })
        .catch(function(e) {
            entry.done = true;
            entry.error = String((e && e.message) || e);
        });
});

EM_JS(void, td_web_start_failed, (), {
    if (Module["onStartFailed"]) Module["onStartFailed"]();
});

EM_JS(void, td_web_first_frame, (), {
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});
// clang-format on

namespace td {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kPrefsDir = "/prefs";
constexpr const char* kPrefsFile = "/prefs/preferences.bin";
// Beside the preferences, as on the desktop: the values in the store are
// keyed to it.
constexpr const char* kDeviceIdFile = "/prefs/device-id";
// Phones report up to 3 or 4 device pixels per CSS pixel; past 2 the fill
// cost grows faster than anyone can see.
constexpr double kMaxPixelRatio = 2.0;

struct Session {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    Renderer renderer;
    std::unique_ptr<FreeTypeTextEngine> text;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UISystem> ui;
    UIDrawList uiDraw;
    GestureSynth gestures;
    StartScenePause pause;
    FilePreferenceStore* prefs = nullptr;  // owned by Services

    int width = 1, height = 1;  // the canvas's backing store in pixels
    double cssWidth = 1, cssHeight = 1, pixelRatio = 1;
    bool mouseDown = false;
    bool soundStarted = false;
    bool hidden = false;
    long long frames = 0;
    double startMs = 0, lastMs = 0, firstFrameMs = -1;
    int starts = 0;
    // The game steps on fixed frames of 1/60 s, as many as real time
    // holds, so the session replays exactly on the game server; its
    // recording proves the runs.
    std::unique_ptr<SessionRecorder> recorder;
    long long gameFrames = 0;
    double behind = 0;
    LocalDateTime clockStart;
    double clockMoved = 0;
    int startWidth = 1, startHeight = 1;
    bool screenChanged = false;
};

constexpr double kStep = 1.0 / 60.0;

Session* g_session = nullptr;
FetchHttpClient* g_http = nullptr;  // owned by Services

// The answers to requests made from the page's console (td_web_http_send),
// newest last.
struct ProbeReply {
    int id = 0;
    HttpResponse response;
};
std::vector<ProbeReply> g_probeReplies;
int g_probeCount = 0;
int g_probesInFlight = 0;  // probes sent and not yet answered

// CSS pixels of the canvas to the engine's pixels, y up.
Vec2 ToEngine(const Session& s, double x, double y) {
    const double sx = s.width / std::max(s.cssWidth, 1.0), sy = s.height / std::max(s.cssHeight, 1.0);
    return {static_cast<float>(x * sx), static_cast<float>(s.height - y * sy)};
}

// The canvas's backing store follows its CSS size times the pixel ratio.
void FitCanvas(Session& s) {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    if (w < 1 || h < 1) return;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    s.cssWidth = w;
    s.cssHeight = h;
    s.pixelRatio = ratio;
    if (pw != s.width || ph != s.height) {
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
        s.width = pw;
        s.height = ph;
    }
    s.engine->input().SetScreenSize(s.width, s.height);
}

// Browsers let a page make sound only from inside a touch, click or key
// press; the first one opens the device.
void StartSound(Session& s) {
    if (s.soundStarted) return;
    s.soundStarted = true;
    AudioSystem& audio = AudioSystem::Install(*s.engine);  // the one made at start
    audio.SetBackend(CreateDeviceAudioBackend());
    TD_LOG_INFO("audio", "sound through the %s backend", audio.backend().name());
}

void SetHidden(Session& s, bool hidden) {
    if (hidden == s.hidden) return;
    s.hidden = hidden;
    AudioListener::SetPause(hidden);
    s.pause(*s.engine, hidden);
    if (s.recorder) s.recorder->AddFocus(hidden);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    Session& s = *static_cast<Session*>(user);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    Input& input = s.engine->input();
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        StartSound(s);
        s.mouseDown = true;
        input.QueuePointer(0, TouchPhase::Began, ToEngine(s, e->targetX, e->targetY));
        return EM_TRUE;
    }
    if (!s.mouseDown) return EM_FALSE;
    // Move and up are heard on the window, so a drag may leave the canvas.
    double origin[2] = {0, 0};
    td_web_canvas_origin(origin);
    const Vec2 p = ToEngine(s, e->clientX - origin[0], e->clientY - origin[1]);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input.QueuePointer(0, TouchPhase::Moved, p);
    } else {
        s.mouseDown = false;
        input.QueuePointer(0, TouchPhase::Ended, p);
    }
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    Session& s = *static_cast<Session*>(user);
    // touchend is the event that lets a page start sound on a phone.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) StartSound(s);
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART    ? TouchPhase::Began
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE   ? TouchPhase::Moved
                             : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? TouchPhase::Canceled
                                                                    : TouchPhase::Ended;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        // Finger 0 is the mouse; touches count from 1, as on the desktop.
        const int finger = 1 + static_cast<int>(static_cast<unsigned>(t.identifier) % 10);
        s.engine->input().QueuePointer(finger, phase, ToEngine(s, t.targetX, t.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made from touches
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    Session& s = *static_cast<Session*>(user);
    StartSound(s);
    if (e->repeat) return EM_FALSE;
    const std::string key = e->key, code = e->code;
    if (key == "ArrowLeft" || code == "KeyA") {
        s.gestures.Swipe(SwipeDirection::Left);
    } else if (key == "ArrowRight" || code == "KeyD") {
        s.gestures.Swipe(SwipeDirection::Right);
    } else if (key == "ArrowUp" || code == "KeyW") {
        s.gestures.Swipe(SwipeDirection::Up);
    } else if (key == "ArrowDown" || code == "KeyS") {
        s.gestures.Swipe(SwipeDirection::Down);
    } else if (code == "Space") {
        s.gestures.DoubleTap();
    } else if (key == "Escape" || key == "Backspace") {
        s.engine->input().QueueKey(Key::Back);
    } else {
        return EM_FALSE;  // the browser's own keys keep working
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    SetHidden(*static_cast<Session*>(user), e->hidden != 0);
    return EM_FALSE;
}

void Frame(void* user) {
    Session& s = *static_cast<Session*>(user);
    const double now = emscripten_get_now();
    // The first frame gets one step; a long stall (a hidden tab) is not caught up.
    const double elapsed = s.frames == 0 ? kStep : (now - s.lastMs) / 1000.0;
    s.lastMs = now;
    FitCanvas(s);
    if (s.recorder && !s.screenChanged && (s.width != s.startWidth || s.height != s.startHeight)) {
        s.screenChanged = true;
        s.recorder->ScreenChanged();
    }
    s.behind = std::min(s.behind + elapsed, 4 * kStep);
    int steps = s.frames == 0 ? 1 : static_cast<int>(s.behind / kStep);
    s.behind = s.frames == 0 ? 0 : s.behind - steps * kStep;
    for (int i = 0; i < steps; ++i, ++s.gameFrames) {
        if (s.recorder) s.recorder->BeginFrame(s.gameFrames);
        // The device's clock runs with the frames, moved to the machine's
        // when the two drift two seconds apart.
        const double gameSeconds = static_cast<double>(s.gameFrames) * kStep;
        const long long real = SystemDevice("").Now().TotalSeconds();
        const long long kept =
            s.clockStart.AddSeconds(static_cast<long long>(std::floor(gameSeconds + s.clockMoved))).TotalSeconds();
        if (real - kept >= 2 || kept - real >= 2) {
            s.clockMoved += static_cast<double>(real - kept);
            if (s.recorder) s.recorder->AddClockMove(static_cast<double>(real - kept));
        }
        SetHeadlessClock(s.clockStart.AddSeconds(static_cast<long long>(std::floor(gameSeconds + s.clockMoved))));
        Services::Http().Poll();
        s.gestures.Step(s.engine->input(), kStep);
        if (s.recorder) s.recorder->CaptureInput(s.engine->input());
        s.engine->Frame(kStep);
        if (s.recorder) s.recorder->EndFrame();
        if (s.engine->quitRequested()) {
            emscripten_cancel_main_loop();
            return;
        }
    }
    s.renderer.BeginFrame(s.width, s.height);
    s.renderer.RenderWorld(s.engine->world());
    s.ui->BuildDrawList(s.uiDraw);
    s.renderer.RenderUI(s.uiDraw);
    if (++s.frames == 1) {
        s.firstFrameMs = emscripten_get_now();
        td_web_first_frame();
    }
}

nlohmann::json WebSection() {
    nlohmann::json web = nlohmann::json::object();
    if (Session* s = g_session) {
        web["canvas"] = {{"width", s->width},
                         {"height", s->height},
                         {"cssWidth", s->cssWidth},
                         {"cssHeight", s->cssHeight},
                         {"pixelRatio", s->pixelRatio}};
        web["frames"] = s->frames;
        web["firstFrameMs"] = s->firstFrameMs;
        web["sound"] = s->soundStarted;
        if (AudioSystem* audio = AudioSystem::Find(*s->engine)) web["audioBackend"] = audio->backend().name();
        web["hidden"] = s->hidden;
        web["starts"] = s->starts;
    }
    const WebPreferencesSync& sync = WebPreferencesState();
    web["prefs"] = {{"persistent", sync.persistent},
                    {"syncs", sync.done},
                    {"syncFailures", sync.failed},
                    {"syncPending", sync.inFlight || sync.again}};
    if (const FetchHttpClient* http = g_http) {
        const FetchHttpClient::Counts& c = http->counts();
        web["http"] = {{"sent", c.sent},
                       {"answered", c.answered},
                       {"failed", c.failed},
                       {"pending", http->Pending()},
                       {"lastStatus", c.lastStatus},
                       {"lastError", c.lastError}};
    }
    nlohmann::json probes = nlohmann::json::array();
    for (const ProbeReply& p : g_probeReplies)
        probes.push_back(
            {{"id", p.id}, {"status", p.response.status}, {"body", p.response.body}, {"error", p.response.error}});
    web["httpProbes"] = std::move(probes);
    web["httpProbesPending"] = g_probesInFlight;
    nlohmann::json out = nlohmann::json::object();
    out["web"] = std::move(web);
    return out;
}

bool OpenCanvas(Session& s) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_TRUE;
    attrs.premultipliedAlpha = EM_FALSE;
    s.gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (s.gl <= 0) {
        TD_LOG_ERROR("window", "no WebGL 2 context (%d)", static_cast<int>(s.gl));
        return false;
    }
    emscripten_webgl_make_context_current(s.gl);
    return true;
}

void StartSession() {
    auto* s = new Session();  // lives as long as the page
    s->startMs = emscripten_get_now();
    if (!OpenCanvas(*s) || !s->renderer.Init()) {
        TD_LOG_ERROR("window", "the renderer could not start; nothing is drawn");
        td_web_start_failed();
        return;
    }

    Modules::ResetToDefaults();
    auto store = std::make_unique<FilePreferenceStore>(kPrefsFile);
    store->onCommitted = [] { SyncWebPreferences(); };
    s->prefs = store.get();
    Services::ProvidePreferences(std::move(store));
    Services::ProvideDevice(MakeSessionDevice(kDeviceIdFile, SystemDevice(kDeviceIdFile).SystemLanguage()));
    s->clockStart = SystemDevice("").Now();
    SetHeadlessClock(s->clockStart);
    auto http = std::make_unique<FetchHttpClient>();
    g_http = http.get();
    Services::ProvideHttp(std::move(http));
    Services::ProvideWebBrowser(std::make_unique<PageBrowser>());
    SetServerLinks(PageOrigin());
    Services::ProvideAds(std::make_unique<HouseAdService>());
    // Reminders through the page's Notifications API; the events wait in
    // the page's own storage beside the profile.
    ProvidePlatformServices(PageOrigin(), EventFileBeside(kPrefsFile), true);
    // How many times this browser started the game: a commit at every start,
    // which also shows the store surviving a reload.
    PreferenceStore& prefs = Services::Preferences();
    s->starts = prefs.GetInt("webStarts", 0) + 1;
    prefs.SetInt("webStarts", s->starts);
    prefs.Save();

    // The data package puts the fonts here, cut down to what the game writes.
    FontLibrary::SetSearchPaths({"/fonts"});
    // Faces only players' names need are not in the package: fetched on need.
    FontLibrary::SetFaceFetcher([](const std::string& file) { td_web_fetch_font(file.c_str()); });
    s->text = std::make_unique<FreeTypeTextEngine>();
    if (s->text->ok())
        SetTextEngine(s->text.get());
    else
        TD_LOG_WARN("text", "FreeType did not start; labels stay blank");

    EngineConfig config;
    // As a replay runs it (headless, 60 frames a second).
    config.maxDeltaTime = std::max(config.maxDeltaTime, 2 * static_cast<float>(kStep));
    s->engine = std::make_unique<Engine>(config);
    AudioSystem::Install(*s->engine);  // silent until the first touch
    s->ui = std::make_unique<UISystem>(*s->engine);
    g_session = s;
    FitCanvas(*s);
    AddFrontDoorDumpSections();
    StateDump::AddSection("web", WebSection);
    if (!ServerBase().empty()) {
        SessionRecorder::Start start;
        start.fps = 60;
        start.seed = config.seed;
        start.width = s->startWidth = s->width;
        start.height = s->startHeight = s->height;
        start.fullStart = true;
        start.clock = s->clockStart;
        start.server = ServerBase();
        s->recorder = std::make_unique<SessionRecorder>(start);
    }
    StartGame(*s->engine);

    emscripten_set_mousedown_callback(kCanvas, s, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, s, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, s, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, s, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, s, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(s, EM_FALSE, OnVisibility);

    s->lastMs = emscripten_get_now();
    emscripten_set_main_loop_arg(Frame, s, 0, EM_FALSE);  // 0: on requestAnimationFrame
}

}  // namespace

}  // namespace td

extern "C" {

// Sends a request through the game's HTTP client, as the game would; the
// answer shows in the "web" section's httpProbes under the returned id.
// `form` is "name=value" lines. For tests and the console.
EMSCRIPTEN_KEEPALIVE int td_web_http_send(const char* method, const char* url, const char* form,
                                          double timeoutSeconds) {
    td::HttpRequest request;
    request.method = method;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    const std::string fields = form;
    for (size_t at = 0; at < fields.size();) {
        size_t end = fields.find('\n', at);
        if (end == std::string::npos) end = fields.size();
        const std::string line = fields.substr(at, end - at);
        const size_t eq = line.find('=');
        if (!line.empty())
            request.form.emplace_back(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
        at = end + 1;
    }
    const int id = ++td::g_probeCount;
    ++td::g_probesInFlight;
    td::Services::Http().Send(std::move(request), [id](td::HttpResponse response) {
        --td::g_probesInFlight;
        constexpr size_t kKept = 8;  // replies kept for the dump
        if (td::g_probeReplies.size() >= kKept) td::g_probeReplies.erase(td::g_probeReplies.begin());
        td::g_probeReplies.push_back({id, std::move(response)});
    });
    return id;
}

// A fetched face is in /fonts: labels lay out again with it.
EMSCRIPTEN_KEEPALIVE void td_web_font_arrived() { td::FontLibrary::FaceArrived(); }

// Characters of a text that no face could show yet, laid out as the
// board's names are (the English title font). For tests and the console.
EMSCRIPTEN_KEEPALIVE int td_web_missing_glyphs(const char* text) {
    td::TextLayoutRequest request;
    request.text = text;
    request.font = td::FontLibrary::ForLanguage("en", td::FontRole::A);
    td::TextLayout out;
    td::GetTextEngine().Layout(request, out);
    return out.missingGlyphs;
}

// The state dump as JSON text, for window.tdState(). The text stays valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* td_web_state() {
    static std::string text;
    text = td::StateDump::Collect().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

}  // extern "C"

int main() {
    // The preferences load first; the game starts in the callback.
    td::MountWebPreferences(td::kPrefsDir, [](bool) { td::StartSession(); });
    return 0;
}
