// A trap piece of the bonus road: when the runner lands on it, it dips,
// comes back up, waits a moment and then drops away for good, taking the
// runner with it unless it has moved on. Set off at most once each time its
// segment shows it.
//
// The phases move in frames by speed x elapsed time; the wait before the
// drop is a delayed call.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class BonusRoadDown : public Component {
    TD_COMPONENT(BonusRoadDown)
public:
    ObjectHandle parentTran;     // the piece that moves
    Vec2 timeFall{0.1f, 0.5f};   // range of the wait before the drop, s
    float timeDownStart = 0.2f;  // dip: duration, downward speed
    float speedDownStart = 16;
    float timeDownEnd = 0.4f;  // recovery: duration, upward speed
    float speedDownEnd = 8;
    float timeDownTrap = 2;  // drop: duration, downward speed
    float speedDownTrap = 70;
    bool statusRun = false;                       // set off
    float runStart = 0, runEnd = 0, runTrap = 0;  // time spent in each phase
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;
    int percentPlay = 100;  // chance in percent that a contact sets it off

    void VisitReferences(ReferenceVisitor& v) override { v(parentTran); }
    void OnEnable() override;
    void OnCollisionEnter(const Collision& c) override;
    void Update() override;

    // The drop is running: the piece is no ground to stand on.
    bool GetStatusTrap() const { return startRunTrap; }
    void StartTrap();

private:
    void MovePiece(float dy);
    // Where the piece rests, taken before it first moves: a piece that
    // fell is back in the road the next time its segment comes round.
    bool hasRest_ = false;
    Vec3 restLocal_{};
};

}  // namespace td
