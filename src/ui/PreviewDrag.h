#pragma once

#include "core/ModulesFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvents.h"

namespace td {

// The area over the preview: a drag turns the model, a flick spins it.
class PreviewDrag : public Component, public IDragHandler {
    TD_COMPONENT(PreviewDrag)
public:
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    float velocity_ = 0;  // canvas units per second, smoothed
};

}  // namespace td
