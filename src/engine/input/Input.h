// Pointer and key input for one frame.
//
// Front doors (desktop, browser, headless script) queue raw events; the
// engine turns them into this frame's list at the start of the frame.
// Positions are screen pixels with the origin at the bottom left (y up).
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace td {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerEvent {
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
};

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    Vec2 deltaPosition{};
};

enum class Key { Back, Left, Right, Up, Down, Space, Count };

class Input {
public:
    // Queued by the front door between frames.
    void QueuePointer(int finger, TouchPhase phase, Vec2 position);
    void QueueKey(Key key);
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    // What is queued for the next frame so far (recordings keep it).
    const std::vector<PointerEvent>& queuedPointers() const { return queued_; }
    const std::vector<Key>& queuedKeys() const { return queuedKeys_; }

    // Called by the engine at the start of each frame.
    void BeginFrame();

    // This frame's pointer events in the order they happened (a tap within one
    // frame shows as Began then Ended).
    const std::vector<PointerEvent>& events() const { return frameEvents_; }
    // Fingers down now, and those that lifted in this frame.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool GetKeyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    std::vector<PointerEvent> queued_, frameEvents_;
    std::vector<Key> queuedKeys_;
    std::vector<Touch> touches_;
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    int screenWidth_ = 480, screenHeight_ = 800;
};

}  // namespace td
