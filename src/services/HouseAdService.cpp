/*
 * Serves ads from the game server, one slot per format. Load fetches the list of creatives, picks
 * one, fetches its picture and ends in Filled or Failed. Show hands the slot's creative to the
 * scene's overlay. Every Load and Destroy raises the slot's generation, so replies that belong to
 * an older load are ignored. Show outcomes and offline failures are queued by Later and run in
 * Poll, so they reach the caller only after its own call has returned.
 */
#include "services/HouseAdService.h"

#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "platform/ImageDecode.h"
#include "platform/Services.h"
#include "protocol/GameProtocol.h"
#include "services/AvatarImages.h"
#include "services/ServerRequests.h"

namespace td {

namespace {

// Reads plain decimal digits, so a sign, a space or an empty field gives nothing. "042" goes 0, 4,
// 42. The length limit also guards against overflow: 18 digits, the longest any caller allows,
// always fit in int64_t.
std::optional<int64_t> Digits(const std::string& s, size_t maxLen) {
    if (s.empty() || s.size() > maxLen) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Keeps empty fields, which the field count in ParseAdReply depends on: "7;15;Hello;" gives four
// fields, the last one empty, while "7;15;Hello" gives three.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        size_t at = line.find(';', from);
        out.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

// A whole picture, not an avatar's corner.
std::shared_ptr<const Sprite> PictureSprite(const DecodedImage& image) {
    auto tex = std::make_shared<UITexture>();
    tex->id = NewUITextureId();
    tex->width = image.width;
    tex->height = image.height;
    tex->channels = 4;
    tex->pixels = image.rgba;
    tex->version = 1;
    return Sprite::FromTexture(std::move(tex));
}

}  // namespace

std::vector<HouseCreative> ParseAdReply(const std::string& reply) {
    std::vector<HouseCreative> out;
    std::istringstream lines(reply);
    // Stops after 100 usable creatives; skipped lines do not count towards that.
    for (std::string line; std::getline(lines, line) && out.size() < 100;) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f = Split(line);
        // A title containing a semicolon makes a fifth field, so such a line is dropped whole.
        if (f.size() != 4) continue;
        std::optional<int64_t> id = Digits(f[0], 18), seconds = Digits(f[1], 3);
        if (!id || *id <= 0 || !seconds || *seconds < 1 || *seconds > kMaxAdSeconds) continue;
        if (f[2].empty() || f[2].size() > 120) continue;
        HouseCreative c;
        c.id = *id;
        c.seconds = static_cast<int>(*seconds);
        c.title = f[2];
        // Any other link is left empty and the creative is still kept. Longer links are cut to 500
        // characters.
        if (f[3].rfind("https://", 0) == 0 || f[3].rfind("http://", 0) == 0) c.link = f[3].substr(0, 500);
        out.push_back(std::move(c));
    }
    return out;
}

void HouseAdService::Initialize(const AdServiceSettings& settings, std::function<void()> done) {
    TD_LOG_INFO("ads", "house ads: consent %d, child-directed %d", settings.mediationConsent ? 1 : 0,
                settings.childDirected ? 1 : 0);
    if (done) Later(std::move(done));
}

void HouseAdService::Load(AdFormat format, const std::string& unitId, AdListener listener) {
    Slot& s = At(format);
    // Callbacks carry this number, and one that no longer matches the slot's changes nothing there
    // and calls no listener.
    const int generation = ++s.generation;
    s.loaded = false;
    s.listener = std::move(listener);
    if (ServerBase().empty()) {
        Later([this, format, generation] { Failed(format, generation, "offline"); });
        return;
    }
    HttpRequest req;
    req.url = ServerBase() + protocol::kAdsPath;
    req.form = {{protocol::kFieldFormat, AdFormatName(format)}, {protocol::kFieldUnit, unitId}};
    req.maxReplyBytes = kMaxAdReplyBytes;
    ++inFlight_;
    Services::Http().Send(std::move(req), [this, format, generation](HttpResponse r) {
        // Status 0 means no reply came, while an error status still counts as online. The picture
        // request below leaves this flag alone.
        online_ = r.status != 0;
        --inFlight_;
        if (!r.Ok())
            return Failed(format, generation,
                          r.status == 0 ? "error: " + r.error : "error: status " + std::to_string(r.status));
        std::vector<HouseCreative> all = ParseAdReply(r.body);
        if (all.empty()) return Failed(format, generation, "no fill");
        // Counts the picture request, so the load stays in flight until its second reply.
        ++inFlight_;
        // The turn is shared by all formats and moves on only when a reply has creatives. With
        // three creatives, turns 0, 1, 2, 3 pick 0, 1, 2, 0.
        HouseCreative c = all[static_cast<size_t>(turn_++) % all.size()];
        HttpRequest pic;
        pic.url = ServerBase() + protocol::kAdPicturePath + std::to_string(c.id);
        pic.method = "GET";
        pic.maxReplyBytes = kMaxAdPictureBytes;
        Services::Http().Send(std::move(pic), [this, format, generation, c](HttpResponse p) mutable {
            --inFlight_;
            if (p.Ok())
                if (std::optional<DecodedImage> image = DecodeImage(p.body)) c.picture = PictureSprite(*image);
            if (!c.picture) TD_LOG_INFO("ads", "creative %lld shows without its picture", static_cast<long long>(c.id));
            Filled(format, generation, std::move(c));
        });
    });
}

void HouseAdService::Filled(AdFormat format, int generation, HouseCreative creative) {
    Slot& s = At(format);
    if (s.generation != generation) return;  // replaced or destroyed meanwhile
    // The slot is complete before the listener hears of it, so the listener may call Show at once.
    s.loaded = true;
    s.creative = std::move(creative);
    if (s.listener.loaded) s.listener.loaded();
}

void HouseAdService::Failed(AdFormat format, int generation, const std::string& why) {
    Slot& s = At(format);
    if (s.generation != generation) return;
    TD_LOG_INFO("ads", "%s ad not loaded: %s", AdFormatName(format), why.c_str());
    if (s.listener.failedToLoad) s.listener.failedToLoad(why);
}

bool HouseAdService::IsLoaded(AdFormat format) const { return At(format).loaded; }

void HouseAdService::Show(AdFormat format) {
    Slot& s = At(format);
    AdOverlay* overlay = AdOverlay::Instance();
    std::string why;
    // The first reason that applies is the one reported. A banner may be shown while a full-screen
    // ad is up; another full-screen ad may not.
    if (!s.loaded)
        why = "not loaded";
    else if (!online_)
        why = "offline";
    else if (!overlay)
        why = "no screen";
    else if (format != AdFormat::Banner && overlay->Showing())
        why = "another ad is on screen";
    if (!why.empty()) {
        Later([fn = s.listener.failedToShow, why] {
            if (fn) fn(why);
        });
        return;
    }
    if (format == AdFormat::Banner) {
        // A banner stays loaded after showing, so it can be hidden and shown again without a new
        // load.
        overlay->ShowBanner(s.creative);
        return;
    }
    // A full-screen ad is used up by showing it; its events still reach
    // the listener it was loaded with.
    s.loaded = false;
    // A copy is kept because a Load or Destroy during the ad replaces the slot's listener.
    AdListener listener = s.listener;
    // The reward is passed on at once while closing waits for Poll, so a reward earned before the
    // ad closes is heard first.
    overlay->onEarned = [listener, amount = 1] {
        if (listener.earnedReward) listener.earnedReward(amount);
    };
    overlay->onClosed = [this, listener] {
        Later([listener] {
            if (listener.closed) listener.closed();
        });
    };
    overlay->Present(format, s.creative);
    Later([fn = listener.opened] {
        if (fn) fn();
    });
}

void HouseAdService::Hide(AdFormat format) {
    if (format == AdFormat::Banner && AdOverlay::Instance()) AdOverlay::Instance()->HideBanner();
}

void HouseAdService::Destroy(AdFormat format) {
    Slot& s = At(format);
    // Turns away replies still on their way. Events already queued by Show hold their own listener
    // copy and still run.
    ++s.generation;
    s.loaded = false;
    s.listener = {};
    if (format == AdFormat::Banner) Hide(format);
}

bool HouseAdService::IsShowing() const { return AdOverlay::Instance() && AdOverlay::Instance()->Showing(); }

void HouseAdService::Poll() {
    std::vector<std::function<void()>> now;
    // Callbacks may queue more work while they run. It lands in the emptied list and waits for the
    // next Poll, and the loop's own vector never changes under it.
    now.swap(pending_);
    for (auto& fn : now) fn();
}

}  // namespace td
