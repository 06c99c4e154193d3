#include "AdsTable.h"

#include <algorithm>
#include <cmath>

#include "platform/ImageDecode.h"

namespace td::server {

namespace {

bool Clean(const std::string& s) { return s.find_first_of(";\r\n") == std::string::npos; }

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A poster of the game: a sky, a three-lane track running to the horizon,
// a line of gold coins on it and the sun low over it.
std::string Poster(Rgb skyTop, Rgb skyLow, Rgb track, int coinLane) {
    constexpr int kW = 384, kH = 288;
    DecodedImage img;
    img.width = kW;
    img.height = kH;
    img.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    const float horizon = kH * 0.42f;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Rgb c;
            const float fy = static_cast<float>(y);
            if (fy < horizon) {
                c = Mix(skyTop, skyLow, fy / horizon);
                const float dx = x - kW * 0.72f, dy = fy - horizon * 0.7f;
                if (dx * dx + dy * dy < 34 * 34) c = {1.0f, 0.86f, 0.45f};
            } else {
                const float depth = (fy - horizon) / (kH - horizon);  // 0 far .. 1 near
                const float half = 20 + depth * 190;
                const float across = (x - kW * 0.5f) / half;  // -1 .. 1 on the track
                if (std::fabs(across) <= 1) {
                    c = Mix(track, {track.r * 0.6f, track.g * 0.6f, track.b * 0.6f}, 1 - depth);
                    const float lane = std::fabs(std::fabs(across) - 1.0f / 3.0f);
                    if (lane < 0.02f) c = {0.95f, 0.92f, 0.8f};
                    // The coins: one row down the chosen lane.
                    const float cx = (coinLane - 1) * (2.0f / 3.0f);
                    const float band = std::fmod(depth * 9.0f, 1.0f);
                    const float rx = (across - cx) * half, ry = (band - 0.5f) * (kH - horizon) / 9.0f;
                    const float rr = 4 + depth * 11;
                    if (rx * rx + ry * ry < rr * rr) c = {1.0f, 0.76f, 0.1f};
                } else {
                    c = Mix({0.3f, 0.55f, 0.3f}, {0.2f, 0.4f, 0.22f}, depth);
                }
            }
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
    std::vector<uint8_t> png = EncodePng(img);
    return std::string(png.begin(), png.end());
}

}  // namespace

bool IsAdFormat(const std::string& f) { return f == "banner" || f == "interstitial" || f == "rewarded"; }

bool IsUsable(const AdRow& r) {
    const bool web = r.link.empty() || r.link.rfind("https://", 0) == 0 || r.link.rfind("http://", 0) == 0;
    return r.id > 0 && IsAdFormat(r.format) && r.seconds >= 1 && r.seconds <= 60 && !r.title.empty() &&
           r.title.size() <= 120 && r.link.size() <= 500 && web && Clean(r.title) && Clean(r.link);
}

std::string FormatAds(const std::vector<AdRow>& rows) {
    std::string out;
    for (const AdRow& r : rows) {
        if (!out.empty()) out += '\n';
        out += std::to_string(r.id) + ';' + std::to_string(r.seconds) + ';' + r.title + ';' + r.link;
    }
    return out;
}

const char* PictureType(const std::string& b) {
    if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return "image/png";
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
        static_cast<unsigned char>(b[2]) == 0xFF)
        return "image/jpeg";
    return nullptr;
}

bool IsServablePicture(const std::string& b) { return b.size() <= 1024 * 1024 && PictureType(b) != nullptr; }

const std::vector<SeedAd>& SeedAds() {
    static const std::vector<SeedAd> seeds = [] {
        const Rgb dusk{0.33f, 0.2f, 0.55f}, orange{1.0f, 0.62f, 0.35f}, day{0.3f, 0.6f, 0.95f}, pale{0.8f, 0.92f, 1},
            sea{0.1f, 0.45f, 0.7f}, sand{0.98f, 0.85f, 0.6f}, rail{0.45f, 0.36f, 0.3f}, road{0.38f, 0.38f, 0.42f};
        return std::vector<SeedAd>{
            {{1, "interstitial", 5, "New boards in the shop: ride the rails in style!", ""},
             Poster(dusk, orange, road, 1)},
            {{2, "interstitial", 5, "Spin the lucky wheel every day for free coins", ""}, Poster(day, pale, rail, 0)},
            {{3, "rewarded", 6, "Tarvelo Dash: outrun the chaser on the seaside line", ""}, Poster(sea, sand, road, 2)},
            {{4, "banner", 5, "Tarvelo Dash: your daily gift is waiting", ""}, Poster(day, pale, road, 1)},
        };
    }();
    return seeds;
}

}  // namespace td::server
