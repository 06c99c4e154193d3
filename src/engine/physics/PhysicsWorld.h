// Placeholder until the physics module lands: the loop's view of it.
#pragma once

namespace td {

class PhysicsWorld {
public:
    void Step(float) {}
    void DispatchEvents() {}
};

}  // namespace td
