#pragma once

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace td {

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

}  // namespace td
