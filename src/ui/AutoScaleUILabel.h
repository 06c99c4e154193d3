// A label whose backing grows with its text: the backing is widthStart wide
// plus widthPerUnit for each 16-bit unit of the text, and the text keeps the
// margin to the backing it had when it started. For captions whose length
// changes with the language (a pill behind a title, a value chip).
#pragma once

#include <string_view>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

namespace td {

class AutoScaleUILabel : public Component {
    TD_COMPONENT(AutoScaleUILabel)
public:
    float widthStart = 100;
    float widthPerUnit = 7;
    ComponentRef<UIRect> background;  // the backing rectangle
    LabelRef myText;                  // the text on this object, taken at start
    float deltaWidth = 0;             // backing width minus text width, at start

    void VisitReferences(ReferenceVisitor& v) override {
        v(background.object);
        v(myText.object);
    }
    void Start() override;
    void Update() override;

    // The backing width for a text: what Update gives it.
    float WidthFor(std::string_view text) const;
};

// Length of UTF-8 text in UTF-16 code units (a character beyond the basic
// plane counts two); malformed bytes count one each.
int Utf16Length(std::string_view utf8);

}  // namespace td
