#include "engine/render/StaticBatch.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

namespace {

// Faces exactly along an axis (boxes and caps): within a rounding of it.
bool Along(float component, float sign) { return component * sign >= 0.99999f; }

// The merged mesh without the triangles a camera behind it (less z) never
// sees: the faces turned to +z, away from it. Vertices no kept triangle
// uses go too.
Mesh WithoutHiddenFaces(const Mesh& m) {
    Mesh out;
    std::vector<uint32_t> remap(m.positions.size(), UINT32_MAX);
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t v[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        bool away = true;
        for (uint32_t i : v) away = away && Along(m.normals[i].z, 1);
        if (away) continue;
        for (uint32_t i : v) {
            if (remap[i] == UINT32_MAX) {
                remap[i] = static_cast<uint32_t>(out.positions.size());
                out.positions.push_back(m.positions[i]);
                out.normals.push_back(m.normals[i]);
                out.colors.push_back(i < m.colors.size() ? m.colors[i] : Color{});
                out.uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vec2{});
            }
            out.indices.push_back(remap[i]);
        }
    }
    out.MarkChanged();
    return out;
}

}  // namespace

int StaticBatch::Combine(GameObject* root, Slicing slicing) {
    assert(root);
    if (!root) return 0;
    // The root may be asleep or a template (segments are batched once, on
    // the templates the pool clones): what counts is whether a part would
    // show once the root does, so a part hidden on its own stays out.
    std::vector<MeshRenderer*> found;
    root->GetComponentsInChildren<MeshRenderer>(found, true);
    auto showsWithRoot = [root](const MeshRenderer* r) {
        for (const Transform* t = &r->transform(); t && t != &root->transform(); t = t->parent())
            if (!t->gameObject()->activeSelf()) return false;
        return true;
    };
    struct Group {
        Material* material;
        MaterialPtr materialPtr;
        int layer;
        int slice;
        int band;
        std::vector<Mesh::Part> parts, farParts;
        std::vector<MeshRenderer*> sources;
    };
    std::vector<Group> groups;
    // Slices of pieces longer than a slice, apart from the slices proper.
    constexpr int kLongSlice = 1 << 20;
    Mat4 toRoot = root->transform().worldToLocalMatrix();
    for (MeshRenderer* r : found) {
        if (!r->isStatic || !r->enabled() || !r->mesh || r->mesh->positions.empty() || !showsWithRoot(r)) continue;
        // Shadows follow one caster each; a merged caster would cast one big blob.
        if (r->castsBlobShadow) continue;
        int layer = r->gameObject()->layer();
        const Mat4 place = toRoot * r->transform().localToWorldMatrix();
        const Bounds inRoot = r->mesh->bounds().Transformed(place);
        int slice = 0;
        if (slicing.length > 0) {
            slice = static_cast<int>(std::floor(inRoot.center.z / slicing.length));
            if (inRoot.size().z > slicing.length) slice += kLongSlice;
        }
        const float x = inRoot.center.x;
        const int band = slicing.sideBand > 0 && std::fabs(x) > slicing.sideBand ? (x < 0 ? -1 : 1) : 0;
        Group* g = nullptr;
        for (Group& candidate : groups)
            if (candidate.material == r->material.get() && candidate.layer == layer && candidate.slice == slice &&
                candidate.band == band)
                g = &candidate;
        if (!g) {
            groups.push_back({r->material.get(), r->material, layer, slice, band, {}, {}, {}});
            g = &groups.back();
        }
        g->parts.push_back({r->mesh.get(), place});
        g->farParts.push_back({r->farMesh ? r->farMesh.get() : r->mesh.get(), place});
        g->sources.push_back(r);
    }
    int made = 0;
    for (Group& g : groups) {
        if (g.sources.size() < 2) continue;  // nothing to gain
        auto mesh = std::make_shared<Mesh>(Mesh::Combine(g.parts));
        GameObject* child = root->world().CreateObject(kChildName, &root->transform());
        child->transform().SetLocalPosition({});
        child->transform().SetLocalRotation({});
        child->transform().SetLocalScale(Vec3::One());
        child->SetLayer(g.layer);
        auto* merged = child->AddComponent<MeshRenderer>(mesh, g.materialPtr);
        // Faces seen from behind show only where the material draws both sides.
        if (!g.material || g.material->cullBack) {
            auto ahead = std::make_shared<Mesh>(WithoutHiddenFaces(*mesh));
            auto far = std::make_shared<Mesh>(WithoutHiddenFaces(Mesh::Combine(g.farParts)));
            if (ahead->indices.size() < mesh->indices.size()) merged->aheadMesh = std::move(ahead);
            if (far->indices.size() < mesh->indices.size()) merged->farMesh = std::move(far);
        }
        for (MeshRenderer* r : g.sources) r->SetEnabled(false);
        ++made;
    }
    return made;
}

}  // namespace td
