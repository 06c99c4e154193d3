// Attachment settings of a worn model (board, shoes, magnet, jet pack, cable
// rig): for each character body, the bone it hangs from and its local
// placement there.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace td {

struct SetupItemBody {
    std::string codeBody;     // the character body it applies to
    std::string nameBoneAdd;  // the runner's descendant to attach to
    Vec3 localPoint{};
    Vec3 localAngle{};         // Euler angles, degrees
    Vec3 localScale{1, 1, 1};  // factors per axis
    SetupItemBody() = default;
    SetupItemBody(std::string body, std::string bone, Vec3 point, Vec3 angle, Vec3 scale)
        : codeBody(std::move(body)),
          nameBoneAdd(std::move(bone)),
          localPoint(point),
          localAngle(angle),
          localScale(scale) {}
};

class ItemAddHero : public Component {
    TD_COMPONENT(ItemAddHero)
public:
    std::vector<SetupItemBody> setupItem;

    // The first entry for that body, or nullptr.
    const SetupItemBody* For(const std::string& codeBody) const;
};

}  // namespace td
