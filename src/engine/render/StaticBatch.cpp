#include "engine/render/StaticBatch.h"

#include <cassert>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

int StaticBatch::Combine(GameObject* root) {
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
        std::vector<Mesh::Part> parts;
        std::vector<MeshRenderer*> sources;
    };
    std::vector<Group> groups;
    Mat4 toRoot = root->transform().worldToLocalMatrix();
    for (MeshRenderer* r : found) {
        if (!r->isStatic || !r->enabled() || !r->mesh || r->mesh->positions.empty() || !showsWithRoot(r)) continue;
        // Shadows follow one caster each; a merged caster would cast one big blob.
        if (r->castsBlobShadow) continue;
        int layer = r->gameObject()->layer();
        Group* g = nullptr;
        for (Group& candidate : groups)
            if (candidate.material == r->material.get() && candidate.layer == layer) g = &candidate;
        if (!g) {
            groups.push_back({r->material.get(), r->material, layer, {}, {}});
            g = &groups.back();
        }
        g->parts.push_back({r->mesh.get(), toRoot * r->transform().localToWorldMatrix()});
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
        child->AddComponent<MeshRenderer>(mesh, g.materialPtr);
        for (MeshRenderer* r : g.sources) r->SetEnabled(false);
        ++made;
    }
    return made;
}

}  // namespace td
