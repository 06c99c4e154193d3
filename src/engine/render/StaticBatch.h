// Static batching: the static meshes under a root that share a material and
// a layer become one mesh, so a track segment full of props is a handful of
// draw calls instead of hundreds.
//
// The merged meshes are placed in the root's space on a new child, so the
// root (a segment) may still move as a whole; the merged parts must not
// move on their own afterwards. The root itself may be inactive or a
// template; parts switched off on their own (or under an inactive child)
// are left out. Their renderers are switched off, not
// removed, so game code that looks them up still finds them.
#pragma once

namespace td {

class GameObject;

struct StaticBatch {
    static constexpr const char* kChildName = "StaticBatch";
    // Returns the number of merged meshes made (0: nothing to merge).
    static int Combine(GameObject* root);
};

}  // namespace td
