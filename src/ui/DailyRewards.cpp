#include "ui/DailyRewards.h"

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
#include "ui/RunSupport.h"

namespace td {

namespace {

PreferenceStore& Store() { return Services::Preferences(); }

void SaveStore() {
    if (!Store().Save()) TD_LOG_WARN("prefs", "could not store the daily reward state");
}

void ClickSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

bool ReadNumber(std::string_view s, size_t at, size_t len, int& out) {
    if (at + len > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + len; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Whole seconds from `from` to `to` (negative when the clock went back).
long long SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return to.TotalSeconds() - from.TotalSeconds();
}

void ShowCoinTotal() { run::SetText(Modules::textCoinPlay, std::to_string(Modules::totalCoin)); }

}  // namespace

std::string FormatRewardTime(const LocalDateTime& t) {
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %s", t.year, t.month, t.day, h12, t.minute,
                  t.second, t.hour < 12 ? "AM" : "PM");
    return text;
}

std::optional<LocalDateTime> ParseRewardTime(std::string_view s) {
    LocalDateTime t;
    const bool stem = s.size() >= 19 && ReadNumber(s, 0, 4, t.year) && s[4] == '-' && ReadNumber(s, 5, 2, t.month) &&
                      s[7] == '-' && ReadNumber(s, 8, 2, t.day) && s[10] == ' ' && ReadNumber(s, 11, 2, t.hour) &&
                      s[13] == ':' && ReadNumber(s, 14, 2, t.minute) && s[16] == ':' && ReadNumber(s, 17, 2, t.second);
    if (!stem) return std::nullopt;
    if (s.size() == 22 && s[19] == ' ' && (s.substr(20) == "AM" || s.substr(20) == "PM")) {
        // The 12-hour clock: 12 AM is midnight, 12 PM noon.
        if (t.hour < 1 || t.hour > 12) return std::nullopt;
        t.hour = t.hour % 12 + (s.substr(20) == "PM" ? 12 : 0);
    } else if (s.size() != 19) {
        return std::nullopt;
    }
    if (!t.IsValid()) return std::nullopt;
    return t;
}

LocalDateTime RewardNow() {
    LocalDateTime now = Services::Device().Now();
    now.millisecond = 0;
    return now;
}

int GiftCoins(int day) {
    static constexpr int kCoins[] = {100, 300, 500, 800};
    return day >= 1 && day <= 4 ? kCoins[day - 1] : 0;
}

int WheelCoins(float stopAngle) {
    switch (static_cast<int>(stopAngle)) {  // whole degrees toward zero
        case 0:
            return 100;
        case -30:
            return 10;
        case -60:
            return 30;
        case -90:
            return 70;
        case -120:
            return 10;
        case -150:
            return 20;
        case -180:
            return 90;
        case -210:
            return 10;
        case -240:
            return 30;
        case -270:
            return 50;
        case -300:
            return 10;
        case -330:
            return 20;
        default:
            return 30;
    }
}

void LoadCheckGiftDaily() {
    using namespace gift_keys;
    PreferenceStore& store = Store();
    if (!store.HasKey(kNumberTurnSpin)) {
        store.SetInt(kNumberTurnSpin, 2);  // a new player's two spins
        SaveStore();
    }
    const std::string date = store.GetString(kDateDaily, "");
    const int c = store.GetInt(kIndexDayGift, 1);
    const int d = store.GetInt(kCheckDaNhanGiftDay, 0);
    if (c <= 0 || c > 7 || date.empty()) return;
    const std::optional<LocalDateTime> claimed = ParseRewardTime(date);
    if (!claimed) {
        TD_LOG_WARN("gift", "the stored claim time '%s' cannot be read; the gift stays as it is", date.c_str());
        return;
    }
    // A clock set back makes the gap negative: nothing unlocks early.
    if (c == d && SecondsBetween(*claimed, RewardNow()) >= 24 * 3600) {
        store.SetInt(kIndexDayGift, c + 1);
        SaveStore();
    }
}

// ---------------------------------------------------------------- badges

namespace {
ObjectHandle gNotice;
}  // namespace

CheckNotice* CheckNotice::Instance() {
    GameObject* o = gNotice.Get();
    return o ? o->GetComponent<CheckNotice>() : nullptr;
}

void CheckNotice::VisitReferences(ReferenceVisitor& v) {
    v(_imageNoticeLuckySpin);
    v(_imageNoticeDaily);
}

void CheckNotice::Awake() {
    if (!gNotice.Get()) gNotice = gameObject();
}

void CheckNotice::OnDestroy() {
    if (gNotice.Get() == gameObject()) gNotice = ObjectHandle{};
}

void CheckNotice::CheckNoticeSetting() {
    using namespace gift_keys;
    PreferenceStore& store = Store();
    run::SetActive(_imageNoticeLuckySpin, store.GetInt(kNumberTurnSpin, 0) > 0);
    const int i = store.GetInt(kIndexDayGift, 1), c = store.GetInt(kCheckDaNhanGiftDay, 0);
    run::SetActive(_imageNoticeDaily, c == 0 && i == 1);
    const std::string date = store.GetString(kDateDaily, "");
    if (i < 1 || i > 4 || date.empty()) return;
    const std::optional<LocalDateTime> claimed = ParseRewardTime(date);
    if (!claimed) return;
    if (SecondsBetween(*claimed, RewardNow()) >= 24 * 3600) {
        store.SetInt(kIndexDayGift, c + 1);
        SaveStore();
        // The day after the last gift: a badge only while one is left.
        run::SetActive(_imageNoticeDaily, c + 1 <= 4);
    }
}

namespace {
void RefreshBadges() {
    if (CheckNotice* n = CheckNotice::Instance()) n->CheckNoticeSetting();
}
}  // namespace

// ---------------------------------------------------------------- daily gift

void DailyControl::VisitReferences(ReferenceVisitor& v) {
    for (ObjectHandle& h : Daily_Disable_Image_Day) v(h);
    for (auto& b : ReceiveBtn) v(b.object);
    v(Days);
}

void DailyControl::OnEnable() {
    const int a = Store().GetInt(gift_keys::kIndexDayGift, 1);
    ShowGiftByDay(a == Store().GetInt(gift_keys::kCheckDaNhanGiftDay, 0) + 1 ? a : 5);
}

void DailyControl::ShowGiftByDay(int indexDay) {
    for (int i = 1; i <= 4; ++i) {
        const bool open = i == indexDay;
        run::SetActive(Daily_Disable_Image_Day[static_cast<size_t>(i - 1)], !open);
        if (Button* b = ReceiveBtn[static_cast<size_t>(i - 1)].Get()) b->interactable = open;
    }
}

void DailyControl::PressGetGiftByDay(int indexDay) {
    // Only the day on offer pays; a press on a locked day (its button is
    // disabled, but a stale tap must not pay twice) does nothing.
    const int offered = Store().GetInt(gift_keys::kIndexDayGift, 1);
    if (indexDay != offered || offered != Store().GetInt(gift_keys::kCheckDaNhanGiftDay, 0) + 1) return;
    ClickSound();
    Services::Events().LogEvent("daily_gift", {{"day", static_cast<long long>(indexDay)}});
    RewardCoins(GiftCoins(indexDay));
    ShowGiftByDay(5);
    Store().SetInt(gift_keys::kCheckDaNhanGiftDay, indexDay);
    Store().SetInt(gift_keys::kIndexDayGift, indexDay);
    Store().SetString(gift_keys::kDateDaily, FormatRewardTime(RewardNow()));
    SaveStore();
    RefreshBadges();
}

void DailyControl::RewardCoins(int awardCoins) {
    Modules::totalCoin += awardCoins;
    Modules::SaveCoin();
    ShowCoinTotal();
}

// ---------------------------------------------------------------- lucky wheel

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
    if (!lucky.empty() && NumberTurnSpin <= 0 && store.GetInt(kIsHet2VongQuay, 0) == 1) {
        if (const std::optional<LocalDateTime> since = ParseRewardTime(lucky)) {
            const double m = static_cast<double>(RewardNow().TotalSeconds() - since->TotalSeconds()) / 60.0;
            diffInMinute = m;
            if (m >= TIME_lUCKKY_COUNTDOWN) {
                NumberTurnSpin = 1;
                ShowSpins();
                store.SetInt(kNumberTurnSpin, 1);
                store.SetString(kTimeLucky, "");
                SaveStore();
                RefreshBadges();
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
        _currentLerpRotationTime = kSpinSeconds;
        _isStarted = false;
        done = true;
    }
    const float l = _currentLerpRotationTime / kSpinSeconds;
    // Smootherstep: slow off the mark, slow into the stop.
    const float s = l * l * l * (l * (6 * l - 15) + 10);
    const float angle = _startAngle + (_finalAngle - _startAngle) * s;
    if (circle) circle->transform().SetLocalEulerAngles({0, 0, angle});
    if (done) {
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
    RefreshBadges();
}

}  // namespace td
