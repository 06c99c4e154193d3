// Atlas pages for glyphs, single-channel coverage or RGBA colour: shelf packing, a page grows in
// height up to its limit and then a new page starts. Texel positions never
// move, so layouts that remember them stay right as pages grow; every
// change bumps the page texture's version for the renderer to re-upload.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace td {

class GlyphAtlas {
public:
    struct Entry {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;
    };

    explicit GlyphAtlas(int width = 1024, int initialHeight = 256, int maxHeight = 1024, int padding = 1,
                        int channels = 1);

    // Copies a w x h bitmap of the atlas's channels per texel (row pitch in
    // bytes) into the atlas.
    // False when it can never fit (larger than a page).
    bool Add(int w, int h, const uint8_t* pixels, int pitch, Entry& out);

    int channels() const { return channels_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const UITexture& Page(int i) const { return *pages_[i].tex; }
    const UITexture* PagePtr(int i) const { return pages_[i].tex.get(); }
    // Sum of page versions: changes whenever any page does.
    unsigned version() const { return version_; }
    void Clear();

private:
    struct Shelf {
        int y, height, x;
    };
    struct PageData {
        std::unique_ptr<UITexture> tex;
        std::vector<Shelf> shelves;
        int usedHeight = 0;
    };
    bool Place(PageData& p, int w, int h, int& x, int& y);
    void NewPage();

    int width_, initialHeight_, maxHeight_, padding_, channels_;
    std::vector<PageData> pages_;
    unsigned version_ = 0;
};

}  // namespace td
