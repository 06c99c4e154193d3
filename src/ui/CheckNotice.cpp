/*
 * Sets the menu's two badges from the preference store and moves the daily gift on to its next
 * day. Other code reaches the notice through the static Refresh, which does nothing while gNotice
 * is empty.
 */
#include "ui/CheckNotice.h"

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "ui/DailyRewards.h"
#include "ui/DailyStore.h"
#include "ui/RunSupport.h"

namespace td {

using namespace daily_store;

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
    // A second notice does not replace a live first one.
    if (!gNotice.Get()) gNotice = gameObject();
}

void CheckNotice::OnDestroy() {
    // Only the registered notice clears the handle, so destroying another leaves it in place.
    if (gNotice.Get() == gameObject()) gNotice = ObjectHandle{};
}

void CheckNotice::CheckNoticeSetting() {
    using namespace gift_keys;
    PreferenceStore& store = Store();
    run::SetActive(_imageNoticeLuckySpin, store.GetInt(kNumberTurnSpin, 0) > 0);
    const int i = store.GetInt(kIndexDayGift, 1), c = store.GetInt(kCheckDaNhanGiftDay, 0);
    // Covers the first gift, before anything has been claimed; later days are decided below.
    run::SetActive(_imageNoticeDaily, c == 0 && i == 1);
    const std::string date = store.GetString(kDateDaily, "");
    if (i < 1 || i > 4 || date.empty()) return;
    const std::optional<LocalDateTime> claimed = ParseRewardTime(date);
    if (!claimed) return;
    if (SecondsBetween(*claimed, RewardNow()) >= 24 * 3600) {
        // Counted from the last claimed day, so repeated calls give the same result. With day 2
        // claimed, the offer becomes 3 and the badge shows; with day 4 claimed it becomes 5, the
        // badge stays off, and later calls stop at the range test.
        store.SetInt(kIndexDayGift, c + 1);
        SaveStore();
        // The day after the last gift: a badge only while one is left.
        run::SetActive(_imageNoticeDaily, c + 1 <= 4);
    }
}

void CheckNotice::Refresh() {
    if (CheckNotice* n = Instance()) n->CheckNoticeSetting();
}

}  // namespace td
