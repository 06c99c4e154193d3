// The desktop front door: an SDL2 window with a GLES 3.0 context, the
// engine's frames at the display's pace, mouse, touch and keyboard input,
// and --screenshot for pictures without a display (SDL_VIDEODRIVER=offscreen).
#pragma once

#include <functional>

#include "app/Options.h"

namespace td {

class Engine;
struct UIDrawList;

struct DesktopHooks {
    // Builds the first scene; default: the demo scene.
    std::function<void(Engine&)> buildScene;
    // The interface to draw this frame (nullptr: none); default: the demo's.
    std::function<const UIDrawList*(Engine&, int width, int height)> interface;
    // The window lost (true) or regained (false) the focus. Default: the
    // game clock stops and starts again.
    std::function<void(Engine&, bool paused)> onPause;
};

// Runs until the window closes, the game quits or the frame limit is reached.
// Exit status: 0 done, 1 the screenshot could not be written, 2 a script that
// cannot be read. Without any display it falls back to the headless run.
int RunDesktop(const Options& options);
int RunDesktop(const Options& options, const DesktopHooks& hooks);

}  // namespace td
