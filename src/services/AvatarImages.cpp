/*
 * Makes the sprites for avatars, either from a downloaded picture or drawn pixel by pixel in code.
 * A fetched reply is decoded, cut to its corner by AvatarSprite and handed to the caller's
 * callback, with null standing for a failure at any of these steps. The two drawn sprites work out
 * soft-edged shapes from distances, and each path ends in SpriteOf, which wraps the finished
 * pixels.
 */
#include "services/AvatarImages.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "services/ServerRequests.h"

namespace td {

namespace {

// Picture fetches have no give-up time of their own.
constexpr float kAvatarPoll = 0.1f;
// In seconds, more than 31 years, so in practice the wait ends only with the request itself.
constexpr float kNoLimit = 1e9f;

// Expects w * h * 4 bytes, four channels per pixel, and takes them over without a copy. Each call
// gets a texture id of its own.
std::shared_ptr<Sprite> SpriteOf(int w, int h, std::vector<uint8_t> rgba) {
    auto tex = std::make_shared<UITexture>();
    tex->id = NewUITextureId();
    tex->width = w;
    tex->height = h;
    tex->channels = 4;
    tex->pixels = std::move(rgba);
    tex->version = 1;
    return Sprite::FromTexture(std::move(tex));
}

}  // namespace

std::shared_ptr<Sprite> AvatarSprite(const DecodedImage& image) {
    const int w = std::min(image.width, kAvatarSide);
    const int h = std::min(image.height, kAvatarSide);
    // The size test covers the whole source picture, not just the corner, because the copy below
    // steps by full source rows. Zero or negative sides are refused first, which keeps the product
    // meaningful.
    if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return nullptr;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    // Rows run top to bottom: the bottom-left corner is the last h rows.
    const int firstRow = image.height - h;
    for (int y = 0; y < h; ++y) {
        // For a 200 x 300 picture, w and h are 128 and firstRow is 172, so rows 172 to 299 are
        // copied, 128 pixels from each. A picture within the limit is copied whole.
        const uint8_t* src = image.rgba.data() + (static_cast<size_t>(firstRow + y) * image.width) * 4;
        std::copy(src, src + static_cast<size_t>(w) * 4, out.data() + static_cast<size_t>(y) * w * 4);
    }
    return SpriteOf(w, h, std::move(out));
}

bool FetchAvatar(Component& owner, const std::string& url, std::function<void(std::shared_ptr<const Sprite>)> done) {
    if (url.empty() || url == "Null") return false;
    SendAndWait(owner, AvatarRequest(url), kAvatarPoll, kNoLimit,
                [done = std::move(done)](std::optional<std::string> reply) {
                    // A missing reply and a failed decode both end as a null sprite, so the
                    // callback runs either way.
                    std::optional<DecodedImage> image = reply ? DecodeImage(*reply) : std::nullopt;
                    std::shared_ptr<Sprite> sprite = image ? AvatarSprite(*image) : nullptr;
                    if (done) done(std::move(sprite));
                });
    return true;
}

std::shared_ptr<Sprite> MakeAvatarNullSprite() {
    constexpr int n = 64;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    auto disc = [](float x, float y, float cx, float cy, float r) {
        // Coverage of a pixel by the disc: 1 from half a pixel inside the edge, 0.5 on it, 0 from
        // half a pixel outside, which smooths the outline.
        return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5f, 0.0f, 1.0f);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;  // y down
            const float back = disc(fx, fy, 32, 32, 31);
            const float head = disc(fx, fy, 32, 25, 11);
            // The shoulders reach below the backdrop, so they are multiplied by its coverage to
            // end at its rim.
            const float body = disc(fx, fy, 32, 60, 22) * back;
            const float figure = std::max(head, body);
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            // A muted blue disc with a pale figure.
            const float r = 0.36f + figure * 0.5f, g = 0.42f + figure * 0.46f, b = 0.62f + figure * 0.3f;
            // Base and added share stay below 1 in each channel, so the rounded value fits a byte:
            // full figure red is 0.86, stored as 219.
            p[0] = static_cast<uint8_t>(std::lround(r * 255));
            p[1] = static_cast<uint8_t>(std::lround(g * 255));
            p[2] = static_cast<uint8_t>(std::lround(b * 255));
            p[3] = static_cast<uint8_t>(std::lround(back * 255));
        }
    return SpriteOf(n, n, std::move(px));
}

std::shared_ptr<Sprite> MakeVerifiedSprite() {
    constexpr int n = 40;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    // Distance from a point to a segment, for the tick's two strokes.
    auto segment = [](float x, float y, float ax, float ay, float bx, float by) {
        const float dx = bx - ax, dy = by - ay;
        // The clamp keeps the nearest point on the segment, which gives the strokes round ends.
        // The two end points must differ, or this divides by zero.
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;  // y down
            const float d = std::hypot(fx - 20, fy - 20);
            const float disc = std::clamp(19 - d + 0.5f, 0.0f, 1.0f);
            // The disc of radius 19 less one of 16.5 leaves a rim 2.5 pixels wide.
            const float ring = std::clamp(19 - d + 0.5f, 0.0f, 1.0f) - std::clamp(16.5f - d + 0.5f, 0.0f, 1.0f);
            const float stroke = std::min(segment(fx, fy, 11, 21, 17.5f, 27.5f), segment(fx, fy, 17.5f, 27.5f, 29, 13));
            // The stroke reaches 3.2 pixels to either side of the line, with a one-pixel soft
            // edge.
            const float tick = std::clamp(3.2f - stroke + 0.5f, 0.0f, 1.0f);
            // A bright green disc, a white rim and a white tick.
            const float white = std::max(tick, ring);
            const float r = 0.16f + white * 0.84f, g = 0.68f + white * 0.32f, b = 0.3f + white * 0.7f;
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = static_cast<uint8_t>(std::lround(r * 255));
            p[1] = static_cast<uint8_t>(std::lround(g * 255));
            p[2] = static_cast<uint8_t>(std::lround(b * 255));
            p[3] = static_cast<uint8_t>(std::lround(disc * 255));
        }
    return SpriteOf(n, n, std::move(px));
}

}  // namespace td
