// Pointer events of the interface and the small callback lists controls
// expose (onClick, onValueChanged).
//
// A component takes part in pointer handling by also deriving from one of
// the handler interfaces below; the interface system finds it on the touched
// object or the nearest ancestor that has one, as an editor's event system
// would.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace td {

template <class... Args>
class UIEvent {
public:
    using Fn = std::function<void(Args...)>;
    void AddListener(Fn fn) { Writable().push_back(std::move(fn)); }
    void RemoveAllListeners() {
        if (list_.use_count() == 1)
            list_->clear();
        else
            list_.reset();
    }
    int listenerCount() const { return list_ ? static_cast<int>(list_->size()) : 0; }
    void Invoke(Args... args) const {
        // A listener may add or clear listeners. The list is copied on
        // write while a call holds it, so this call goes on with the
        // listeners it started with, and a plain call allocates nothing.
        if (!list_ || list_->empty()) return;
        const std::shared_ptr<std::vector<Fn>> hold = list_;
        for (auto& f : *hold)
            if (f) f(args...);
    }

private:
    std::vector<Fn>& Writable() {
        if (!list_)
            list_ = std::make_shared<std::vector<Fn>>();
        else if (list_.use_count() > 1)  // held by a call or shared with a copy
            list_ = std::make_shared<std::vector<Fn>>(*list_);
        return *list_;
    }
    std::shared_ptr<std::vector<Fn>> list_;
};

struct PointerEventData {
    int finger = 0;
    Vec2 position{};       // screen pixels, y up
    Vec2 delta{};          // since the last event of this finger
    Vec2 pressPosition{};  // where it went down
    bool dragging = false;
    bool eligibleForClick = true;
    ObjectHandle pressed;  // object that took the press (may be absent)
    ObjectHandle hit;      // topmost element under the pointer at this event
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Down and up on the same element without a drag taking over.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Every frame while a press taken by this element is held.
struct IPointerHeldHandler {
    virtual ~IPointerHeldHandler() = default;
    virtual void OnPointerHeld(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    // At the press, before any drag: a chance to stop running motion.
    virtual void OnInitializePotentialDrag(PointerEventData& e) {}
    virtual void OnBeginDrag(PointerEventData& e) {}
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData& e) {}
};

}  // namespace td
