// The template lists of the loading scene: runners, flying pets, bosses and
// hoverboards. Its object (and the templates under it) lives on in the main
// scene.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

class ListCharacterUse : public Component {
    TD_COMPONENT(ListCharacterUse)
public:
    std::vector<ObjectHandle> listHeroUse;
    std::vector<ObjectHandle> listPetFlyUse;
    std::vector<ObjectHandle> listBossUse;
    std::vector<ObjectHandle> listSkisUse;

    void VisitReferences(ReferenceVisitor& v) override;
    void Awake() override;
    // Hands the four lists to the shared record.
    void Start() override;
};

}  // namespace td
