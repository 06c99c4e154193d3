// Where our own house ads appear: one overlay over every page and dialog.
//
// A full-screen ad (an interstitial or a rewarded video) covers the screen
// and takes every touch. The interstitial's close button comes only after
// closeDelay seconds; the rewarded "video" is its creative animated for the
// creative's seconds under a progress bar, with a close button from the
// start: closed before the bar is full it pays nothing. The banner is a
// strip at the top. Seconds are counted in real time, so a stopped game
// clock beneath does not hold an ad on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/AdService.h"

namespace td {

// One creative of the game server's ad table.
struct HouseCreative {
    int64_t id = 0;
    int seconds = 5;  // how long the rewarded video runs
    std::string title;
    std::string link;                       // http(s) address opened by a tap on the creative, or ""
    std::shared_ptr<const Sprite> picture;  // may be absent: the card shows its title alone
};

class AdOverlay : public Component {
    TD_COMPONENT(AdOverlay)
public:
    // The live one, read through its object's handle: a scene torn down
    // whole leaves nothing dangling.
    static AdOverlay* Instance();
    static ObjectHandle instanceObject;

    // The parts (set where the scene is built).
    ObjectHandle fullScreen;  // dimmer and card of the interstitial and the video
    ComponentRef<Image> picture;
    ComponentRef<Label> title;
    ComponentRef<Label> tag;  // "AD", or the seconds left of a video
    ObjectHandle closeButton;
    ObjectHandle openButton;         // opens the creative's link; hidden without one
    ObjectHandle closeWait;          // holds closeCount
    ComponentRef<Label> closeCount;  // the seconds until the close button comes
    ObjectHandle progress;           // the video's bar
    ComponentRef<Image> progressFill;
    ObjectHandle banner;
    ComponentRef<Label> bannerTitle;
    ComponentRef<Image> bannerPicture;
    float closeDelay = 3;  // seconds before an interstitial can be closed

    // What the overlay reports back to the service that showed the ad.
    std::function<void()> onEarned;
    std::function<void()> onClosed;

    void Awake() override;
    void OnDestroy() override;
    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;

    // Covers the screen with the creative as an interstitial or a video.
    void Present(AdFormat format, const HouseCreative& creative);
    void ShowBanner(const HouseCreative& creative);
    void HideBanner();
    bool Showing() const { return showing_; }
    AdFormat ShowingFormat() const { return format_; }
    bool CloseShown() const;
    float Watched() const { return elapsed_; }

    // The buttons.
    void CloseClick();
    void CreativeClick();

private:
    bool showing_ = false;
    bool earned_ = false;
    AdFormat format_ = AdFormat::Interstitial;
    float elapsed_ = 0;
    HouseCreative creative_;
    void Layout();
};

}  // namespace td
