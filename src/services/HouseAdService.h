// Our own advertising service: house ads served by the game server.
//
// A load posts the format and the unit to /api/ads; the reply's lines are
// the creatives of that format ("id;seconds;title;link"), and the service
// takes them in turn, one per load. The creative's picture comes from
// /api/ads/picture/ID (a PNG or JPEG of at most 1024 pixels a side); an ad
// whose picture cannot be had still fills, with its title alone. No lines
// is no fill; no reply is an error. Without a server, or once the server
// stopped answering, nothing loads and nothing shows: no ad while offline.
// Shown ads appear on the AdOverlay of the scene.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdService.h"
#include "services/AdOverlay.h"

namespace td {

inline constexpr size_t kMaxAdReplyBytes = 64 * 1024;
inline constexpr size_t kMaxAdPictureBytes = 1024 * 1024;
inline constexpr int kMaxAdSeconds = 60;

// The usable creatives of a reply, in order: a line needs a positive id,
// seconds 1..kMaxAdSeconds and a title; a link that is not http(s) is
// dropped. Pictures are not filled in.
std::vector<HouseCreative> ParseAdReply(const std::string& reply);

class HouseAdService final : public AdService {
public:
    void Initialize(const AdServiceSettings& settings, std::function<void()> done) override;
    void Load(AdFormat format, const std::string& unitId, AdListener listener) override;
    bool IsLoaded(AdFormat format) const override;
    void Show(AdFormat format) override;
    void Hide(AdFormat format) override;
    void Destroy(AdFormat format) override;
    bool IsShowing() const override;
    void Poll() override;
    int LoadsInFlight() const override { return inFlight_; }

private:
    struct Slot {
        int generation = 0;
        bool loaded = false;
        AdListener listener;
        HouseCreative creative;
    };
    Slot& At(AdFormat f) { return slots_[static_cast<size_t>(f)]; }
    const Slot& At(AdFormat f) const { return slots_[static_cast<size_t>(f)]; }
    void Later(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
    void Filled(AdFormat format, int generation, HouseCreative creative);
    void Failed(AdFormat format, int generation, const std::string& why);

    std::array<Slot, kAdFormats> slots_;
    std::vector<std::function<void()>> pending_;
    int turn_ = 0;        // which creative of a reply the next load takes
    bool online_ = true;  // the last ad request was answered
    int inFlight_ = 0;    // requests sent and not answered
};

}  // namespace td
