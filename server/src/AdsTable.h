// The house ads the game shows: the operator's table of creatives (a
// picture, a title, a link; for rewarded videos how many seconds they run)
// and its two requests:
//   POST /api/ads (format=banner|interstitial|rewarded, unit=...) answers
//     the enabled creatives of that format as "id;seconds;title;link" lines;
//   GET /api/ads/picture/ID answers the creative's picture (PNG or JPEG).
// A new database starts with a few creatives for the game itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace td::server {

struct AdRow {
    int64_t id = 0;
    std::string format;  // "banner", "interstitial" or "rewarded"
    int seconds = 5;
    std::string title;
    std::string link;
};

bool IsAdFormat(const std::string& format);
// A row the game can show: a known format, 1..60 seconds, a title of 1..120
// bytes and a link that is empty or http(s), none of them holding ";" or a
// line break.
bool IsUsable(const AdRow& row);
std::string FormatAds(const std::vector<AdRow>& rows);
// A stored picture is served only when it is a PNG or JPEG of at most 1 MiB.
bool IsServablePicture(const std::string& bytes);
const char* PictureType(const std::string& bytes);

struct SeedAd {
    AdRow row;
    std::string picture;  // PNG bytes
};
const std::vector<SeedAd>& SeedAds();

}  // namespace td::server
