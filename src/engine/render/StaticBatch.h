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
//
// A long root (a track segment) may be cut into slices along its z and
// into bands across its x, one merged mesh each: the camera's frustum then
// skips the slices behind it and the buildings beside it that the narrow
// screen never shows, where one mesh for the whole segment would be drawn
// whole whenever any of it shows. Pieces longer than a slice (the street
// itself, a side's ground) go to slices of their own, so they do not
// stretch the others' bounds.
//
// Each merged mesh also gets stand-ins for a camera behind it
// (MeshRenderer::aheadMesh, farMesh): none of the faces it cannot see from
// there, and for far away the parts' own far meshes where they have one.
#pragma once

namespace td {

class GameObject;

// Where a root's pieces are cut apart; a piece goes whole to the slice and
// band its centre lies in. Zero: not cut that way.
struct StaticBatchSlicing {
    float length = 0;    // slice length along the root's z
    float sideBand = 0;  // pieces whose centre lies further out in x than this go to a side's own band
};

struct StaticBatch {
    static constexpr const char* kChildName = "StaticBatch";
    using Slicing = StaticBatchSlicing;
    // Returns the number of merged meshes made (0: nothing to merge).
    static int Combine(GameObject* root, Slicing slicing = {});
};

}  // namespace td
