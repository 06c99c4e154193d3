#pragma once

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

namespace td {

// The menu's red dots on the daily-gift and lucky-wheel buttons.
class CheckNotice : public Component {
    TD_COMPONENT(CheckNotice)
public:
    ObjectHandle _imageNoticeLuckySpin, _imageNoticeDaily;

    // The first one created, while it stands.
    static CheckNotice* Instance();
    // Shows the badges again, when the notice is in the scene.
    static void Refresh();
    void VisitReferences(ReferenceVisitor& v) override;
    void Awake() override;
    void Start() override { CheckNoticeSetting(); }
    void OnDestroy() override;
    void CheckNoticeSetting();
};

}  // namespace td
