// The root of an interface: scales the 480x800 reference layout to the
// screen of the device.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UIMath.h"

namespace td {

// How the reference size maps onto a screen of another shape.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of width and height ratios by matchWidthOrHeight (0 width, 1 height)
    Expand,              // the smaller ratio: the whole reference area stays visible
    Shrink,              // the larger ratio: the reference area covers the screen
};

class Canvas : public Component {
    TD_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{480, 800};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;
    // Canvases draw in this order, lowest first; touches reach the highest first.
    int sortingOrder = 0;
    // A size of its own (pixels) instead of the screen's, when both are > 0.
    Vec2 screenSizeOverride{0, 0};

    Vec2 screenSize() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The canvas in canvas units: (0,0) to the screen size over the scale.
    Rect2 CanvasRect() const;
    // Not inside another canvas (a nested one is just part of its parent).
    bool IsRootCanvas() const;

    static float ScaleFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match);
    // The screen size every canvas uses (the interface system keeps it current).
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All();

    Canvas() = default;
    Canvas(const Canvas& o) = default;
    ~Canvas() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace td
