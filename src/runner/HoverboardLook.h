// Small components that make the hoverboard look right on character and
// board templates: a board carried on the back when none is ridden, the
// board model of the chosen board code, an extra model added once, and the
// sparks when the ridden board scrapes a wall. Grouped here as they only
// make sense together.
#pragma once

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// On a character: shows meshShowSkis while no board hangs under
// boneControllSkis and a board is owned.
class CheckUseSkis : public Component {
    TD_COMPONENT(CheckUseSkis)
public:
    ObjectHandle boneControllSkis;
    ObjectHandle meshShowSkis;
    void VisitReferences(ReferenceVisitor& v) override {
        v(boneControllSkis);
        v(meshShowSkis);
    }
    void FixedUpdate() override;
};

struct SetupMeshHoverboard {
    std::string id;
    MeshPtr mesh;
    MaterialPtr material;
    SetupMeshHoverboard() = default;
    SetupMeshHoverboard(std::string id_, MeshPtr mesh_, MaterialPtr material_)
        : id(std::move(id_)), mesh(std::move(mesh_)), material(std::move(material_)) {}
};

// Gives its parent's renderer the mesh and material of the board in use.
class ChangeMeshHoverboard : public Component {
    TD_COMPONENT(ChangeMeshHoverboard)
public:
    std::vector<SetupMeshHoverboard> listHoverboard;
    void OnEnable() override;
};

// Clones objectCheck under its own object when first started.
class AddChangeMesh : public Component {
    TD_COMPONENT(AddChangeMesh)
public:
    ObjectHandle objectCheck;
    void VisitReferences(ReferenceVisitor& v) override { v(objectCheck); }
    void Start() override;
};

// On a board model: the sparks of either side.
class PlaySparksSkis : public Component {
    TD_COMPONENT(PlaySparksSkis)
public:
    ObjectHandle parLeft;
    ObjectHandle parRight;
    void VisitReferences(ReferenceVisitor& v) override {
        v(parLeft);
        v(parRight);
    }
    // Stops and restarts the left (leftSide) or right effect.
    void PlayParticle(bool leftSide);
};

}  // namespace td
