// Avatar pictures: fetched by address, decoded, and cut to the part the
// boards and the rival panel show (the bottom-left corner, at most
// 128 x 128 pixels, as the picture's own coordinates start there).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ImageDecode.h"

namespace td {

class Component;
struct Sprite;

inline constexpr int kAvatarSide = 128;

// Fetches the picture at `url` (polled every 0.1 s of game time until it
// completes) and hands a sprite of its corner to `done`, or nothing (a null
// sprite) when the fetch fails or the picture cannot be decoded (too large,
// broken, not PNG/JPEG), so a waiting row can put its stand-in up. Nothing
// is fetched for "Null" or an empty address, and `done` is not called.
// Answers whether a fetch was started.
bool FetchAvatar(Component& owner, const std::string& url, std::function<void(std::shared_ptr<const Sprite>)> done);

// The sprite of a picture's corner part.
std::shared_ptr<Sprite> AvatarSprite(const DecodedImage& image);

// The stand-in avatar: a head and shoulders on a soft disc.
std::shared_ptr<Sprite> MakeAvatarNullSprite();
// The mark of a proved score on a board row: a green disc with a white tick.
std::shared_ptr<Sprite> MakeVerifiedSprite();

}  // namespace td
