/*
 * Runs a house ad from opening to closing. Present stores the creative and resets the clock and
 * flags, Update adds real time and reports a reward once, and Layout sets buttons, countdown and
 * bar from that state. CloseClick ends the ad and reports it, while the banner is switched apart
 * from this cycle. Awake has to run before Instance() finds the overlay, and showing_ gates Update
 * and both clicks.
 */
#include "services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"

namespace td {

ObjectHandle AdOverlay::instanceObject;

AdOverlay* AdOverlay::Instance() {
    GameObject* o = instanceObject.Get();
    return o ? o->GetComponent<AdOverlay>() : nullptr;
}

namespace {

void SetOn(ObjectHandle h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}

bool WebAddress(const std::string& link) { return link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0; }

}  // namespace

void AdOverlay::Awake() { instanceObject = gameObject(); }

void AdOverlay::OnDestroy() {
    // An overlay that a later Awake has replaced must not clear the newer one's registration.
    if (Instance() == this) instanceObject = {};
}

void AdOverlay::VisitReferences(ReferenceVisitor& v) {
    for (ObjectHandle* h :
         {&fullScreen, &picture.object, &title.object, &tag.object, &closeButton, &openButton, &closeWait,
          &closeCount.object, &progress, &progressFill.object, &banner, &bannerTitle.object, &bannerPicture.object})
        v(*h);
}

void AdOverlay::Present(AdFormat format, const HouseCreative& creative) {
    creative_ = creative;
    format_ = format;
    elapsed_ = 0;
    earned_ = false;
    showing_ = true;
    if (Image* p = picture.Get()) {
        p->sprite = creative.picture;
        p->gameObject()->SetActive(static_cast<bool>(creative.picture));
    }
    if (Label* t = title.Get()) t->text = creative.title;
    SetOn(progress, format == AdFormat::Rewarded);
    SetOn(openButton, WebAddress(creative.link));
    SetOn(fullScreen, true);
    // Laid out at once, so the last ad's close button and countdown do not stay until the next
    // Update.
    Layout();
}

void AdOverlay::ShowBanner(const HouseCreative& creative) {
    if (Label* t = bannerTitle.Get()) t->text = creative.title;
    if (Image* p = bannerPicture.Get()) {
        p->sprite = creative.picture;
        p->gameObject()->SetActive(static_cast<bool>(creative.picture));
    }
    SetOn(banner, true);
}

void AdOverlay::HideBanner() { SetOn(banner, false); }

bool AdOverlay::CloseShown() const {
    GameObject* o = closeButton.Get();
    return o && o->activeSelf();
}

void AdOverlay::Update() {
    if (!showing_) return;
    elapsed_ += Time::unscaledDeltaTime();
    if (format_ == AdFormat::Rewarded && !earned_ && elapsed_ >= static_cast<float>(creative_.seconds)) {
        // Set before the callback, so the reward is reported once per Present.
        earned_ = true;
        if (onEarned) onEarned();
    }
    Layout();
}

void AdOverlay::Layout() {
    const bool video = format_ == AdFormat::Rewarded;
    // At least 1, so the bar's division below holds when seconds is 0.
    const float length = std::max(1.0f, static_cast<float>(creative_.seconds));
    const float waitLeft = closeDelay - elapsed_;
    // The video may be left at any moment (and then pays nothing); the
    // interstitial only once its wait is over.
    SetOn(closeButton, video || waitLeft <= 0);
    SetOn(closeWait, !video && waitLeft > 0);
    if (Label* c = closeCount.Get()) {
        // Rounded up: with a delay of 3 and 0.5 s elapsed, 2.5 are left and the label reads 3.
        c->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, waitLeft))));
    }
    if (Label* t = tag.Get()) {
        if (!video)
            t->text = "AD";
        else if (earned_)
            t->text = "REWARD EARNED";
        else
            t->text = "REWARD IN " + std::to_string(static_cast<int>(std::ceil(length - elapsed_))) + " s";
    }
    if (Image* f = progressFill.Get()) f->fillAmount = video ? std::clamp(elapsed_ / length, 0.0f, 1.0f) : 0;
    // The creative moves: a slow breathing zoom and a sway, so the video
    // reads as one that plays.
    if (Image* p = picture.Get()) {
        // The zoom swings between 0.94 and 1.06; an interstitial stays at 1.
        const float s = video ? 1.0f + 0.06f * std::sin(elapsed_ * 2.4f) : 1.0f;
        p->transform().SetLocalScale({s, s, 1});
        p->transform().SetLocalEulerAngles({0, 0, video ? 2.5f * std::sin(elapsed_ * 1.3f) : 0.0f});
    }
}

void AdOverlay::CloseClick() {
    if (!showing_ || !CloseShown()) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Cleared before onClosed runs, so an ad that the callback presents stays open instead of
    // being hidden by this close.
    showing_ = false;
    SetOn(fullScreen, false);
    if (onClosed) onClosed();
}

void AdOverlay::CreativeClick() {
    if (!showing_ || !WebAddress(creative_.link)) return;
    Services::WebBrowser().OpenUrl(creative_.link);
}

}  // namespace td
