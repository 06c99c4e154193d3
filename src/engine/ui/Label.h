// A text label of the interface toolkit: font, size, colour, the colour
// tags of rich text, alignment, wrapping, shrink-to-fit, outline and shadow;
// a UIGradient on the same object shades it top to bottom.
//
// Layout is cached and redone only when something that changes it does, so
// a steady label costs nothing but its quads each frame.
#pragma once

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextEngine.h"
#include "engine/ui/UIGradient.h"

namespace td {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Label : public Graphic {
    TD_COMPONENT(Label)
public:
    std::string text;
    float fontSize = 28;  // canvas units
    Font font{};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;  // wrap at the rect's width
    // Shrink the size (down to minFontSize) until the text fits the rect.
    bool bestFit = false;
    float minFontSize = 10;
    float lineSpacing = 1;
    // One line that never leaves its rect: a text still too wide (after
    // shrinking, with bestFit) is cut between characters and ends with "…".
    // Plain text only; the cut is on the text's logical end, so a
    // right-to-left name loses its left end.
    bool ellipsis = false;

    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 1.5f;  // canvas units
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{1.5f, -1.5f};

    Label() { raycastTarget = false; }

    void SetText(std::string t) { text = std::move(t); }

    // Measurements in canvas units, for layout and growing backgrounds.
    // Width of the text on one line per paragraph (no wrapping).
    float preferredWidth();
    // Height of the text wrapped at the current rect width.
    float preferredHeight();
    // The size actually used after shrink-to-fit.
    float shownFontSize();
    int lineCount();
    // The alignment it is drawn with: `alignment`, with left and right
    // swapped while the label is laid out mirrored (right-to-left).
    TextAnchor shownAlignment() const;
    // The text as laid out: `text`, or its cut with the ellipsis.
    const std::string& shownText();
    // The current layout (pixels) and the text without its tags.
    const TextLayout& layout();
    const RichText& parsedText();

    void Populate(UIDrawBuilder& b, const UIDrawContext& ctx) override;
    // The box of its lines as laid out for a draw context (the widest
    // line's width, every line's height), in the context's rect
    // coordinates; empty when there is no text.
    Rect2 TextBounds(const UIDrawContext& ctx);

private:
    float PixelsPerUnit() const;
    // Lays the text out for a rect and scale, unless nothing changed.
    void Refresh(const Rect2& rect, float ppu, bool mirrored);
    void LayoutAt(float size, float ppu, float boxWidth, TextLayout& out, const RichText* rich = nullptr);
    void CutWithEllipsis(const Rect2& rect, float ppu);
    // The text block's top-left corner in a rect, by the shown alignment.
    Vec2 BlockOrigin(const Rect2& rect, float ppu) const;

    struct Key {
        std::string text;
        int font = -1;
        float fontSize = 0, ppu = 0, width = -1, height = -1, minFontSize = 0, lineSpacing = 0;
        int alignment = -1;
        bool rich = false, wrap = false, bestFit = false, ellipsis = false;
        const TextEngine* engine = nullptr;
        unsigned generation = 0;
    };
    bool KeyMatches(const Rect2& rect, float ppu) const;

    Key key_;
    RichText rich_, measureRich_;
    TextLayout layout_, scratch_;
    float shownSize_ = 0;
    TextAnchor shown_ = TextAnchor::MiddleCenter;
    std::string cut_;  // the text with the ellipsis, when it had to be cut
};

}  // namespace td
