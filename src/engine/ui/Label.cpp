/*
 * Turns a label's text into cached glyph quads and draws them. Refresh is the way in: it compares
 * the inputs with the key of the last layout and, on a change, parses the tags, lays the text out,
 * shrinks it and cuts it, in that order. Layouts are in pixels with y down; dividing by the pixels
 * per unit gives canvas units, where y goes up. Colours, outline and shadow are applied in
 * Populate and need no new layout.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphemes.h"
#include "engine/ui/UIDrawBuilder.h"
#include "engine/ui/UIRect.h"

namespace td {

namespace {
float HAlign(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float VAlign(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }  // 0 top
// Left and right swapped, for a label laid out mirrored.
TextAnchor Mirror(TextAnchor a) {
    // The row start stays and the column is reflected: MiddleLeft, 3, becomes 3 - 0 + 2 = 5,
    // MiddleRight.
    const int i = static_cast<int>(a);
    return static_cast<TextAnchor>(i - i % 3 + (2 - i % 3));
}
}  // namespace

TextAnchor Label::shownAlignment() const {
    const UIRect* r = gameObject() ? gameObject()->GetComponent<UIRect>() : nullptr;
    return r && r->mirrored() ? Mirror(alignment) : alignment;
}

float Label::PixelsPerUnit() const {
    if (!gameObject()) return 1;
    const Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    return c ? c->scaleFactor() : 1;
}

bool Label::KeyMatches(const Rect2& r, float ppu) const {
    const TextEngine& e = GetTextEngine();
    // The rect counts only where it can change the result: width for wrapping, shrinking or
    // cutting, height for shrinking alone. A new layout input must be added here and in Refresh,
    // or stale layouts stay.
    const bool sizeMatters = wrap || bestFit || ellipsis;
    return key_.engine == &e && key_.generation == e.generation() && key_.text == text && key_.font == font.id &&
           key_.fontSize == fontSize && key_.ppu == ppu && key_.rich == richText && key_.wrap == wrap &&
           key_.bestFit == bestFit && key_.ellipsis == ellipsis && key_.minFontSize == minFontSize &&
           key_.lineSpacing == lineSpacing && key_.alignment == static_cast<int>(shown_) &&
           (!sizeMatters || (key_.width == r.width() && (!bestFit || key_.height == r.height())));
}

void Label::LayoutAt(float size, float ppu, float boxWidth, TextLayout& out, const RichText* rich) {
    TextLayoutRequest req;
    // A cut wins over the source text, so Refresh clears cut_ before measuring afresh. Passing
    // `rich` skips the cut, which lets preferredWidth measure the whole text.
    req.text = !cut_.empty() && !rich ? std::string_view(cut_)
               : richText             ? std::string_view((rich ? rich : &rich_)->plain)
                                      : std::string_view(text);
    req.font = font;
    req.pixelSize = std::max(1.0f, std::round(size * ppu));
    req.maxWidth = wrap && boxWidth > 0 ? boxWidth * ppu : 0;
    req.lineSpacing = lineSpacing;
    req.align = HAlign(shown_);
    GetTextEngine().Layout(req, out);
}

void Label::Refresh(const Rect2& r, float ppu, bool mirrored) {
    // Set before the key is compared, since KeyMatches and LayoutAt read shown_.
    shown_ = mirrored ? Mirror(alignment) : alignment;
    if (KeyMatches(r, ppu)) return;
    const TextEngine& e = GetTextEngine();
    key_.text = text;
    key_.font = font.id;
    key_.fontSize = fontSize;
    key_.ppu = ppu;
    key_.width = r.width();
    key_.height = r.height();
    key_.rich = richText;
    key_.wrap = wrap;
    key_.bestFit = bestFit;
    key_.ellipsis = ellipsis;
    key_.minFontSize = minFontSize;
    key_.lineSpacing = lineSpacing;
    key_.alignment = static_cast<int>(shown_);
    key_.engine = &e;
    key_.generation = e.generation();

    if (richText)
        ParseRichText(text, rich_);
    else
        rich_.Clear();

    shownSize_ = fontSize;
    cut_.clear();
    LayoutAt(fontSize, ppu, r.width(), layout_);
    // Compared in pixels with half a pixel of slack; wrapped text is tested by height alone.
    auto fits = [&](const TextLayout& l) {
        return l.height <= r.height() * ppu + 0.5f && (wrap || l.width <= r.width() * ppu + 0.5f);
    };
    if (bestFit && !fits(layout_) && minFontSize < fontSize) {
        // Largest whole size that fits, by bisection.
        int lo = static_cast<int>(std::ceil(minFontSize)), hi = static_cast<int>(std::floor(fontSize)) - 1;
        // Stays at the smallest size when nothing fits, so the text may then overflow. From 28
        // down to 10 the first try is (10 + 27) / 2 = 18; if it fits, 19 to 27 remain.
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            LayoutAt(static_cast<float>(mid), ppu, r.width(), scratch_);
            if (fits(scratch_)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        shownSize_ = static_cast<float>(best);
        // scratch_ holds the last size tried, which need not be the best one, so the winner is
        // laid out again.
        LayoutAt(shownSize_, ppu, r.width(), layout_);
    }
    if (ellipsis && !wrap && layout_.width > r.width() * ppu + 0.5f) CutWithEllipsis(r, ppu);
}

// The most characters (whole grapheme clusters) that fit with the "…"
// after them, by bisection on the count.
void Label::CutWithEllipsis(const Rect2& r, float ppu) {
    const std::string& source = richText ? rich_.plain : text;
    static constexpr const char* kEllipsis = "\xE2\x80\xA6";
    const size_t clusters = CountGraphemes(source);
    // The whole text is already known to be too wide, so the search ends one cluster short: 6
    // clusters give 0 to 5. If nothing fits, best stays 0 and the ellipsis stands alone.
    size_t lo = 0, hi = clusters > 0 ? clusters - 1 : 0, best = 0;
    while (lo <= hi) {
        const size_t mid = (lo + hi) / 2;
        cut_ = TruncateGraphemes(source, mid, source.size()) + kEllipsis;
        LayoutAt(shownSize_, ppu, r.width(), scratch_);
        if (scratch_.width <= r.width() * ppu + 0.5f) {
            best = mid;
            lo = mid + 1;
        } else {
            // Counts are unsigned: mid - 1 at 0 would wrap round and the loop would run on.
            if (mid == 0) break;
            hi = mid - 1;
        }
    }
    std::string kept = TruncateGraphemes(source, best, source.size());
    // No space before the ellipsis: "Jean-…", not "Jean …".
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    cut_ = kept + kEllipsis;
    LayoutAt(shownSize_, ppu, r.width(), layout_);
}

const TextLayout& Label::layout() {
    const UIRect* rt = gameObject() ? gameObject()->GetComponent<UIRect>() : nullptr;
    Refresh(rt ? rt->rect() : Rect2{}, PixelsPerUnit(), rt && rt->mirrored());
    return layout_;
}

const RichText& Label::parsedText() {
    layout();
    return rich_;
}

float Label::preferredWidth() {
    float ppu = PixelsPerUnit();
    if (richText) ParseRichText(text, measureRich_);
    // Full font size and a box width of 0, so wrapping, shrinking and the ellipsis play no part.
    // The separate parse and scratch_ leave the cached layout intact.
    LayoutAt(fontSize, ppu, 0, scratch_, &measureRich_);
    return scratch_.width / ppu;
}

float Label::preferredHeight() { return layout().height / PixelsPerUnit(); }

float Label::shownFontSize() {
    layout();
    return shownSize_;
}

int Label::lineCount() { return layout().lineCount; }

const std::string& Label::shownText() {
    layout();
    return cut_.empty() ? text : cut_;
}

Vec2 Label::BlockOrigin(const Rect2& r, float ppu) const {
    const float bw = layout_.width / ppu, bh = layout_.height / ppu;
    // A wrapped block spans the rect, so its horizontal offset is 0. Otherwise the block itself is
    // moved: 40 wide, centred in 100, it starts 30 in.
    const float blockW = wrap && r.width() > 0 ? r.width() : bw;
    return {r.min.x + (r.width() - blockW) * HAlign(shown_), r.max.y - (r.height() - bh) * VAlign(shown_)};
}

Rect2 Label::TextBounds(const UIDrawContext& ctx) {
    const float ppu = ctx.pixelsPerUnit > 0 ? ctx.pixelsPerUnit : 1;
    Refresh(ctx.rect, ppu, ctx.mirrored);
    if (layout_.lineCount == 0 || layout_.width <= 0) return {};
    // The widest line sets the block: lines stand aligned within it, and
    // it within the rect (a wrapped block is the rect's width).
    const Vec2 o = BlockOrigin(ctx.rect, ppu);
    const float bw = layout_.width / ppu, bh = layout_.height / ppu;
    const float blockW = wrap && ctx.rect.width() > 0 ? ctx.rect.width() : bw;
    const float x = o.x + (blockW - bw) * HAlign(shown_);
    return {{x, o.y - bh}, {x + bw, o.y}};
}

void Label::Populate(UIDrawBuilder& b, const UIDrawContext& ctx) {
    const float ppu = ctx.pixelsPerUnit > 0 ? ctx.pixelsPerUnit : 1;
    Refresh(ctx.rect, ppu, ctx.mirrored);
    if (layout_.quads.empty()) return;
    const Vec2 origin = BlockOrigin(ctx.rect, ppu);
    float left = origin.x, top = origin.y;
    // Snap the block to whole pixels so glyphs stay crisp.
    const Affine2& m = b.transform();
    // The correction is found in transformed coordinates and divided by the scale: an x of 10.3 at
    // scale 2 moves by -0.3 / 2 = -0.15. The tests for 0 guard these divisions.
    if (m.IsAxisAligned() && m.a != 0 && m.d != 0) {
        Vec2 s = m.Apply({left, top});
        left += (std::round(s.x) - s.x) / m.a;
        top += (std::round(s.y) - s.y) / m.d;
    }
    // The engine aligned lines within maxWidth when wrapping, within the
    // widest line otherwise.
    const Color base = DrawColor(ctx);
    const float inv = 1.0f / ppu;
    const float hTotal = std::max(1.0f, layout_.height);

    auto emit = [&](Vec2 offset, const Color* fixed) {
        for (const GlyphQuad& q : layout_.quads) {
            if (!q.texture) continue;
            // A colour glyph keeps its own colours: only the label's fading
            // reaches it, and no shadow or outline copy of it is drawn.
            if (q.colour && fixed) continue;
            Color c = base;
            if (q.colour) {
                c = {1, 1, 1, base.a};
            } else if (fixed) {
                c = {fixed->r, fixed->g, fixed->b, fixed->a * base.a};
            } else if (const Color* tag = rich_.spans.empty() ? nullptr : rich_.ColorAt(q.source)) {
                c = {tag->r * tint.r * ctx.tint.r, tag->g * tint.g * ctx.tint.g, tag->b * tint.b * ctx.tint.b,
                     tag->a * base.a};
            }
            Color ct = c, cb = c;
            if (ctx.gradient && !fixed && !q.colour) {
                // Sampled over the whole block, not per glyph: in a block 80 high, a quad from 20
                // to 40 runs from At(0.25) to At(0.5).
                Color g0 = ctx.gradient->At(q.y0 / hTotal), g1 = ctx.gradient->At(q.y1 / hTotal);
                ct = {c.r * g0.r, c.g * g0.g, c.b * g0.b, c.a * g0.a};
                cb = {c.r * g1.r, c.g * g1.g, c.b * g1.b, c.a * g1.a};
            }
            // Layout y grows downward and rect y upward, so y1 gives the lower edge.
            Rect2 gr{{left + q.x0 * inv + offset.x, top - q.y1 * inv + offset.y},
                     {left + q.x1 * inv + offset.x, top - q.y0 * inv + offset.y}};
            float tw = static_cast<float>(q.texture->width), th = static_cast<float>(q.texture->height);
            UVRect uv{q.tx / tw, q.ty / th, (q.tx + q.tw) / tw, (q.ty + q.th) / th};
            b.Rect(q.texture, gr, uv, cb, ct);
        }
    };
    // Added back to front: shadow, outline copies, then the face. With both effects on, a glyph
    // can cost 10 quads.
    if (shadow && shadowColor.a > 0) emit(shadowOffset, &shadowColor);
    if (outline && outlineColor.a > 0 && outlineWidth > 0) {
        // 0.7071 is about 1 / √2, so diagonal copies lie as far out as straight ones: 1.5 gives
        // about 1.06 on each axis.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        const Vec2 offs[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vec2& o : offs) emit(o, &outlineColor);
    }
    emit({0, 0}, nullptr);
}

}  // namespace td
