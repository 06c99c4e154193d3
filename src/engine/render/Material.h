// How a mesh looks: colour, an optional texture, named float properties the
// game animates, and how it blends.
//
// Materials are shared: every renderer that holds the same MaterialPtr
// changes colour together, as a scenery set's material should.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace td {

enum class BlendMode {
    Opaque,    // depth-written, drawn front to back
    Alpha,     // src-alpha blend, drawn back to front after the opaque ones
    Additive,  // glows: adds light, drawn with the alpha ones
};

class Material {
public:
    Material() = default;
    explicit Material(Color c, BlendMode b = BlendMode::Opaque) : color(c), blend(b) {}

    std::string name;
    Color color{1, 1, 1, 1};  // multiplies the vertex colours
    TexturePtr texture;       // none: white
    BlendMode blend = BlendMode::Opaque;
    // Per-face normals from the screen-space slope of the surface, so merged
    // and curved geometry stays faceted.
    bool flat = true;
    // No lighting: the colour as it is (sky props, glows, shadows).
    bool unlit = false;
    bool fog = true;
    bool cullBack = true;
    // Within a blend mode, lower draws first (a backdrop behind the scenery).
    int renderQueue = 0;

    // Named floats ("_Rotation", "_Glow"); unknown names read as `fallback`.
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0) const;
    bool HasFloat(const std::string& property) const;

    bool IsTransparent() const { return blend != BlendMode::Opaque; }

private:
    // A handful per material: a flat list beats a map here.
    std::vector<std::pair<std::string, float>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

// The glow property the lit shader adds on top of the light, 0..1.
inline constexpr const char* kMaterialGlow = "_Glow";

}  // namespace td
