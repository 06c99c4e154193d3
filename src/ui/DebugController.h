// The on-screen debug label: other code appends lines to it through
// Modules::textDebug; it keeps the last 30 and can show the frame rate.
#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"

namespace td {

class DebugController : public Component {
    TD_COMPONENT(DebugController)
public:
    LabelRef textDebug;
    bool checkFPS = false;

    static constexpr int kMaxLines = 30;

    void VisitReferences(ReferenceVisitor& v) override { v(textDebug.object); }
    void Awake() override;
    void Start() override;
    void ShowFPS();
    void ClearText();

    // The last kMaxLines lines of a text (all of it when it has no more).
    static std::string LastLines(const std::string& text);
};

}  // namespace td
