// On a coin while a magnet pulls it: the coin leaves the track, flies to its
// target and counts as collected on arrival. Every coin carries one from the
// start, switched off; a pull switches it on and its end off again, so a
// magnet at work creates and destroys nothing.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class GameObject;

class MoveToMagnet : public Component {
    TD_COMPONENT(MoveToMagnet)
public:
    ObjectHandle myMagnet;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    ObjectHandle oldParent;

    // The idle pull a coin carries from the start.
    static void Prepare(GameObject& coin);
    // Starts pulling the coin toward `magnet` (using its idle pull, else a new one).
    static MoveToMagnet* Begin(GameObject& coin, ObjectHandle magnet, float speed, float radius);
    // The coin is on its way to a magnet.
    static bool Pulled(const GameObject& coin);

    void VisitReferences(ReferenceVisitor& v) override {
        v(myMagnet);
        v(oldParent);
    }
    void Start() override;
    void FixedUpdate() override;
    // The coin back under its segment, hidden and reset; the pull idle again.
    void DestroyMe();

private:
    bool ended_ = false;
};

}  // namespace td
