// The desktop front door under SDL's offscreen driver: its options, a
// screenshot of the real program written as a PNG, and the loop run in this
// process: the interface's text on the picture, keyboard and mouse reaching
// the engine, the pause button, and sound through OpenAL's silent device.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/DemoGame.h"
#include "app/DesktopMain.h"
#include "app/Options.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace td {
namespace {

// A file of this test process's own: runs of the suite side by side (two
// trees on one machine) never write over each other's pictures.
std::filesystem::path TempPath(const std::string& name) {
    // The process id comes before the name, so process 123 asking for "a.png" gets
    // "td_desktop_123_a.png". Within one process the names must still differ, as nothing else
    // keeps two tests apart.
    return std::filesystem::temp_directory_path() / ("td_desktop_" + std::to_string(getpid()) + "_" + name);
}

TEST(DesktopOptionsTest, WindowAndScreenshot) {
    // One option is given as two arguments and the other with an equals sign, so both spellings
    // are covered by a single parse.
    ParsedOptions p = ParseOptions(std::vector<std::string>{"--window", "720x1280", "--screenshot=out.png"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.windowWidth, 720);
    EXPECT_EQ(p.options.windowHeight, 1280);
    EXPECT_EQ(p.options.screenshotPath, "out.png");
    EXPECT_EQ(p.options.width, 480) << "the virtual screen is another option";

    p = ParseOptions(std::vector<std::string>{});
    EXPECT_EQ(p.options.windowWidth, 540);
    EXPECT_EQ(p.options.windowHeight, 960);
    EXPECT_TRUE(p.options.screenshotPath.empty());

    // The last two rows differ on purpose: an option with nothing after it lacks a value, while
    // one ending in "=" has a value that is empty, and each has its own message. Only a part of
    // the error is matched, so text around it may change.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--window", "540"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window needs WIDTHxHEIGHT"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot="}, "--screenshot needs a path"},
    };
    for (const auto& [args, message] : bad) {
        p = ParseOptions(args);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(message), std::string::npos) << p.error;
    }
    const std::string usage = OptionsUsage();
    EXPECT_NE(usage.find("--window"), std::string::npos);
    EXPECT_NE(usage.find("--screenshot"), std::string::npos);
}

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Pixels are four bytes each in rows from the top, without padding: (2, 2) in a picture 270
    // wide starts at byte (2 * 270 + 2) * 4 = 2168. The cast makes the product size_t, and nothing
    // checks the range, so callers must keep x and y inside the picture.
    const uint8_t* at(unsigned x, unsigned y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads through libpng's simplified interface, which wants a zeroed struct with its version set.
// False means the file could not be opened or decoded; after a failed decode `out` already has its
// new size, so its contents count only when this returns true.
bool ReadPng(const std::string& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set between the two calls so that libpng converts whatever the file holds to 8-bit RGBA. It
    // must also come before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, which Picture::at() relies on.
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

// Runs the program through the shell and waits for it. `args` is split by the shell as it stands,
// so paths in it must hold no spaces. The result is the exit status, or -1 when the command did
// not end by exiting.
int RunDash(const std::string& args) {
    const std::string cmd = std::string(TD_DASH_BINARY) + " " + args + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopScreenshotTest, WritesTheLastFrameAtTheWindowSize) {
    const auto path = TempPath("shot.png");
    // Removed beforehand so that a picture found after the run must have been written by it.
    std::filesystem::remove(path);
    ASSERT_EQ(RunDash("--window 270x480 --frames 3 --screenshot " + path.string()), 0);
    Picture pic;
    ASSERT_TRUE(ReadPng(path.string(), pic));
    std::filesystem::remove(path);
    EXPECT_EQ(pic.width, 270u);
    EXPECT_EQ(pic.height, 480u);
    // The program opens on its splash: an opaque backdrop with the light
    // title drawn over it.
    const uint8_t* corner = pic.at(2, 2);
    EXPECT_EQ(corner[3], 255);
    // The red channel alone stands for brightness here. The title passes if some pixel's red is
    // more than 100 above the corner's: with a corner of 30, at least 131.
    int brightest = 0;
    for (unsigned y = 0; y < pic.height; ++y)
        for (unsigned x = 0; x < pic.width; ++x) brightest = std::max<int>(brightest, pic.at(x, y)[0]);
    EXPECT_GT(brightest, corner[0] + 100) << "no title on the splash";
}

TEST(DesktopScreenshotTest, SameSeedSameFramesSamePicture) {
    const auto a = TempPath("a.png");
    const auto b = TempPath("b.png");
    // Each picture comes from a process of its own, so no state left in memory by the first run
    // can make the second agree or differ.
    ASSERT_EQ(RunDash("--window 135x240 --frames 30 --screenshot " + a.string()), 0);
    ASSERT_EQ(RunDash("--window 135x240 --frames 30 --screenshot " + b.string()), 0);
    Picture pa, pb;
    ASSERT_TRUE(ReadPng(a.string(), pa));
    ASSERT_TRUE(ReadPng(b.string(), pb));
    EXPECT_EQ(pa.rgba, pb.rgba);
    // And the picture moves on with the frames (after its two seconds the
    // splash gives way to the loading scene).
    ASSERT_EQ(RunDash("--window 135x240 --frames 200 --screenshot " + b.string()), 0);
    // ReadPng overwrites `pb`, while `pa` still holds the picture after 30 frames to compare with.
    ASSERT_TRUE(ReadPng(b.string(), pb));
    EXPECT_NE(pa.rgba, pb.rgba);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

TEST(DesktopScreenshotTest, AnUnwritablePathFails) {
    // Exactly 1 rather than just not 0: a shell that cannot find the program gives 127, and
    // RunDash gives -1 for a command that did not exit, neither of which would show that the
    // program noticed the bad path.
    EXPECT_EQ(RunDash("--window 64x64 --frames 1 --screenshot /nonexistent-dir/shot.png"), 1);
}

// ---- the loop in this process

// A screenshot run of the real loop: a fixed clock, so the same frames play
// the same way every time.
Options ShotOptions(int w, int h, long long frames, const std::string& png) {
    // Options not set here keep their defaults. The frame count is what ends the loop, since no
    // player is there to close the window.
    Options o;
    o.windowWidth = w;
    o.windowHeight = h;
    o.frames = frames;
    o.screenshotPath = png;
    return o;
}

DemoGame* Demo(Engine& e) { return DemoGame::Find(e.world()); }

// The element's screen rect in picture rows (y down from the top).
struct PixelRect {
    // Left and top edges are inside, right and bottom ones outside, so the width is simply x1 -
    // x0. `margin` widens the rect on all four sides.
    int x0, y0, x1, y1;
    bool Contains(int x, int y, int margin = 0) const {
        return x >= x0 - margin && x < x1 + margin && y >= y0 - margin && y < y1 + margin;
    }
};
PixelRect ToPixels(const Rect2& r, int height) {
    // Screen y runs up and picture rows run down, so top and bottom trade places: at height 960, y
    // from 900 to 940 becomes rows 20 to 60. Rounding goes outward, so partly covered pixels count
    // as inside.
    return {static_cast<int>(std::floor(r.min.x)), static_cast<int>(std::floor(height - r.max.y)),
            static_cast<int>(std::ceil(r.max.x)), static_cast<int>(std::ceil(height - r.min.y))};
}

void CollectLabels(GameObject* o, std::vector<Label*>& out) {
    // Accepting null lets a caller pass the result of Find() directly; a missing root leaves the
    // list empty. Labels of inactive objects are collected too, so callers filter for themselves.
    if (!o) return;
    if (Label* l = o->GetComponent<Label>()) out.push_back(l);
    Transform& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) CollectLabels(t.GetChild(i)->gameObject(), out);
}

TEST(DesktopLoopTest, TheScoreLabelsTextIsOnThePictureAndNothingElseDependsOnIt) {
    const int w = 540, h = 960;
    const auto withText = TempPath("td_desktop_score.png"), blank = TempPath("td_desktop_blank.png");
    PixelRect rect{};
    std::string shown;
    DesktopHooks hooks;
    // Frames are numbered from 0, so in a run of three frames number 2 is the last, the one the
    // screenshot shows.
    hooks.afterFrame = [&](Engine& e, long long frame) {
        if (frame != 2) return;
        DemoGame* game = Demo(e);
        // A failed ASSERT inside the hook leaves only the hook, not the test. `shown` then stays
        // empty and the check after the run fails as well.
        ASSERT_TRUE(game && game->scoreLabel);
        shown = game->scoreLabel->text;
        rect = ToPixels(game->scoreLabel->gameObject()->GetComponent<UIRect>()->ScreenBounds(), h);
    };
    ASSERT_EQ(RunDesktop(ShotOptions(w, h, 3, withText.string()), hooks), 0);
    EXPECT_EQ(shown, "0000000");
    // The same frames again, with the label emptied just before the last is drawn.
    hooks.afterFrame = [](Engine& e, long long frame) {
        // Emptying the label any earlier would let the two runs differ in more than the last drawn
        // frame.
        if (frame == 2) Demo(e)->scoreLabel->SetText("");
    };
    ASSERT_EQ(RunDesktop(ShotOptions(w, h, 3, blank.string()), hooks), 0);

    Picture a, b;
    ASSERT_TRUE(ReadPng(withText.string(), a));
    ASSERT_TRUE(ReadPng(blank.string(), b));
    // The loops below index pixels by w and h, so a picture of another size has to stop the test
    // here.
    ASSERT_EQ(a.width, static_cast<unsigned>(w));
    ASSERT_EQ(a.height, static_cast<unsigned>(h));
    int inside = 0, outside = 0, bright = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t *p = a.at(x, y), *q = b.at(x, y);
            // The sum over red, green and blue can reach 765, and anything under 40 is taken as no
            // change: 12 in each channel makes 36 and is skipped, 20 in each makes 60 and counts.
            const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            if (d < 40) continue;
            // The outline reaches a little past the glyphs.
            if (rect.Contains(x, y, 4)) {
                ++inside;
                // Brightness is read from `p`, the picture with the text, as `q` has only the bare
                // panel there.
                if (p[0] > 200 && p[1] > 180) ++bright;
            } else {
                ++outside;
            }
        }
    // The area leaves out the 4 pixel margin used above. For a rect of 200 by 40 it is 8000, so
    // more than 800 pixels must change and more than 400 must be bright.
    const int area = (rect.x1 - rect.x0) * (rect.y1 - rect.y0);
    // Also catches a rect the hook never filled in, for which the limits below would be zero.
    ASSERT_GT(area, 0);
    EXPECT_GT(inside, area / 10) << "the digits cover a good part of their rect";
    EXPECT_GT(bright, area / 20) << "light digits on the dark panel";
    EXPECT_EQ(outside, 0) << "the text draws only inside its label";
    std::filesystem::remove(withText);
    std::filesystem::remove(blank);
}

TEST(DesktopLoopTest, AScriptedTapOnThePauseButtonPausesAndEveryLabelHasItsGlyphs) {
    const int w = 270, h = 480;
    const auto png = TempPath("td_desktop_pause.png");
    // Where the button is, from a first short run.
    Vec2 button{};
    // Measured in a window of the same size as the scripted run, since the button's place moves
    // with the window. The point stays in screen coordinates with y up, and the script's tap takes
    // it in that form.
    DesktopHooks measure;
    measure.afterFrame = [&](Engine& e, long long) {
        button = Demo(e)->pauseButton->gameObject()->GetComponent<UIRect>()->ScreenBounds().center();
    };
    ASSERT_EQ(RunDesktop(ShotOptions(w, h, 1, png.string()), measure), 0);
    ASSERT_GT(button.x, w / 2.0f);
    ASSERT_GT(button.y, h / 2.0f) << "top right, y up";

    const auto script = TempPath("td_desktop_pause.txt");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loop opens the script.
    std::ofstream(script) << "wait 0.2\ntap " << button.x << ' ' << button.y << "\nwait 0.3\n";
    Options o = ShotOptions(w, h, 40, png.string());
    o.scriptPath = script.string();
    bool pausedAtEnd = false, overUI = false;
    float timeScale = 1;
    std::vector<std::string> problems;
    int labelsChecked = 0;
    DesktopHooks hooks;
    hooks.afterFrame = [&](Engine& e, long long frame) {
        // Checked in every frame and remembered, because the finger is on the button only briefly
        // and the last frame would no longer show it.
        if (UISystem* ui = UISystem::Current(); ui && ui->IsPointerOverUI(0)) overUI = true;
        if (frame != 39) return;
        pausedAtEnd = Demo(e)->paused();
        timeScale = e.clock().timeScale;
        // Everything on screen now, the "Paused" card too, has been laid out
        // with the real fonts at least once.
        std::vector<Label*> labels;
        // Searched from the HUD root down in the last of the 40 frames, once the tap has brought
        // up the paused card.
        CollectLabels(e.world().Find("HUD"), labels);
        for (Label* l : labels) {
            // Hidden labels may never have been laid out and empty ones have no glyphs, so neither
            // can be judged.
            if (!l->gameObject()->activeInHierarchy() || l->text.empty()) continue;
            ++labelsChecked;
            const TextLayout& t = l->layout();
            // Any one sign is enough: a character the font lacks, no glyphs at all, or glyphs that
            // gave nothing to draw. Names are gathered so that a single failure lists all the bad
            // labels.
            if (t.missingGlyphs != 0 || t.glyphCount == 0 || t.quads.empty())
                problems.push_back(l->gameObject()->name() + " '" + l->text + "'");
        }
    };
    ASSERT_EQ(RunDesktop(o, hooks), 0);
    EXPECT_TRUE(pausedAtEnd);
    EXPECT_EQ(timeScale, 0.0f);
    EXPECT_TRUE(overUI) << "the tap was the interface's";
    EXPECT_GE(labelsChecked, 6) << "counters, title, score, the paused card";
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    std::filesystem::remove(script);
    std::filesystem::remove(png);
}

// Raw SDL events in, what the demo made of them out.
struct InputCase {
    // The runner starts in lane 1, so `lane` 0 means one step left, 2 one step right, and 1 that
    // it stayed.
    const char* what;
    // Pushes the events meant for the frame after `frame`.
    std::function<void(long long frame, Engine& e, int height)> push;
    int lane;
    bool paused;
    bool hops;
    int presses;  // fingers that went down
};

// Sends only the key going down, never its release, so what a case expects must come from the
// press alone. SDL_PushEvent copies the event into its queue, which is why a local is enough.
void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    ev.key.repeat = repeat ? 1 : 0;
    ev.key.keysym.sym = key;
    SDL_PushEvent(&ev);
}
void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event ev{};
    ev.type = type;
    // SDL_Event is a union, so only the member that belongs to the type may be filled in; `motion`
    // and `button` lie over the same bytes.
    if (type == SDL_MOUSEMOTION) {
        // Mouse 0 marks an ordinary mouse; SDL gives mouse events it makes from touches the id
        // SDL_TOUCH_MOUSEID instead.
        ev.motion.which = 0;
        ev.motion.x = x;
        ev.motion.y = y;
    } else {
        ev.button.which = 0;
        ev.button.button = button;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = x;
        ev.button.y = y;
    }
    SDL_PushEvent(&ev);
}
// The hook runs after a frame, so what `f` pushes in frame 0 is handled in frame 1, when the scene
// has already had a frame.
std::function<void(long long, Engine&, int)> OnFirstFrame(std::function<void()> f) {
    return [f](long long frame, Engine&, int) {
        if (frame == 0) f();
    };
}
// A mouse drag from the lower middle, one step a frame (window pixels, y down).
std::function<void(long long, Engine&, int)> MouseDrag(int dx) {
    // `dx` is captured by value because the returned function outlives this call. For -100 the
    // mouse goes from 135 through 110, 85, 60 and 35 and is released at 35; +100 ends at 235,
    // still inside the 270 wide window.
    return [dx](long long frame, Engine&, int) {
        const int x = 135, y = 330;
        if (frame == 0) PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        if (frame >= 1 && frame <= 4) PushMouse(SDL_MOUSEMOTION, x + dx * static_cast<int>(frame) / 4, y);
        if (frame == 5) PushMouse(SDL_MOUSEBUTTONUP, x + dx, y);
    };
}

TEST(DesktopLoopTest, KeysAndTheMouseReachTheEngineAsTheFingerWould) {
    const int w = 270, h = 480;
    const auto png = TempPath("td_desktop_input.png");
    // Keys reach the game as finger gestures, so an arrow counts as one press and space as two,
    // while the back keys count as none. For the down arrow and S the press is the only trace
    // checked, as they change neither lane nor height.
    const InputCase cases[] = {
        {"left arrow", OnFirstFrame([] { PushKey(SDLK_LEFT); }), 0, false, false, 1},
        {"A", OnFirstFrame([] { PushKey(SDLK_a); }), 0, false, false, 1},
        {"right arrow", OnFirstFrame([] { PushKey(SDLK_RIGHT); }), 2, false, false, 1},
        {"D", OnFirstFrame([] { PushKey(SDLK_d); }), 2, false, false, 1},
        {"up arrow", OnFirstFrame([] { PushKey(SDLK_UP); }), 1, false, true, 1},
        {"W", OnFirstFrame([] { PushKey(SDLK_w); }), 1, false, true, 1},
        {"down arrow", OnFirstFrame([] { PushKey(SDLK_DOWN); }), 1, false, false, 1},
        {"S", OnFirstFrame([] { PushKey(SDLK_s); }), 1, false, false, 1},
        {"space is the double tap", OnFirstFrame([] { PushKey(SDLK_SPACE); }), 1, false, false, 2},
        {"escape is the back key", OnFirstFrame([] { PushKey(SDLK_ESCAPE); }), 1, true, false, 0},
        {"backspace is the back key too", OnFirstFrame([] { PushKey(SDLK_BACKSPACE); }), 1, true, false, 0},
        {"a key held down repeats nothing", OnFirstFrame([] { PushKey(SDLK_LEFT, true); }), 1, false, false, 0},
        {"two arrows, two lanes", OnFirstFrame([] { PushKey(SDLK_LEFT), PushKey(SDLK_LEFT); }), 0, false, false, 2},
        {"a mouse drag to the left", MouseDrag(-100), 0, false, false, 1},
        {"a mouse drag to the right", MouseDrag(100), 2, false, false, 1},
        {"the right button is no finger",
         [](long long frame, Engine&, int) {
             // Follows the path of a left drag by 100, which with the left button would change the
             // lane, so an ignored button is the only way to stay in lane 1 with no presses.
             if (frame == 0) PushMouse(SDL_MOUSEBUTTONDOWN, 135, 330, SDL_BUTTON_RIGHT);
             if (frame == 1) PushMouse(SDL_MOUSEMOTION, 35, 330);
             if (frame == 2) PushMouse(SDL_MOUSEBUTTONUP, 35, 330, SDL_BUTTON_RIGHT);
         },
         1, false, false, 0},
        {"a click on the pause button",
         [](long long frame, Engine& e, int height) {
             const Vec2 c = Demo(e)->pauseButton->gameObject()->GetComponent<UIRect>()->ScreenBounds().center();
             // Turns the interface's y, which runs up, back into SDL's window y, which runs down:
             // in a window 480 high, a centre at 440 becomes 40.
             const int x = static_cast<int>(c.x), y = height - static_cast<int>(c.y);
             if (frame == 0) PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
             if (frame == 1) PushMouse(SDL_MOUSEBUTTONUP, x, y);
         },
         1, true, false, 1},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        int presses = 0;
        float highest = 0;
        // No case expects lane -1, so a hook that never ran cannot pass.
        int lane = -1;
        bool paused = false;
        DesktopHooks hooks;
        hooks.afterFrame = [&](Engine& e, long long frame) {
            // Adds up one frame's events at a time. The exact totals hold only if each press is
            // seen in a single frame's list.
            for (const PointerEvent& ev : e.input().events())
                if (ev.phase == TouchPhase::Began) ++presses;
            DemoGame* game = Demo(e);
            // The hop is over before the last frame, so its peak is kept; lane and pause are
            // simply overwritten, leaving their final values.
            highest = std::max(highest, game->runner->transform().position().y);
            lane = game->lane;
            paused = game->paused();
            // Pushed last, after this frame has been read, so the new events belong to the next
            // frame.
            c.push(frame, e, h);
        };
        ASSERT_EQ(RunDesktop(ShotOptions(w, h, 30, png.string()), hooks), 0);
        EXPECT_EQ(lane, c.lane);
        EXPECT_EQ(paused, c.paused);
        EXPECT_EQ(highest > 0.3f, c.hops) << highest;
        EXPECT_EQ(presses, c.presses);
    }
    std::filesystem::remove(png);
}

TEST(DesktopLoopTest, SoundGoesThroughOpenALOnTheSilentDevice) {
    // The final 0 keeps a driver already chosen in the environment. It has to be set before
    // RunDesktop opens the sound device, and it stays set for the rest of this process.
    setenv("ALSOFT_DRIVERS", "null", 0);
    Options o;
    o.windowWidth = 135;
    o.windowHeight = 240;
    o.frames = 40;
    std::string backend;
    // Copied out in the hook, because the engine and its backend can be reached only from there
    // and not once RunDesktop has returned.
    OpenALBackend::Stats stats{};
    size_t mostVoices = 0;
    long long frames = 0;
    bool musicHeldOnTheDevice = false, musicHeldInTheModel = false;
    DesktopHooks hooks;
    hooks.afterFrame = [&](Engine& e, long long frame) {
        frames = frame + 1;
        AudioSystem* audio = AudioSystem::Find(e);
        ASSERT_NE(audio, nullptr);
        backend = audio->backend().name();
        mostVoices = std::max(mostVoices, audio->voices().size());
        DemoGame* game = Demo(e);
        // The pause button's work, as a click would do it: click, pause.
        if (frame == 10) game->OnPauseButton();
        // With another backend the cast gives null and the values below keep their defaults; the
        // check of the backend's name then stops the test before they are read.
        if (auto* al = dynamic_cast<OpenALBackend*>(&audio->backend())) {
            stats = al->stats();
            AudioSource* music = game->music->GetComponent<AudioSource>();
            // The last frame, 29 after the pause, so a hold that was lost again in between would
            // be noticed.
            if (frame == 39) {
                musicHeldInTheModel = music->isPaused();
                musicHeldOnTheDevice = al->Inspect(music->sourceId()).alPaused;
            }
        }
    };
    // Looks the clip up with find() so that one never started reads as 0 and no entry is added for
    // it.
    const auto started = [](const char* clip) {
        const auto& starts = AudioClipStarts();
        const auto it = starts.find(clip);
        return it == starts.end() ? 0LL : it->second;
    };
    // The counts outlive a single run, and earlier tests in this process may have played the same
    // clips, so only the difference over this run is compared.
    const long long musicBefore = started("MusicRun"), clickBefore = started("Button");
    ASSERT_EQ(RunDesktop(o, hooks), 0);
    EXPECT_EQ(frames, 40);
    ASSERT_EQ(backend, "openal");
    // Both sounds started and went to the device (a short click may be over
    // before a slow frame ends, so voices at once prove nothing).
    EXPECT_GE(mostVoices, 1u);
    EXPECT_EQ(started("MusicRun") - musicBefore, 1) << "the music";
    EXPECT_EQ(started("Button") - clickBefore, 1) << "the click";
    EXPECT_GE(stats.uploads, 2);
    EXPECT_EQ(stats.droppedVoices, 0);
    EXPECT_TRUE(musicHeldInTheModel);
    EXPECT_TRUE(musicHeldOnTheDevice) << "pausing holds the music on the device too";
}

TEST(DesktopLoopTest, LosingTheFocusPausesTheGameUntilThePlayerResumes) {
    Options o;
    o.windowWidth = 135;
    o.windowHeight = 240;
    o.frames = 12;
    auto pushFocus = [](Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        SDL_PushEvent(&ev);
    };
    // Each flag starts at the opposite of what is expected, so a hook that never reaches its frame
    // fails the test.
    bool pausedWhileAway = false, listenerHeldWhileAway = false, pausedAfter = false, listenerHeldAfter = true;
    DesktopHooks hooks;
    hooks.afterFrame = [&](Engine& e, long long frame) {
        // Pushed after frame 2 and therefore handled in frame 3, where the effect is read. The
        // return of the focus, pushed after frame 5, has until frame 11 to show.
        if (frame == 2) pushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 3) {
            pausedWhileAway = Demo(e)->paused() && e.clock().timeScale == 0;
            listenerHeldWhileAway = AudioListener::pause();
        }
        if (frame == 5) pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (frame == 11) {
            // The two pauses part ways here: the listener is released with the focus, while the
            // game's own pause is still on.
            pausedAfter = Demo(e)->paused();
            listenerHeldAfter = AudioListener::pause();
        }
    };
    ASSERT_EQ(RunDesktop(o, hooks), 0);
    EXPECT_TRUE(pausedWhileAway);
    EXPECT_TRUE(listenerHeldWhileAway) << "nothing sounds while the window is away";
    EXPECT_TRUE(pausedAfter) << "the game's own pause waits for the player";
    EXPECT_FALSE(listenerHeldAfter) << "the pause music and clicks can sound again";
}

TEST(DesktopLoopTest, WithoutASoundDeviceTheGamePlaysOnSilently) {
    const auto log = TempPath("td_desktop_nosound.log");
    // The assignment in front of the command sets the driver for that one process only, leaving
    // this one's environment alone. Only standard error goes to the log, where the warnings are
    // looked for.
    const std::string cmd =
        "ALSOFT_DRIVERS=no-such-driver " + std::string(TD_DASH_BINARY) + " --window 64x64 --frames 3 2>" + log.string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::stringstream text;
    // The temporary stream lives until the end of the statement, long enough for its buffer to be
    // copied. A missing or empty log leaves the text empty, and both searches below then fail.
    text << std::ifstream(log).rdbuf();
    std::filesystem::remove(log);
    EXPECT_NE(text.str().find("[warn] audio:"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("null backend"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace td
