// A signal lamp beside the track (a rail-yard signal, a roadworks fence
// lamp): it changes red, green, yellow, red, ... (red and green only
// without a yellow), each light held for a random while.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace td {

class ChangeLightFence : public Component {
    TD_COMPONENT(ChangeLightFence)
public:
    MaterialPtr lightRed, lightGreen, lightYellow;  // yellow optional
    Vec2 timeChange{5, 10};                         // seconds a light is held
    bool lightRedNow = true;
    bool lightYellowNow = false;
    ComponentRef<MeshRenderer> myMesh;

    void VisitReferences(ReferenceVisitor& v) override { v(myMesh.object); }
    void Start() override;
    void ChangeLight();

private:
    void Show(const MaterialPtr& m);
    void ScheduleNext();
};

}  // namespace td
