/*
 * Converts between screen pixels and canvas units and keeps the list of enabled canvases. The
 * screen size is shared by all canvases except those with an override; scaleFactor derives the
 * ratio from it and CanvasRect divides by that ratio. A canvas joins the list in OnEnable and
 * leaves it in OnDisable, OnDestroy or its destructor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRect.h"

namespace td {

namespace {
Vec2 gScreen{480, 800};
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

void Canvas::SetScreenSize(Vec2 pixels) { gScreen = pixels; }
Vec2 Canvas::ScreenSize() { return gScreen; }
const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::ScaleFor(Vec2 screen, Vec2 ref, ScreenMatchMode mode, float match) {
    // Returning 1 for an empty size keeps the divisions and logarithms below defined, and
    // CanvasRect from dividing by zero.
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // A 1080x1920 screen over 480x800 gives 2.25 and 2.4: Expand takes 2.25, Shrink takes 2.4.
    float rw = screen.x / ref.x, rh = screen.y / ref.y;
    switch (mode) {
        case ScreenMatchMode::Expand:
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend in log space so that 0.5 treats doubling width and
            // doubling height alike.
            float m = Clamp01(match);
            return std::exp2(std::log2(rw) * (1 - m) + std::log2(rh) * m);
        }
    }
    return 1;
}

Vec2 Canvas::screenSize() const {
    if (screenSizeOverride.x > 0 && screenSizeOverride.y > 0) return screenSizeOverride;
    return gScreen;
}

float Canvas::scaleFactor() const {
    return ScaleFor(screenSize(), referenceResolution, screenMatchMode, matchWidthOrHeight);
}

Rect2 Canvas::CanvasRect() const {
    Vec2 s = screenSize();
    float k = scaleFactor();
    return {{0, 0}, {s.x / k, s.y / k}};
}

bool Canvas::IsRootCanvas() const {
    GameObject* o = gameObject();
    if (!o) return true;
    for (Transform* p = o->transform().parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    if (!gameObject()->GetComponent<UIRect>()) gameObject()->AddComponent<UIRect>();
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::OnDestroy() { OnDisable(); }

// World's destructor frees objects without callbacks, so this call is what keeps a dangling
// pointer out of the list.
Canvas::~Canvas() { OnDisable(); }

}  // namespace td
