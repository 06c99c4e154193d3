// A picture for materials: 8-bit pixels, 1 (alpha/grey) or 4 (rgba) channels,
// rows from the top. Like meshes, change the pixels then MarkChanged().
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace td {

class Texture {
public:
    Texture();
    Texture(int width, int height, int channels);
    Texture(const Texture& o);
    Texture& operator=(const Texture& o);

    int width = 0, height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;
    bool linearFilter = true;
    bool repeat = true;

    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    // Size and pixel count agree.
    bool IsValid() const;

private:
    uint64_t id_;
    uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace td
