/*
 * Collects raw events between frames and turns them into one frame's state in BeginFrame. Touches
 * carry over from frame to frame, while the event list and key presses last for one.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace td {

void Input::QueuePointer(int finger, TouchPhase phase, Vec2 position) { queued_.push_back({finger, phase, position}); }

void Input::QueueKey(Key key) { queuedKeys_.push_back(key); }

void Input::BeginFrame() {
    // Fingers that ended last frame are gone; the rest hold still until moved.
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Swapping and then clearing lets the two vectors reuse their storage.
    frameEvents_.swap(queued_);
    queued_.clear();
    for (const PointerEvent& e : frameEvents_) {
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        if (e.phase == TouchPhase::Began) {
            if (it == touches_.end()) {
                touches_.push_back({e.finger, TouchPhase::Began, e.position, {}});
            } else {
                it->phase = TouchPhase::Began;
                it->position = e.position;
            }
            continue;
        }
        if (it == touches_.end()) continue;  // a move or lift with no press: ignore
        // Moves within one frame add up: from x = 10 to 14 and then 20, the delta is 10.
        it->deltaPosition = it->deltaPosition + (e.position - it->position);
        it->position = e.position;
        if (e.phase == TouchPhase::Moved) {
            // A finger pressed and moved in the same frame still reports Began, so the press is
            // not lost. A lift does replace it.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        } else {
            it->phase = e.phase;
        }
    }
    for (bool& k : keysDown_) k = false;
    for (Key k : queuedKeys_) keysDown_[static_cast<int>(k)] = true;
    queuedKeys_.clear();
}

}  // namespace td
