// One track segment: its code, length and alternatives (read by the track
// controller), and its contents, which are put back and rolled afresh each
// time the segment is placed, either at once or a few objects per frame.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class TerrainInformation : public Component {
    TD_COMPONENT(TerrainInformation)
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5;
    std::vector<std::string> listTerrainRan;  // codes of alternative segments
    int percentRan = 0;                       // chance in percent an alternative is used
    bool supportMenu = true;                  // may lie under the runner at the resume point
    ObjectHandle objectTwoSide;               // decoration along both sides (optional)
    ObjectHandle containDisplays;             // children are default objects (optional)
    ObjectHandle containInsteads;             // children are alternatives (optional)
    ObjectHandle coinDisplays;                // rows of default pick-ups
    ObjectHandle coinInsteads;                // rows of alternative pick-ups
    std::vector<ObjectHandle> listObjectChilds;
    std::vector<ObjectHandle> listDisplays;  // built by GetStart
    std::vector<ObjectHandle> listInsteads;  // built by GetStart
    std::vector<Vec3> listOriginPointDisplays;
    std::vector<Vec3> listOriginPointInsteads;
    int runReset = 0;   // cursor of the gradual reset
    int typeReset = 0;  // 0: alternatives, 1: default objects
    bool startReset = false;
    int handelPerTime = 18;  // reset steps per frame

    void VisitReferences(ReferenceVisitor& v) override;

    // Collects the contents; once per instance, when the pool builds it.
    void GetStart();
    // Puts the contents back: at once, or (handleSafe) over the next frames.
    void Restart(bool handleSafe);

    void Update() override;

private:
    // One step of the gradual reset; false when the reset has just ended.
    bool ResetStep();
    static void PutBack(GameObject* o, const Vec3* localPosition, bool show);
    static void Roll(GameObject* o);
};

}  // namespace td
