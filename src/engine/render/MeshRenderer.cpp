/*
 * Places the mesh's bounds through the object's matrix, or falls back to its position without a
 * mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/GameObject.h"

namespace td {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {transform().position(), {}};
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace td
