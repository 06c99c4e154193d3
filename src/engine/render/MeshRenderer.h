// Draws a mesh with a material at its object's transform.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Registered.h"
#include "engine/scene/Component.h"

namespace td {

class MeshRenderer : public Component, public Registered<MeshRenderer> {
    TD_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}

    MeshPtr mesh;          // shared with clones
    MaterialPtr material;  // shared with clones; none draws plain white
    // A soft dark spot on the ground under this mesh (characters, coins).
    bool castsBlobShadow = false;
    // Never moves relative to its static-batch root: StaticBatch may merge it.
    bool isStatic = false;
    // Stand-ins drawn instead of mesh while all of it lies down its own +z
    // from the camera (may be empty). aheadMesh leaves out only what cannot
    // show from there, the faces turned away down the track; farMesh, for
    // when it also lies wholly past the fog's middle, leaves out as well
    // the edges of flat details such as windows, too thin to see that far.
    MeshPtr aheadMesh;
    MeshPtr farMesh;

    // The mesh's bounds placed in the world.
    Bounds worldBounds() const;

    void OnEnable() override { Register(this); }
    void OnDisable() override { Unregister(); }
};

}  // namespace td
