// Triangle meshes: positions, normals, vertex colours, uvs and indices.
//
// Low-poly and flat-shaded: the primitives give every face its own vertices
// so each face has one normal and one colour. A mesh carries a version that
// the renderer compares against its uploaded copy; change the arrays, then
// call MarkChanged() and the next frame re-uploads it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace td {

class Mesh {
public:
    Mesh();
    // A copy is a new mesh (its own id) with the same arrays.
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh& o);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      // one per position
    std::vector<Color> colors;      // one per position; empty reads as white
    std::vector<Vec2> uvs;          // one per position; empty reads as (0, 0)
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

    // Never reused within a process; the renderer keys its buffers by it.
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    // Call after changing the arrays: bumps the version, refreshes the bounds.
    void MarkChanged();
    const Bounds& bounds() const { return bounds_; }
    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Sizes of the arrays agree and every index points at a vertex.
    bool IsValid() const;

    // Every vertex gets this colour.
    void SetColor(Color c);

    // Centred on the origin.
    static Mesh Box(Vec3 size, Color color = {});
    // Upright along y, base at y = 0, `segments` flat sides (at least 3).
    static Mesh Cylinder(float radius, float height, int segments = 12, Color color = {});
    // Flat in x-z facing up, centred; `divisions` squares along each side.
    static Mesh Plane(float width, float depth, int divisions = 1, Color color = {});
    // Facing -z (toward a camera behind it) in the x-y plane, centred, uvs 0..1.
    static Mesh Quad(float width, float height, Color color = {});

    // One mesh from many, each placed by its matrix, so static scenery can
    // go to the GPU as one buffer and one draw call.
    struct Part {
        const Mesh* mesh = nullptr;
        Mat4 transform{};
    };
    static Mesh Combine(std::span<const Part> parts);

private:
    static uint64_t NextId();
    uint64_t id_;
    uint32_t version_ = 1;
    Bounds bounds_{};
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace td
