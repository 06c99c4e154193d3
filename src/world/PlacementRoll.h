// The placement roll: whether an obstacle or a pick-up shows when its
// segment is put on the track, or gives way to its authored alternative.
//
// Obstacles and pick-ups differ only in the facts they feed in (where their
// reference point lies, whether a flight hides them, whether they wait for a
// mission), so both run this one function from their CallStart.
#pragma once

#include "engine/scene/Handle.h"

namespace td {

class GameObject;

struct PlacementRollInput {
    // z the clear stretch in front of the runner is measured against: an
    // obstacle's near end, a pick-up's centre.
    float referenceZ = 0;
    // The jet pack or the cable ride is on and this kind stays off the track.
    bool hideInFlight = false;
    // A mission token or challenge letter with nothing in progress.
    bool hideWithoutTask = false;
    int percentShow = 100;
    ObjectHandle objectOther;
};

// Runs the roll on `self`. True when the object stays shown, in which case
// the caller starts it as its kind says; false when it was hidden (and its
// alternative, if any, was shown and rolled in its place).
bool RunPlacementRoll(GameObject& self, const PlacementRollInput& in);

}  // namespace td
