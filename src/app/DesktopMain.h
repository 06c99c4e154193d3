// The desktop front door: an SDL2 window with a GLES 3.0 context, the
// engine's frames at the display's pace, mouse, touch and keyboard input,
// the interface toolkit drawn over the scene with FreeType text, sound
// through OpenAL, and --screenshot for pictures without a display
// (SDL_VIDEODRIVER=offscreen).
//
// Input as the engine sees it: the mouse is finger 0 (press, drag,
// release), touch-screen fingers count from 1, the arrow keys and A/D/W/S
// make the four swipes and space the double tap (as synthetic fingers, so
// they meet the same swipe rules as a real one), Escape, Backspace and the
// Android back key are Key::Back.
#pragma once

#include <functional>

#include "app/Options.h"

namespace td {

class Engine;

struct DesktopHooks {
    // Builds the first scene; default: the demo scene.
    std::function<void(Engine&)> buildScene;
    // The window lost (true) or regained (false) the focus. Default: the
    // demo's own pause where the scene has one (it stays paused until the
    // player resumes), otherwise the game clock stops and starts again.
    std::function<void(Engine&, bool focusLost)> onPause;
    // After each frame's Frame(), before it is drawn (tests and tools).
    std::function<void(Engine&, long long frame)> afterFrame;
};

// Runs until the window closes, the game quits or the frame limit is reached.
// Exit status: 0 done, 1 the screenshot could not be written, 2 a script that
// cannot be read. Without any display it falls back to the headless run.
int RunDesktop(const Options& options);
int RunDesktop(const Options& options, const DesktopHooks& hooks);

}  // namespace td
