/*
 * Works out the size a layout group reserves for a child: its rect's size, overridden by an
 * enabled LayoutElement.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

namespace td {

Vec2 LayoutSizeOf(const UIRect& r) {
    Vec2 s = r.rect().size();
    if (const LayoutElement* e = r.gameObject()->GetComponent<LayoutElement>(); e && e->enabled()) {
        if (e->preferredWidth >= 0) s.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.y = e->preferredHeight;
        // Minimums come last and win: preferred 40 with minimum 60 gives 60.
        if (e->minWidth >= 0) s.x = std::max(s.x, e->minWidth);
        if (e->minHeight >= 0) s.y = std::max(s.y, e->minHeight);
    }
    return s;
}

}  // namespace td
