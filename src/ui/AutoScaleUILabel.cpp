/*
 * Sizes a label's backing from the length of its text on every frame, so a text changed by other
 * code needs no call here. Start stores the margin between backing and text in deltaWidth, and
 * Update subtracts that margin from each new backing width to size the text.
 */
#include "ui/AutoScaleUILabel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace td {

int Utf16Length(std::string_view s) {
    int units = 0;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
        // A stray or cut-off sequence advances one byte, so the scan never stalls or reads past
        // the end.
        if (!ok) {
            ++units;
            ++i;
            continue;
        }
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

// With the default fields a four-letter text gives 100 + 7 * 4 = 128.
float AutoScaleUILabel::WidthFor(std::string_view text) const {
    return widthStart + widthPerUnit * static_cast<float>(Utf16Length(text));
}

void AutoScaleUILabel::Start() {
    myText = gameObject()->GetComponent<Label>();
    const UIRect* back = background.Get();
    const UIRect* own = gameObject()->GetComponent<UIRect>();
    if (back && own) deltaWidth = back->width() - own->width();
}

void AutoScaleUILabel::Update() {
    UIRect* back = background.Get();
    Label* text = myText.Get();
    if (!back || !text) return;
    const float height = back->height();
    back->SetSizeWithCurrentAnchors(true, WidthFor(text->text));
    if (UIRect* own = gameObject()->GetComponent<UIRect>()) {
        own->SetSizeWithCurrentAnchors(true, back->width() - deltaWidth);
        own->SetSizeWithCurrentAnchors(false, height);
    }
}

}  // namespace td
