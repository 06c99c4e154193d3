/*
 * Opens mystery boxes one after another and pays out what they hold. CallStart lays out a closed
 * box; the first tap plays the opening and sets two timers, one for the reward and one that lets
 * taps through again. CreateItemBonus then draws the reward, adds it to the shared totals, saves
 * it and uses up one box. The next tap lays out another box if there are some left, or else goes
 * back to the shop or the achievement page. Two flags steer this: allowTap blocks taps during an
 * opening, and openDone tells the opening tap from the one that continues.
 */
#include "ui/PageOpenMysteryBox.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/GameEnums.h"
#include "core/ItemBonusInformation.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "ui/AllLanguages.h"
#include "ui/ResultPages.h"
#include "ui/RunSupport.h"

namespace td {

namespace {

constexpr float kBoxGoneAfter = 0.4f;  // seconds: the box's opening move, then it goes
constexpr float kTapLockSeconds = 1;   // taps wait this long after an opening

// Takes the handle by reference and clears it, so it is empty afterwards even if the object had
// already gone.
void Destroy(ObjectHandle& h) {
    if (GameObject* o = h.Get()) o->world().Destroy(o);
    h = ObjectHandle{};
}

GameObject* CloneUnder(ObjectHandle templ, ObjectHandle parent) {
    GameObject* t = templ.Get();
    if (!t) return nullptr;
    GameObject* p = parent.Get();
    GameObject* clone = t->world().Instantiate(t, p ? &p->transform() : nullptr);
    if (clone) clone->SetActive(true);  // templates rest hidden
    return clone;
}

// A text in the language's first (or second) font.
void Write(const LabelRef& label, std::string text, bool secondFont) {
    Label* l = label.Get();
    if (!l) return;
    l->SetText(std::move(text));
    const auto& fonts = secondFont ? AllLanguages::listFontLangB : AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    // An index outside the chosen font list leaves the label's font as it was; the text has been
    // set either way.
    if (i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
}

void Show(const LabelRef& label, bool on) {
    if (Label* l = label.Get()) l->gameObject()->SetActive(on);
}

}  // namespace

void PageOpenMysteryBox::VisitReferences(ReferenceVisitor& v) {
    // The position in this list is the reward kind, so the order of the templates must follow the
    // kind constants.
    for (ObjectHandle& h : listItemBonus) v(h);
    for (ObjectHandle* h : {&containItemBonus, &mysteryBox, &effectAura, &effectExplosion, &holderBox, &mysteryBoxUse,
                            &effectAuraUse, &itemBonus})
        v(*h);
    for (LabelRef* l : {&textKey, &textCoin, &textBox, &textStatus, &textTitleItem, &textNoteItem}) v(l->object);
}

// For rolls spread evenly over 0 to 99 the shares are 40, 20, 15, 15 and 10 percent. The limits
// are exclusive: 59 still gives keys, 60 gives hoverboards.
int PageOpenMysteryBox::KindForRoll(int r) {
    if (r < 40) return kCoins;
    if (r < 60) return kKeys;
    if (r < 75) return kHoverboards;
    if (r < 90) return kHeadStarts;
    return kScoreBoosters;
}

// Coins come in whole hundreds and never fewer than 100: 30 becomes 100, 340 becomes 300 and 360
// becomes 400.
int PageOpenMysteryBox::CoinReward(int amount) {
    const int coins = std::max(amount, 100);
    return RoundToInt(static_cast<float>(coins) / 100.0f) * 100;
}

// Also called by TapScene for each further box, so it clears what the last opening left behind as
// well as setting up the first.
void PageOpenMysteryBox::CallStart() {
    run::HideRunInterface();
    openDone = false;
    allowTap = true;
    run::SetText(textKey, std::to_string(Modules::totalKey));
    run::SetText(textCoin, std::to_string(Modules::totalCoin));
    run::SetText(textBox, std::to_string(Modules::totalMysteryBox));

    // Without a holder of its own, the box is placed directly under the page.
    const ObjectHandle holder = holderBox.Get() ? holderBox : Modules::containOpenBox;
    Destroy(mysteryBoxUse);
    Destroy(effectAuraUse);
    // The glow first, so that the box draws over it.
    if (GameObject* aura = CloneUnder(effectAura, holder)) effectAuraUse = aura;
    if (GameObject* box = CloneUnder(mysteryBox, holder)) mysteryBoxUse = box;
    Destroy(itemBonus);

    Show(textTitleItem, false);
    Show(textNoteItem, false);
    run::SetLanguageText(textStatus, "otherTapOpen");
}

void PageOpenMysteryBox::Update() {
    Engine* engine = Engine::Current();
    // The back key counts as a tap, so it obeys the same lock and cannot leave the page in the
    // middle of an opening.
    if (engine && engine->input().GetKeyDown(Key::Back)) TapScene();
}

void PageOpenMysteryBox::TapScene() {
    if (!allowTap) return;
    if (!openDone) {
        // Locked until AllowClickTap fires, so a second tap cannot start another opening of the
        // same box.
        allowTap = false;
        Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
        if (GameObject* box = mysteryBoxUse.Get()) {
            run::FireTrigger(mysteryBoxUse, "TriOpen");
            // Destroyed with a delay so that the opening motion can be seen. The handle is cleared
            // later, by CallStart.
            box->world().Destroy(box, kBoxGoneAfter);
        }
        if (GameObject* burst = effectExplosion.Get()) {
            const ObjectHandle holder = holderBox.Get() ? holderBox : Modules::containOpenBox;
            GameObject* p = holder.Get();
            if (GameObject* clone =
                    burst->world().Instantiate(burst, Vec3{}, Quat::Identity(), p ? &p->transform() : nullptr)) {
                clone->SetActive(true);
                // No handle is kept for the burst; it removes itself after two seconds.
                clone->world().Destroy(clone, 2);
            }
        }
        // The reward should appear before the tap lock ends: CreateItemBonus sets openDone, and a
        // tap let through earlier would take this opening branch again.
        Invoke("CreateItemBonus", timeCreateItem, [this] { CreateItemBonus(); });
        Invoke("AllowClickTap", kTapLockSeconds, [this] { AllowClickTap(); });
        return;
    }

    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // CreateItemBonus has already taken off the opened box, so this is what remains. Starting with
    // 2, the first opening leaves 1 and a new box is laid out; the second leaves 0 and the page is
    // left.
    if (Modules::totalMysteryBox > 0) {
        CallStart();
        return;
    }
    // Any value other than "ShopItems" leads to the achievement page.
    if (Modules::nextPageOpenBox == "ShopItems")
        run::MovePage(Modules::containOpenBox, Modules::containShopItem, Links::startShopPage);
    else
        run::MovePage(Modules::containOpenBox, Modules::containAchievement, Links::startAchievementPage);
}

void PageOpenMysteryBox::AllowClickTap() { allowTap = true; }

void PageOpenMysteryBox::CreateItemBonus() {
    if (Animator* glow = run::AnimatorOf(effectAuraUse)) {
        glow->ResetTrigger("TriOpen");
        glow->SetTrigger("TriOpen");
    }

    const int kind = KindForRoll(Random::Range(0, 100));
    // Null when the list is shorter than the kind drawn or its entry is empty; both end in the
    // warning below.
    const GameObject* templ =
        kind < static_cast<int>(listItemBonus.size()) ? listItemBonus[static_cast<size_t>(kind)].Get() : nullptr;
    const ItemBonusInformation* info = templ ? templ->GetComponent<ItemBonusInformation>() : nullptr;
    // Without a reward template nothing is paid, but the box is still used up and the page goes on
    // to the next tap.
    if (info) {
        Destroy(itemBonus);
        if (GameObject* clone = CloneUnder(listItemBonus[static_cast<size_t>(kind)], containItemBonus)) {
            // The clone is put at the container's origin with no turn of its own, so the container
            // alone decides where the reward appears.
            clone->transform().SetLocalPosition({});
            clone->transform().SetLocalRotation(Quat::Identity());
            itemBonus = clone;
        }
        run::FireTrigger(containItemBonus, "TriOpen");

        // The template's valueItem gives the range, x for the low end and y for the high one.
        int amount = RoundToInt(Random::Range(info->valueItem.x, info->valueItem.y));
        // Banked at once: a page left by a crash or a quit loses nothing.
        switch (kind) {
            case kCoins:
                // Rounded before it is added, so the total, the log and the title all show the
                // same number.
                amount = CoinReward(amount);
                Modules::totalCoin += amount;
                run::SetText(textCoin, std::to_string(Modules::totalCoin));
                Modules::SaveCoin();
                TD_LOG_INFO("reward", "mystery box: paid %d coins", amount);
                break;
            case kKeys:
                Modules::totalKey += amount;
                run::SetText(textKey, std::to_string(Modules::totalKey));
                Modules::SaveKey();
                break;
            case kHoverboards:
                // Capped at the maximum: with a limit of 100, a total of 98 and a reward of 5 give
                // 100. The two kinds below are capped likewise. None of the three has a counter on
                // this page, so no label is written.
                Modules::totalSkis = std::min(Modules::totalSkis + amount, Modules::maxHoverboard);
                Modules::SaveSkis();
                break;
            case kHeadStarts:
                Modules::totalHeadStart = std::min(Modules::totalHeadStart + amount, Modules::maxHeadstart);
                Modules::SaveHeadStart();
                break;
            default:
                Modules::totalScoreBooster = std::min(Modules::totalScoreBooster + amount, Modules::maxScorebooster);
                Modules::SaveScoreBooster();
                break;
        }

        const int lang = Modules::indexLanguage;
        // These kinds are written as a count, such as "3x" before the name; coins and keys show
        // the bare number.
        const bool counted = kind == kHoverboards || kind == kHeadStarts || kind == kScoreBoosters;
        Write(textTitleItem,
              std::to_string(amount) + (counted ? "x" : "") + " " +
                  AllLanguages::Text("otherNameItemBonus", info->indexInfo, lang),
              false);
        Write(textNoteItem, AllLanguages::Text("otherInfoItemBonus", info->indexInfo, lang), true);
        Show(textTitleItem, true);
        Show(textNoteItem, true);
    } else {
        TD_LOG_WARN("ui", "no mystery-box reward template for kind %d", kind);
    }

    // Never goes below zero, even if the page was opened with no boxes. The box counter on screen
    // is rewritten by the next CallStart.
    Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
    run::SetLanguageText(textStatus, "otherTapContinue");
    // From here on a tap continues instead of opening, once the lock is off.
    openDone = true;
}

}  // namespace td
