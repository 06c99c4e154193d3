/*
 * Runs the wheel from press to payout and refills it once the spins are gone. TurnWheel takes a
 * spin and picks the final angle; Update then turns the circle frame by frame, and on the last
 * frame GiveAwardByAngle pays for the sector and opens the lucky panel. PressClamLucky closes that
 * panel and stores the time from which the next countdown runs. NumberTurnSpin is a copy of the
 * stored count, so wherever it changes the store is written too. LoadCheckGiftDaily has to put in
 * a new player's spins before Start reads them.
 */
#include "ui/FortuneWheelManager.h"

#include <cmath>
#include <cstdio>

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "ui/CheckNotice.h"
#include "ui/DailyRewards.h"
#include "ui/DailyStore.h"
#include "ui/RunSupport.h"

namespace td {

using namespace daily_store;

void FortuneWheelManager::VisitReferences(ReferenceVisitor& v) {
    v(TurnButton.object);
    v(Circle);
    v(_NumberTurnSpinText.object);
    v(timer.object);
    v(PanelLucky);
    v(PanelPopupMap);
    v(quantity.object);
}

void FortuneWheelManager::ShowSpins() {
    run::SetText(_NumberTurnSpinText, NumberTurnSpin > 0 ? std::to_string(NumberTurnSpin) : "0");
}

void FortuneWheelManager::Start() {
    NumberTurnSpin = Store().GetInt(gift_keys::kNumberTurnSpin, 0);
    ShowSpins();
}

void FortuneWheelManager::TurnWheel() {
    if (_isStarted || NumberTurnSpin <= 0) return;
    ClickSound();
    _currentLerpRotationTime = 0;
    const float a = _sectorsAngles[static_cast<size_t>(Random::Range(0, static_cast<int>(_sectorsAngles.size())))];
    // The spin is taken and saved before the wheel moves, so closing the game in mid-turn does not
    // give it back.
    NumberTurnSpin -= 1;
    Store().SetInt(gift_keys::kNumberTurnSpin, NumberTurnSpin);
    SaveStore();
    ShowSpins();
    // The drawn sector plus five whole turns, clockwise.
    _finalAngle = -(a + 1800);
    _isStarted = true;
}

void FortuneWheelManager::Update() {
    using namespace gift_keys;
    PreferenceStore& store = Store();
    // The countdown to a new spin, from the claim that used the last one.
    const std::string lucky = store.GetString(kTimeLucky, "");
    // Three things must hold: a stored claim time, no spins left, and the flag PressClamLucky sets
    // once the last spin is claimed. The refill below clears the time, so one claim brings one new
    // spin.
    if (!lucky.empty() && NumberTurnSpin <= 0 && store.GetInt(kIsHet2VongQuay, 0) == 1) {
        if (const std::optional<LocalDateTime> since = ParseRewardTime(lucky)) {
            // The wait is worked out afresh from the stored time, so it also runs while the game
            // is closed: 15 seconds after the claim m is 0.25, and (1 - 0.25) * 60 leaves 45
            // seconds.
            const double m = static_cast<double>(RewardNow().TotalSeconds() - since->TotalSeconds()) / 60.0;
            diffInMinute = m;
            if (m >= TIME_lUCKKY_COUNTDOWN) {
                NumberTurnSpin = 1;
                ShowSpins();
                store.SetInt(kNumberTurnSpin, 1);
                store.SetString(kTimeLucky, "");
                SaveStore();
                CheckNotice::Refresh();
            }
            // A clock set back lengthens the wait; it never ends it.
            TimeSecondsTotal =
                m >= TIME_lUCKKY_COUNTDOWN ? 0.0f : static_cast<float>((TIME_lUCKKY_COUNTDOWN - m) * 60.0);
        }
    }
    if (TimeSecondsTotal > 0) {
        TimeSecondsTotal -= Time::deltaTime();
        const long long left = std::max(0LL, static_cast<long long>(TimeSecondsTotal));
        char text[32];
        std::snprintf(text, sizeof text, "%02lld:%02lld", left / 60, left % 60);
        run::SetText(timer, text);
    } else {
        run::SetText(timer, "0" + std::to_string(TIME_lUCKKY_COUNTDOWN) + ":00");
    }

    // Decided after the refill above, so a spin granted in this frame lights the button at once.
    const bool canSpin = !_isStarted && NumberTurnSpin > 0;
    if (Button* b = TurnButton.Get()) {
        b->interactable = canSpin;
        if (auto* g = b->gameObject()->GetComponent<Image>()) g->color.a = canSpin ? 1.0f : 0.5f;
    }

    if (!_isStarted) return;
    // Spins used up while this one turns: a reminder a minute on, once per
    // wheel.
    if (NumberTurnSpin <= 0 && !_checknotification) {
        _checknotification = true;
        ScheduleWheelReminder();
    }
    _currentLerpRotationTime += Time::deltaTime();
    GameObject* circle = Circle.Get();
    const float z = circle ? circle->transform().localEulerAngles().z : 0.0f;
    bool done = false;
    if (_currentLerpRotationTime > kSpinSeconds || z == _finalAngle) {
        // Cutting the time back makes l and s exactly 1, so the last frame lands on _finalAngle
        // and not past it.
        _currentLerpRotationTime = kSpinSeconds;
        _isStarted = false;
        done = true;
    }
    const float l = _currentLerpRotationTime / kSpinSeconds;
    // Smootherstep: slow off the mark, slow into the stop.
    const float s = l * l * l * (l * (6 * l - 15) + 10);
    // Half-way through, l and s are both 0.5: on the way from 0 to -1830 the circle stands at
    // -915.
    const float angle = _startAngle + (_finalAngle - _startAngle) * s;
    if (circle) circle->transform().SetLocalEulerAngles({0, 0, angle});
    if (done) {
        // Drops the whole turns and leaves the angle that WheelCoins reads and the next spin
        // starts from: a draw of 30 gives -1830, then -30, which pays 10 coins; 360 gives -2160,
        // then 0, which pays 100.
        _startAngle = std::fmod(_finalAngle, 360.0f);
        GiveAwardByAngle();
    }
}

void FortuneWheelManager::ScheduleWheelReminder() {
    LocalNotifications& service = Services::Notifications();
    NotificationChannel channel;
    channel.id = "channel_id";
    channel.name = "Default Channel";
    channel.importance = ChannelImportance::High;
    channel.description = "Generic notifications";
    service.RegisterChannel(channel);
    ChannelNotification n;
    n.channel = "channel_id";
    n.title = "Reward is waiting!";
    n.text = "Gift from for you \u2013 Tap to collect now!";
    n.fireTime = RewardNow().AddSeconds(60);
    n.smallIcon = "icon_gift";
    n.largeIcon = "icon_large";
    service.SendNotification(n);
}

void FortuneWheelManager::GiveAwardByAngle() {
    // The coins are added here, before the panel opens; PressClamLucky pays nothing more.
    RewardCoins(WheelCoins(_startAngle));
    run::SetActive(PanelLucky, true);
}

void FortuneWheelManager::RewardCoins(int awardCoins) {
    Services::Events().LogEvent("wheel_spin", {{"coins", static_cast<long long>(awardCoins)}});
    Modules::totalCoin += awardCoins;
    Modules::SaveCoin();
    ShowCoinTotal();
    run::SetText(quantity, "Check it out!\n You've received " + std::to_string(awardCoins) + " coin");
}

void FortuneWheelManager::PressClamLucky() {
    ClickSound();
    run::SetActive(PanelLucky, false);
    Store().SetString(gift_keys::kTimeLucky, FormatRewardTime(RewardNow()));
    run::SetActive(PanelPopupMap, false);
    run::SetActive(PanelPopupMap, true);
    if (NumberTurnSpin <= 0) Store().SetInt(gift_keys::kIsHet2VongQuay, 1);
    SaveStore();
    CheckNotice::Refresh();
}

}  // namespace td
