/*
 * Packs glyph bitmaps into texture pages along horizontal shelves. Add has Place reserve a padded
 * box, opens a new page when the last one has no room, then copies the texels inside the padding.
 * Only the last page is tried, so gaps in earlier ones stay unused.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/UIDrawBuilder.h"

namespace td {

// maxHeight_ reads initialHeight_, which works because the header declares them in that order.
GlyphAtlas::GlyphAtlas(int width, int initialHeight, int maxHeight, int padding, int channels)
    : width_(std::max(16, width)),
      initialHeight_(std::max(16, initialHeight)),
      maxHeight_(std::max(initialHeight_, maxHeight)),
      padding_(std::max(0, padding)),
      channels_(channels == 4 ? 4 : 1) {}

// The version moves on instead of restarting, so a holder of an older value sees a change.
void GlyphAtlas::Clear() {
    pages_.clear();
    ++version_;
}

void GlyphAtlas::NewPage() {
    PageData p;
    p.tex = std::make_unique<UITexture>();
    p.tex->id = NewUITextureId();
    p.tex->width = width_;
    p.tex->height = initialHeight_;
    p.tex->channels = channels_;
    p.tex->version = 1;
    p.tex->pixels.assign(static_cast<size_t>(width_) * initialHeight_ * channels_, 0);
    pages_.push_back(std::move(p));
    ++version_;
}

bool GlyphAtlas::Place(PageData& p, int w, int h, int& x, int& y) {
    // The best shelf: tall enough, wasting the least height.
    Shelf* best = nullptr;
    for (Shelf& s : p.shelves)
        if (s.height >= h && s.x + w <= width_ && (!best || s.height < best->height)) best = &s;
    // For h = 20 a shelf up to 32 high is taken at once. A taller one serves only when the page
    // has no height left for a new shelf.
    if (best && best->height <= h + h / 2 + 2) {
        x = best->x;
        y = best->y;
        best->x += w;
        return true;
    }
    // A new shelf, growing the page when needed.
    if (p.usedHeight + h > maxHeight_) {
        if (!best) return false;
        x = best->x;
        y = best->y;
        best->x += w;
        return true;
    }
    int needed = p.usedHeight + h;
    UITexture& t = *p.tex;
    if (needed > t.height) {
        // A 256-high page that needs 600 goes to 512, then 1024. Capping at maxHeight_ still
        // leaves enough, as the test above ruled out larger needs.
        int nh = t.height;
        while (nh < needed) nh *= 2;
        nh = std::min(nh, maxHeight_);
        t.pixels.resize(static_cast<size_t>(t.width) * nh * channels_, 0);  // rows below: texels keep their place
        t.height = nh;
    }
    p.shelves.push_back({p.usedHeight, h, w});
    x = 0;
    y = p.usedHeight;
    p.usedHeight += h;
    return true;
}

bool GlyphAtlas::Add(int w, int h, const uint8_t* pixels, int pitch, Entry& out) {
    int pw = w + 2 * padding_, ph = h + 2 * padding_;
    if (w < 0 || h < 0 || pw > width_ || ph > maxHeight_) return false;
    if (pages_.empty()) NewPage();
    int x = 0, y = 0, page = static_cast<int>(pages_.size()) - 1;
    if (!Place(pages_[page], pw, ph, x, y)) {
        NewPage();
        page = static_cast<int>(pages_.size()) - 1;
        if (!Place(pages_[page], pw, ph, x, y)) return false;
    }
    UITexture& t = *pages_[page].tex;
    const size_t c = static_cast<size_t>(channels_);
    for (int r = 0; r < h; ++r)
        std::memcpy(&t.pixels[(static_cast<size_t>(y + padding_ + r) * t.width + x + padding_) * c],
                    pixels + static_cast<size_t>(r) * pitch, static_cast<size_t>(w) * c);
    ++t.version;
    ++version_;
    out = {page, x + padding_, y + padding_, w, h};
    return true;
}

}  // namespace td
