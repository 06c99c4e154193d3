// A surface that reports a touch going down, every frame it is held, and
// its release, with screen positions (pixels, y up). The play screen's swipe
// and double-tap reading sits on one that covers the screen, under the
// buttons, so a touch that starts on a button never reaches it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIEvents.h"

namespace td {

class TouchSurface : public Component,
                     public IPointerDownHandler,
                     public IPointerHeldHandler,
                     public IPointerUpHandler {
    TD_COMPONENT(TouchSurface)
public:
    UIEvent<Vec2> onDown;
    UIEvent<Vec2> onHeld;
    UIEvent<Vec2> onUp;

    void OnPointerDown(PointerEventData& e) override { onDown.Invoke(e.position); }
    void OnPointerHeld(PointerEventData& e) override { onHeld.Invoke(e.position); }
    void OnPointerUp(PointerEventData& e) override { onUp.Invoke(e.position); }
};

}  // namespace td
