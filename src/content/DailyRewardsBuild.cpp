// The daily gift's four-day calendar, the lucky wheel with its pointer, spin
// button, countdown and result popup, and the red dots on their menu buttons.
#include <cmath>
#include <string>

#include "content/SceneParts.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/CheckNotice.h"
#include "ui/DailyControl.h"
#include "ui/DailyRewards.h"
#include "ui/FortuneWheelManager.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"

namespace td {

namespace {

constexpr float kPi = 3.14159265f;

// The card's close cross hides the panel.
void HideButton(Ui& ui, GameObject* card, GameObject* panel) {
    const ObjectHandle self = panel;
    ui.CloseCross(card, [self] {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        run::SetActive(self, false);
    });
}

// The colour of a prize: the bigger, the warmer.
Color PrizeColor(int coins) {
    switch (coins) {
        case 100:
            return Color::Hex(0xffc21a);
        case 90:
            return Color::Hex(0xe63946);
        case 70:
            return Color::Hex(0x9b5de5);
        case 50:
            return Color::Hex(0x3a86ff);
        case 30:
            return Color::Hex(0x2a9d8f);
        case 20:
            return Color::Hex(0xf3722c);
        default:
            return Color::Hex(0x43aa8b);
    }
}

// Angles counter-clockwise from the top, in degrees, as the wheel's z turn
// counts them: the prize of sector angle a sits at a, so turning the wheel
// by -a brings it under the pointer.
int SectorAt(float x, float y) {
    float phi = std::atan2(-(x - 0.5f), y - 0.5f) * 180 / kPi;
    if (phi < 0) phi += 360;
    const int k = static_cast<int>(std::floor(phi / 30 + 0.5f)) % 12;
    return k == 0 ? 360 : k * 30;
}

// The wheel's face: a purple rim round twelve sectors in their prizes'
// colours, every other one a shade darker, with thin white spokes.
Color WheelFace(float x, float y) {
    const float d = std::hypot(x - 0.5f, y - 0.5f);
    if (d > 0.5f) return {0, 0, 0, 0};
    if (d > 0.46f) return Color::Hex(0x5a189a);  // the rim
    float phi = std::atan2(-(x - 0.5f), y - 0.5f) * 180 / kPi;
    if (phi < 0) phi += 360;
    // A thin white spoke between sectors.
    const float off = std::fabs(std::fmod(phi + 15, 30.0f) - 15);
    const bool spoke = off > 14.4f - 0.4f / std::max(d, 0.05f) && d > 0.08f;
    Color c = spoke ? Color::Hex(0xfffbf0) : PrizeColor(WheelCoins(-static_cast<float>(SectorAt(x, y) % 360)));
    if (!spoke && static_cast<int>(SectorAt(x, y) / 30) % 2 == 0) {
        c.r *= 0.88f;
        c.g *= 0.88f;
        c.b *= 0.88f;
    }
    return c;
}

void Badge(Ui& ui, GameObject* button, ObjectHandle& out) {
    if (!button) return;
    GameObject* dot = ui.Element("Notice", button, {1, 1}, {22, 22}, {-4, -4}, {1, 1});
    ui.Panel(dot, Color::Hex(0xff1f1f), 11, false);
    dot->SetActive(false);
    out = dot;
}

void BuildDailyGift(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "PanelDailyGift", canvas, {420, 470}, card);
    auto* daily = box->AddComponent<DailyControl>();
    ui.Text(ui.Element("TextTitle", card, {0.5f, 1}, {340, 50}, {0, -18}, {0.5f, 1}), "DAILY GIFT", 36, ink::kTitle);
    GameObject* days = ui.Element("Days", card, {0.5f, 0.5f}, {380, 360}, {0, -24});
    daily->Days = days;
    const ObjectHandle self = box;
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 == 0 ? -96.0f : 96.0f, y = i < 2 ? 88.0f : -88.0f;
        const std::string n = std::to_string(i + 1);
        GameObject* tile = ui.Element(("Day" + n).c_str(), days, {0.5f, 0.5f}, {178, 170}, {x, y});
        ui.Panel(tile, Color::Hex(0x3c2a57), 18);
        ui.Text(ui.Element("TextDay", tile, {0.5f, 1}, {160, 34}, {0, -6}, {0.5f, 1}), n, 28, ink::kTitle);
        GameObject* coin = ui.Element("Coin", tile, {0.5f, 0.5f}, {40, 40}, {-34, 14});
        ui.CoinIcon(coin);
        ui.Text(ui.Element("TextCoins", tile, {0.5f, 0.5f}, {80, 40}, {26, 14}), std::to_string(GiftCoins(i + 1)), 26,
                ink::kGold);
        GameObject* claim = ui.Element("ReceiveBtn", tile, {0.5f, 0}, {140, 46}, {0, 10}, {0.5f, 0});
        ui.Panel(claim, ink::kBuy, 16);
        ui.Lang(ui.Element("Caption", claim, {0.5f, 0.5f}, {130, 40}), "menuClickView", 24);
        const int day = i + 1;
        daily->ReceiveBtn[static_cast<size_t>(i)] = ui.Clickable(claim, [self, day] {
            if (GameObject* o = self.Get())
                if (auto* d = o->GetComponent<DailyControl>()) d->PressGetGiftByDay(day);
        });
        // The lock over a day that cannot be claimed now; it lets the
        // claim button's touches through to nothing (the button is off).
        GameObject* lock = ui.Element("Disable", tile, {0.5f, 0.5f}, {178, 170});
        ui.Panel(lock, {0.05f, 0.02f, 0.1f, 0.62f}, 18, false);
        // A padlock in the corner, clear of the day's amount.
        ui.Bar("Shackle", lock, {62, 60}, {22, 20}, Color::Hex(0xb8b0c8));
        ui.Bar("ShackleHole", lock, {62, 61}, {12, 14}, Color::Hex(0x2b2238));
        ui.Bar("Body", lock, {62, 45}, {32, 24}, Color::Hex(0xb8b0c8));
        daily->Daily_Disable_Image_Day[static_cast<size_t>(i)] = lock;
    }
    HideButton(ui, card, box);
    page.PanelDailyGift = box;
}

void BuildWheel(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "PanelSpin", canvas, {440, 600}, card);
    auto* wheel = box->AddComponent<FortuneWheelManager>();
    wheel->PanelPopupMap = card;
    const ObjectHandle self = box;
    ui.Text(ui.Element("TextTitle", card, {0.5f, 1}, {340, 50}, {0, -16}, {0.5f, 1}), "LUCKY WHEEL", 36, ink::kTitle);

    GameObject* circle = ui.Element("Circle", card, {0.5f, 0.5f}, {340, 340}, {0, 40});
    circle->AddComponent<Image>()->sprite = PaintSprite(320, 3, WheelFace);
    for (float a : FortuneWheelManager::_sectorsAngles) {
        const float rad = a * kPi / 180;
        const std::string coins = std::to_string(WheelCoins(-std::fmod(a, 360.0f)));
        GameObject* label = ui.Element(("Prize" + std::to_string(static_cast<int>(a))).c_str(), circle, {0.5f, 0.5f},
                                       {70, 34}, {-std::sin(rad) * 112, std::cos(rad) * 112});
        label->transform().SetLocalEulerAngles({0, 0, a});
        ui.Text(label, coins, 26, ink::kText, FontRole::A, TextAnchor::MiddleCenter, 3);
    }
    ui.Disc("Hub", circle, {0, 0}, 54, Color::Hex(0x5a189a));
    ui.Disc("HubTop", circle, {0, 0}, 34, ink::kGold);
    wheel->Circle = circle;

    // The pointer over the top of the wheel, pointing down into it.
    GameObject* pointer = ui.Element("Pointer", card, {0.5f, 0.5f}, {60, 60}, {0, 40 + 170 + 6});
    ui.Bar("Left", pointer, {-9, 4}, {14, 50}, ink::kCancel, 22);
    ui.Bar("Right", pointer, {9, 4}, {14, 50}, ink::kCancel, -22);
    ui.Disc("Pin", pointer, {0, 18}, 22, ink::kText);

    GameObject* spin = ui.Element("TurnButton", card, {0.5f, 0}, {190, 64}, {-50, 26}, {0.5f, 0});
    ui.Panel(spin, ink::kGold, 22);
    ui.Text(ui.Element("Caption", spin, {0.5f, 0.5f}, {180, 56}), "SPIN", 34, ink::kText);
    wheel->TurnButton = ui.Clickable(spin, On(self, &FortuneWheelManager::TurnWheel));
    GameObject* spins = ui.Element("Spins", card, {0.5f, 0}, {64, 64}, {96, 26}, {0.5f, 0});
    ui.Panel(spins, ink::kButton, 32);
    wheel->_NumberTurnSpinText = ui.Text(ui.Element("NumberTurnSpin", spins, {0.5f, 0.5f}, {60, 56}), "0", 32);
    GameObject* clock = ui.Element("Timer", card, {0.5f, 0}, {120, 40}, {164, 38}, {0.5f, 0});
    wheel->timer = ui.Text(clock, "01:00", 24, ink::kTitle);

    // The result, over the wheel until it is claimed.
    GameObject* popup = ui.Element("PanelLucky", box, {0.5f, 0.5f}, {360, 240}, {0, 20});
    ui.Panel(popup, Color::Hex(0x2d1e3a), 24);
    wheel->quantity =
        ui.Text(ui.Element("Quantity", popup, {0.5f, 1}, {330, 110}, {0, -20}, {0.5f, 1}), "", 26, ink::kText);
    wheel->quantity.Get()->wrap = true;
    GameObject* claim = ui.Element("ButtonClaim", popup, {0.5f, 0}, {180, 58}, {0, 22}, {0.5f, 0});
    ui.Panel(claim, ink::kBuy, 18);
    ui.Lang(ui.Element("Caption", claim, {0.5f, 0.5f}, {170, 50}), "menuClickView", 28);
    ui.Clickable(claim, On(self, &FortuneWheelManager::PressClamLucky));
    popup->SetActive(false);
    wheel->PanelLucky = popup;
    HideButton(ui, card, box);
    page.PanelSpin = box;
}

}  // namespace

void BuildDailyRewards(Ui& ui, GameObject* canvas, PageMainGame& page) {
    BuildDailyGift(ui, canvas, page);
    BuildWheel(ui, canvas, page);
    auto* notice = ui.w.CreateObject("CheckNotice", &canvas->transform())->AddComponent<CheckNotice>();
    const auto button = [&](const char* name) -> GameObject* {
        Transform* t = canvas->transform().FindDeep(name);
        return t ? t->gameObject() : nullptr;
    };
    Badge(ui, button("ButtonDailyGift"), notice->_imageNoticeDaily);
    Badge(ui, button("ButtonSpinGift"), notice->_imageNoticeLuckySpin);
}

}  // namespace td
