// What the track asks of the runner: the height of the ground under the
// middle lane, stored with the resume point so the menu stands the
// characters on it. The runner's component implements it.
#pragma once

namespace td {

class GroundProbe {
public:
    virtual ~GroundProbe() = default;
    virtual float GetGroundNear() = 0;
};

}  // namespace td
