// The animated "Loading" text: the word, then one, two, three dots and none
// again, one step a second.
#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"

namespace td {

class TextLoading : public Component {
    TD_COMPONENT(TextLoading)
public:
    LabelRef textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    static constexpr float kFirstStep = 0.25f;
    static constexpr float kStep = 1.0f;

    void VisitReferences(ReferenceVisitor& v) override { v(textLoading.object); }
    // Starts (or restarts) the animation with the word of the current language.
    void CallStart();
    void UpdateText();
};

}  // namespace td
