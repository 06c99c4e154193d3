/*
 * Turns whole gestures into a queue of small steps and plays them into an Input, at most one step
 * per frame. The gesture methods only append through Push; nothing reaches the Input until Step
 * runs, which moves head_ along the queue and measures the time since it last played something.
 * Step also records whether the finger is down and where, so that Clear can drop a half-played
 * gesture and leave the lift to the next Step.
 */
#include "engine/input/Gestures.h"

#include <limits>

namespace td {

namespace {
// Frame times are sums of doubles; a gap of 0.1 s at 60 frames a second
// must count as six frames, not seven.
constexpr double kTimeSlack = 1e-9;

Vec2 DirectionOf(SwipeDirection dir) {
    switch (dir) {
        case SwipeDirection::Left:
            return {-1, 0};
        case SwipeDirection::Right:
            return {1, 0};
        case SwipeDirection::Up:
            return {0, 1};  // screen y points up
        case SwipeDirection::Down:
            return {0, -1};
    }
    return {};
}
}  // namespace

void GestureSynth::Push(double delay, std::initializer_list<Event> events) {
    // Played steps go once they are many (compacting moves no storage).
    if (head_ == steps_.size()) {
        steps_.clear();
        head_ = 0;
    } else if (head_ >= 32) {
        // With 32 steps played and 3 waiting, the 3 move to the front and head_ returns to 0, so a
        // queue that never quite empties does not keep its played steps.
        steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    StepEvents step;
    step.delay = delay;
    for (const Event& e : events)
        if (step.count < 2) step.events[step.count++] = e;
    steps_.push_back(step);
}

void GestureSynth::Swipe(SwipeDirection dir) {
    const Vec2 d = DirectionOf(dir);
    Push(0, {{TouchPhase::Began, Where::Centre, {}}});
    for (int i = 1; i <= kSwipeMoves; ++i) {
        // The moves land 40, 80, 120 and 160 reference pixels from the centre. The lift repeats
        // the last offset and adds no travel, so a swipe takes six steps and at least six frames.
        const float along = kSwipeDistance * static_cast<float>(i) / kSwipeMoves;
        Push(0, {{TouchPhase::Moved, Where::Centre, d * along}});
    }
    Push(0, {{TouchPhase::Ended, Where::Centre, d * kSwipeDistance}});
}

void GestureSynth::Tap(Vec2 position) {
    Push(0, {{TouchPhase::Began, Where::Absolute, position}, {TouchPhase::Ended, Where::Absolute, position}});
}

void GestureSynth::DoubleTap() {
    const Event down{TouchPhase::Began, Where::Centre, {}}, up{TouchPhase::Ended, Where::Centre, {}};
    Push(0, {down, up});
    Push(kDoubleTapGap, {down, up});
}

bool GestureSynth::KeyGesture(Key key) {
    switch (key) {
        case Key::Left:
            Swipe(SwipeDirection::Left);
            return true;
        case Key::Right:
            Swipe(SwipeDirection::Right);
            return true;
        case Key::Up:
            Swipe(SwipeDirection::Up);
            return true;
        case Key::Down:
            Swipe(SwipeDirection::Down);
            return true;
        case Key::Space:
            DoubleTap();
            return true;
        default:
            return false;
    }
}

void GestureSynth::Down(Vec2 position) { Push(0, {{TouchPhase::Began, Where::Absolute, position}}); }
void GestureSynth::Move(Vec2 position) { Push(0, {{TouchPhase::Moved, Where::Absolute, position}}); }
void GestureSynth::Up(Vec2 position) { Push(0, {{TouchPhase::Ended, Where::Absolute, position}}); }

void GestureSynth::Clear() {
    steps_.clear();
    head_ = 0;
    if (fingerDown_) liftOnNextStep_ = true;
}

void GestureSynth::Step(Input& input, double frameTime) {
    if (sinceLast_ != std::numeric_limits<double>::infinity()) sinceLast_ += frameTime;
    if (liftOnNextStep_) {
        liftOnNextStep_ = false;
        if (fingerDown_) {
            // The lift has this frame to itself. Were a new Began queued along with it,
            // Input::BeginFrame would fold both into one touch in phase Began and touches() would
            // never show the lift.
            input.QueuePointer(kFinger, TouchPhase::Ended, lastPos_);
            fingerDown_ = false;
            sinceLast_ = 0;
            return;
        }
    }
    if (head_ == steps_.size()) return;
    const StepEvents& step = steps_[head_];
    if (sinceLast_ + kTimeSlack < step.delay) return;

    const Vec2 centre{input.screenWidth() * 0.5f, input.screenHeight() * 0.5f};
    const Vec2 scale{input.screenWidth() / kGestureReferenceWidth, input.screenHeight() / kGestureReferenceHeight};
    for (int k = 0; k < step.count; ++k) {
        const Event& e = step.events[k];
        // A swipe's last offset of 160 to the right on a 960 x 1600 screen gives x = 480 + 160 * 2
        // = 800.
        const Vec2 pos =
            e.where == Where::Absolute ? e.pos : Vec2{centre.x + e.pos.x * scale.x, centre.y + e.pos.y * scale.y};
        input.QueuePointer(kFinger, e.phase, pos);
        lastPos_ = pos;
        if (e.phase == TouchPhase::Began) fingerDown_ = true;
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) fingerDown_ = false;
    }
    ++head_;
    sinceLast_ = 0;
}

}  // namespace td
