/*
 * Builds flat-shaded meshes from coloured quads and triangles, and hangs them on scene objects as
 * renderers. Shapes can be gathered into one merged mesh on a single object, or placed as separate
 * child objects that a later batching step combines and thins out. Another step splits a finished
 * mesh by the direction its triangles face, giving a renderer a reduced mesh and a second one for
 * its far slot.
 */
#include "content/MeshKit.h"

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"

namespace td {

namespace {

// Corners clockwise as seen from outside, as the engine's own primitives.
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
    // The normal comes from the first three corners alone, so the fourth must lie in their plane.
    const Vec3 n = Cross(b - a, c - a).Normalized();
    auto base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
        m.uvs.push_back({0, 0});
    }
    // Corners are listed clockwise but indexed in reverse, 0-2-1 and 0-3-2; a face listed the
    // other way round gets both its normal and its winding flipped.
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
}

void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color col) {
    const Vec3 n = Cross(b - a, c - a).Normalized();
    auto base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
        m.uvs.push_back({0, 0});
    }
    for (uint32_t i : {0u, 2u, 1u}) m.indices.push_back(base + i);
}

}  // namespace

namespace meshkit {

// The origin is the middle of the base. The ramp climbs from the ground at -z to full height at
// +z: length 4 and height 1 run from y 0 at z -2 to y 1 at z 2.
Mesh Wedge(float width, float height, float length, Color color) {
    Mesh m;
    const float x = width * 0.5f, z = length * 0.5f, h = height;
    Quad(m, {-x, 0, -z}, {-x, h, z}, {x, h, z}, {x, 0, -z}, color);  // slope
    Quad(m, {x, 0, z}, {x, h, z}, {-x, h, z}, {-x, 0, z}, color);    // back
    Quad(m, {-x, 0, z}, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, color);  // bottom
    Tri(m, {-x, 0, z}, {-x, h, z}, {-x, 0, -z}, color);              // left
    Tri(m, {x, 0, -z}, {x, h, z}, {x, 0, z}, color);                 // right
    m.MarkChanged();
    return m;
}

// The ridge runs along z above the middle of the base, with a gable closing each end.
Mesh Prism(float width, float height, float length, Color color) {
    Mesh m;
    const float x = width * 0.5f, z = length * 0.5f, h = height;
    Quad(m, {-x, 0, z}, {0, h, z}, {0, h, -z}, {-x, 0, -z}, color);  // left slope
    Quad(m, {x, 0, -z}, {0, h, -z}, {0, h, z}, {x, 0, z}, color);    // right slope
    Quad(m, {-x, 0, z}, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, color);  // bottom
    Tri(m, {-x, 0, -z}, {0, h, -z}, {x, 0, -z}, color);              // front gable
    Tri(m, {x, 0, z}, {0, h, z}, {-x, 0, z}, color);                 // back gable
    m.MarkChanged();
    return m;
}

void MergedMesh::Box(Vec3 c, Vec3 s, Color col, Vec3 euler) {
    meshes_.push_back(std::make_unique<Mesh>(Mesh::Box(s, col)));
    // The part keeps a plain pointer into a mesh owned through meshes_, which stays valid when
    // that vector grows because only the owning pointers move.
    parts_.push_back({meshes_.back().get(), Mat4::TRS(c, Quat::Euler(euler), Vec3::One())});
}

void MergedMesh::Cyl(Vec3 base, float r, float h, int sides, Color col, Vec3 euler) {
    meshes_.push_back(std::make_unique<Mesh>(Mesh::Cylinder(r, h, sides, col)));
    parts_.push_back({meshes_.back().get(), Mat4::TRS(base, Quat::Euler(euler), Vec3::One())});
}

void MergedMesh::Attach(GameObject* o, const MaterialPtr& mat) const {
    if (parts_.empty()) return;
    o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Combine(parts_)), mat);
}

// The front vector must be unit length and in the mesh's own space. With keepThose false the
// result is the complement: each triangle that does not face front.
Mesh FacesToward(const Mesh& m, Vec3 front, bool keepThose) {
    Mesh out;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        bool facing = true;
        // All three vertex normals must lie within about 2.5 degrees of front, as cos 2.5° is
        // roughly 0.999.
        for (size_t k = 0; k < 3; ++k) facing = facing && Dot(m.normals[m.indices[t + k]], front) > 0.999f;
        if (facing != keepThose) continue;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t i = m.indices[t + k];
            // Vertices are not shared in the result, so a quad's four become six.
            out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
            out.positions.push_back(m.positions[i]);
            out.normals.push_back(m.normals[i]);
            out.colors.push_back(i < m.colors.size() ? m.colors[i] : Color{});
            out.uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vec2{});
        }
    }
    out.MarkChanged();
    return out;
}

// For a box with front along -z, farMesh gets the one -z face, while mesh loses the +z face and
// keeps five. Fresh meshes are assigned, so another renderer sharing the old one is unaffected.
void WallDetail(GameObject* piece, Vec3 front) {
    auto* r = piece ? piece->GetComponent<MeshRenderer>() : nullptr;
    if (!r || !r->mesh) return;
    r->farMesh = std::make_shared<Mesh>(FacesToward(*r->mesh, front));
    r->mesh = std::make_shared<Mesh>(FacesToward(*r->mesh, front * -1.0f, false));
}

bool HasTag(const std::vector<std::string>& list, const char* what) {
    for (const auto& s : list)
        if (s == what) return true;
    return false;
}

}  // namespace meshkit

GameObject* PropBuilder::Piece(Mesh mesh, Vec3 position, Vec3 euler, const char* name) {
    GameObject* o = world_.CreateObject(name, parent_);
    o->transform().SetLocalPosition(position);
    if (euler.x != 0 || euler.y != 0 || euler.z != 0) o->transform().SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), material_);
    r->isStatic = isStatic_;
    return o;
}

GameObject* PropBuilder::Box(Vec3 center, Vec3 size, Color c, Vec3 euler) {
    return Piece(Mesh::Box(size, c), center, euler, "Box");
}

GameObject* PropBuilder::Cylinder(Vec3 base, float radius, float height, int sides, Color c, Vec3 euler) {
    return Piece(Mesh::Cylinder(radius, height, sides, c), base, euler, "Cylinder");
}

int BatchAndPrune(GameObject* root, StaticBatch::Slicing slicing) {
    const int made = StaticBatch::Combine(root, slicing);
    if (made == 0) return 0;
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) {
        GameObject* o = r->gameObject();
        // Only a childless object holding nothing but a disabled renderer goes; colliders, scripts
        // or children keep it alive. A renderer switched off before batching counts too.
        if (o == root || r->enabled() || o->components().size() != 1 || o->transform().childCount() != 0) continue;
        o->world().Destroy(o);
    }
    return made;
}

}  // namespace td
