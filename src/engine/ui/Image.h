// Images: plain, nine-sliced or filled (bars, radial count-downs), from a
// sprite or drawn procedurally as a rounded panel with a soft shadow.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawBuilder.h"

namespace td {

// A picture, or part of one, in a texture. The sprite may own its texture
// (pictures made or downloaded at run time) or point at one kept elsewhere.
struct Sprite {
    std::shared_ptr<UITexture> ownedTexture;
    const UITexture* texture = nullptr;
    UVRect uv{};
    Vec4 border{};  // nine-slice borders in texels: left, bottom, right, top
    Vec2 size{};    // texels

    // A sprite covering the whole of a texture it owns.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<UITexture> tex);
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: horizontal Left 0 / Right 1; vertical Bottom 0 /
// Top 1; radial Bottom 0, Right 1, Top 2, Left 3.
enum FillOrigin : int { kFillLeft = 0, kFillRight = 1, kFillBottom = 0, kFillTop = 1 };
enum RadialOrigin : int { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

class Image : public Graphic {
    TD_COMPONENT(Image)
public:
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    // A rounded panel drawn without a sprite when > 0 (canvas units).
    float cornerRadius = 0;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.35f};
    Vec2 shadowOffset{0, -4};
    float shadowSoftness = 10;

    void Populate(UIDrawBuilder& b, const UIDrawContext& ctx) override;

    // The rect a horizontal or vertical fill covers, for a given rect.
    Rect2 FilledRect(const Rect2& r) const;
    // The radial fill as a polygon around the centre (first point), with
    // points in the rect; returns the count (0 when empty, up to 7).
    int RadialPolygon(const Rect2& r, Vec2 out[7]) const;
};

// The procedural shapes texture (one channel): a rounded box and its soft
// shadow, nine-sliced by rounded panels.
const UITexture& UIShapesTexture();

}  // namespace td
