// The low-poly modelling kit the content builders share: a few extra solid
// shapes (ramp wedge, gable roof) and a builder that drops coloured pieces
// under a parent, as an artist would block a prop out in the editor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/World.h"

namespace td {

namespace meshkit {

// A ramp: width along x, rising along +z from 0 at z = -length/2 to height
// at z = +length/2; its base lies at y = 0.
Mesh Wedge(float width, float height, float length, Color color);
// A gable roof along z: a triangle across x (width at its base, height at
// its ridge), base at y = 0.
Mesh Prism(float width, float height, float length, Color color);

// Coloured pieces merged into one mesh on one object: a character's body
// part on its joint, or a small worn model. Empty: Attach adds nothing.
class MergedMesh {
public:
    void Box(Vec3 c, Vec3 s, Color col, Vec3 euler = {});
    void Cyl(Vec3 base, float r, float h, int sides, Color col, Vec3 euler = {});
    void Attach(GameObject* o, const MaterialPtr& mat) const;
    bool empty() const { return parts_.empty(); }

private:
    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::vector<Mesh::Part> parts_;
};

// The faces of m turned toward `front` (a unit direction), or all the others.
Mesh FacesToward(const Mesh& m, Vec3 front, bool keepThose = true);

// A flat detail standing out of a wall (a window, a rib), its `front`
// turned away from the wall: the face it has against the wall is inside or
// on it and never shows, so it goes; from far away only the front is drawn,
// the thin edges left out too (MeshRenderer::farMesh).
void WallDetail(GameObject* piece, Vec3 front);

// Whether a look's list of accessories names `what`.
bool HasTag(const std::vector<std::string>& list, const char* what);

}  // namespace meshkit

// Adds coloured pieces under one parent. Pieces are static by default, so
// that Finish() can merge them (see BatchAndPrune).
class PropBuilder {
public:
    PropBuilder(World& world, Transform* parent, MaterialPtr material, bool isStatic = true)
        : world_(world), parent_(parent), material_(std::move(material)), isStatic_(isStatic) {}

    // A box by centre and size, optionally turned by Euler angles.
    GameObject* Box(Vec3 center, Vec3 size, Color c, Vec3 euler = {});
    // An upright cylinder standing on base, optionally turned about base.
    GameObject* Cylinder(Vec3 base, float radius, float height, int sides, Color c, Vec3 euler = {});
    // Any mesh, placed at position with Euler angles.
    GameObject* Piece(Mesh mesh, Vec3 position, Vec3 euler = {}, const char* name = "Piece");

    // The same builder for another parent or material.
    PropBuilder Under(Transform* parent) const { return {world_, parent, material_, isStatic_}; }
    PropBuilder With(MaterialPtr material, bool isStatic) const {
        return {world_, parent_, std::move(material), isStatic};
    }
    Transform* parent() const { return parent_; }
    World& world() const { return world_; }

private:
    World& world_;
    Transform* parent_;
    MaterialPtr material_;
    bool isStatic_;
};

// Merges the static pieces under root (StaticBatch) and destroys the
// pieces that did nothing but draw, so that clones of a template do not
// carry hundreds of switched-off objects. Returns the merged mesh count.
int BatchAndPrune(GameObject* root, StaticBatch::Slicing slicing = {});

}  // namespace td
