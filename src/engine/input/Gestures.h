// Synthetic finger gestures: swipes, taps and double taps made of pointer
// events, played into an Input one frame at a time.
//
// Used wherever a finger has to be faked: the headless script, the desktop
// keyboard (arrows swipe, space double-taps) and the autoplay bot. A
// gesture is a short list of steps; each step's events go into one frame,
// never two steps in the same frame, so the game's touch reading sees a
// finger that goes down, travels and lifts like a real one. Gestures play in
// the order they were asked for.
//
// Sizes are in reference pixels of a 480 x 800 screen and scale with the
// real screen (x by width / 480, y by height / 800), the same way the game
// scales its swipe thresholds.
#pragma once

#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/input/Input.h"

namespace td {

enum class SwipeDirection { Left, Right, Up, Down };

class GestureSynth {
public:
    // A swipe travels this far in reference pixels, in kSwipeMoves equal
    // moves. The game asks for about 50 (60 at the lowest sensitivity), so
    // the second move is already past the threshold in any setting.
    static constexpr float kSwipeDistance = 160.0f;
    static constexpr int kSwipeMoves = 4;
    // The two taps of a double tap, in seconds (the game accepts up to 0.25).
    static constexpr double kDoubleTapGap = 0.1;
    // The finger every synthetic gesture uses.
    static constexpr int kFinger = 0;

    // Down at the screen centre, kSwipeMoves frames of movement, up.
    void Swipe(SwipeDirection dir);
    // Down and up in one frame.
    void Tap(Vec2 position);
    // Two taps at the screen centre, kDoubleTapGap seconds apart.
    void DoubleTap();
    // The desktop keyboard's stand-ins for the finger: the arrow keys swipe,
    // space double-taps. False (nothing queued) for any other key.
    bool KeyGesture(Key key);
    // Single pointer events, each in a frame of its own (after what is queued).
    void Down(Vec2 position);
    void Move(Vec2 position);
    void Up(Vec2 position);

    // Called once per frame, before the engine runs the frame that takes
    // `frameTime` seconds: queues into `input` the events due in that frame.
    // Screen-centred gestures read the screen size from `input`.
    void Step(Input& input, double frameTime);

    // Nothing queued and nothing half-played.
    bool Idle() const { return head_ == steps_.size() && !liftOnNextStep_; }
    // Drops what has not been played yet; a finger left down is lifted in
    // the next Step so that the game never keeps a phantom touch.
    void Clear();

private:
    enum class Where { Absolute, Centre };
    struct Event {
        TouchPhase phase;
        Where where;
        Vec2 pos;  // absolute pixels, or an offset from the centre in reference pixels
    };
    struct StepEvents {
        double delay = 0;  // seconds after the previous step, at least one frame
        Event events[2];   // a tap's down and up share a frame; no step has more
        int count = 0;
    };

    void Push(double delay, std::initializer_list<Event> events);

    // Played from head_ on; the storage is kept when it empties, so a
    // session of gestures stops allocating once the longest queue was seen.
    std::vector<StepEvents> steps_;
    size_t head_ = 0;
    double sinceLast_ = std::numeric_limits<double>::infinity();  // since the last played step
    bool fingerDown_ = false;
    bool liftOnNextStep_ = false;
    Vec2 lastPos_{};
};

// Reference screen the gesture sizes are given in.
constexpr float kGestureReferenceWidth = 480.0f;
constexpr float kGestureReferenceHeight = 800.0f;

}  // namespace td
