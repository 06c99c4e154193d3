/*
 * Offers and pays the daily gifts from two stored numbers, the day on offer and the last day
 * claimed. A gift is open only while the offer is one ahead of the claim. Claiming makes the two
 * equal, which closes the calendar until CheckNotice advances the offer after 24 hours.
 */
#include "ui/DailyControl.h"

#include "core/Modules.h"
#include "engine/core/Log.h"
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

void DailyControl::VisitReferences(ReferenceVisitor& v) {
    for (ObjectHandle& h : Daily_Disable_Image_Day) v(h);
    for (auto& b : ReceiveBtn) v(b.object);
    v(Days);
}

void DailyControl::OnEnable() {
    const int a = Store().GetInt(gift_keys::kIndexDayGift, 1);
    // Day 5 matches no button and so locks all four. A new store gives 1 and 0, opening day 1;
    // after that claim 1 is no longer 0 + 1 but is compared with 2, so 5 is passed.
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
    // Storing the same day under both keys ends the offer: after day 2 both hold 2, and a second
    // press fails the test for 3.
    Store().SetInt(gift_keys::kCheckDaNhanGiftDay, indexDay);
    Store().SetInt(gift_keys::kIndexDayGift, indexDay);
    // Starts the 24-hour wait that CheckNotice measures.
    Store().SetString(gift_keys::kDateDaily, FormatRewardTime(RewardNow()));
    SaveStore();
    // Has to follow the writes, because the badges are worked out from the stored values.
    CheckNotice::Refresh();
}

void DailyControl::RewardCoins(int awardCoins) {
    Modules::totalCoin += awardCoins;
    Modules::SaveCoin();
    ShowCoinTotal();
}

}  // namespace td
