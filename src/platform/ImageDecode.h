// Pictures from outside (avatars off the network) to RGBA pixels.
//
// PNG and JPEG, told apart by their first bytes. The size is read before any
// pixel is: a picture wider or taller than maxSide is refused without being
// decoded, so a hostile file cannot make the game allocate much. Anything
// broken, cut short or of another kind answers nothing. Rows run top to
// bottom. The browser build has no decoder and always answers nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace td {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
};

inline constexpr int kMaxDecodedSide = 1024;

std::optional<DecodedImage> DecodeImage(std::string_view bytes, int maxSide = kMaxDecodedSide);

// A PNG of the pixels (the tests and the tools make pictures with it).
std::vector<uint8_t> EncodePng(const DecodedImage& image);

}  // namespace td
