/*
 * Gives each texture an id from a process-wide counter and pairs it with a version: a copy gets a
 * new id, while assignment keeps the id and raises the version.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace td {

static uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::Texture() : id_(NextTextureId()) {}

// Every byte starts at 255, which is opaque white in rgba. Widening w first makes the whole
// product size_t arithmetic, so it does not overflow int.
Texture::Texture(int w, int h, int c)
    : width(w), height(h), channels(c), pixels(static_cast<size_t>(w) * h * c, 255), id_(NextTextureId()) {}

Texture::Texture(const Texture& o)
    : width(o.width),
      height(o.height),
      channels(o.channels),
      pixels(o.pixels),
      linearFilter(o.linearFilter),
      repeat(o.repeat),
      id_(NextTextureId()) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    width = o.width;
    height = o.height;
    channels = o.channels;
    pixels = o.pixels;
    linearFilter = o.linearFilter;
    repeat = o.repeat;
    MarkChanged();
    return *this;
}

bool Texture::IsValid() const {
    return width > 0 && height > 0 && (channels == 1 || channels == 4) &&
           pixels.size() == static_cast<size_t>(width) * height * channels;
}

}  // namespace td
