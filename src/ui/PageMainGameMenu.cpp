// The main page's menu side: the registrations in Modules, the menu
// buttons, the translated captions, the back key, the mission and
// challenge panels of a run, and the "+N" of the hoverboard and key
// counters.
#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "ui/AllLanguages.h"
#include "ui/MenuLinks.h"
#include "ui/MessageListLanguage.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"

namespace td {

namespace {

void ClickSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Shows a dialog and plays its opening motion; false when it is missing.
bool OpenBox(ObjectHandle box) {
    // A box that is not in the scene is skipped, so a scene without some dialog still runs its
    // menu buttons.
    if (!box.Get()) return false;
    // The box is made active before its trigger is fired, so the opening motion plays on a dialog
    // that is already shown.
    run::SetActive(box, true);
    run::FireTrigger(box, "TriOpen");
    return true;
}

// Leaves the main page for another page, which `start` then starts.
void GoToPage(ObjectHandle page, const std::function<void()>& start) {
    // Checked before anything is hidden: with no page to go to, the main page stays in front
    // instead of leaving the player with an empty screen.
    if (!page.Get()) return;
    run::SetActive(Modules::containMainGame, false);
    run::SetActive(page, true);
    // The target page is active by the time its start hook runs. The hook may be empty, in which
    // case the page is just shown.
    if (start) start();
}

// Copies a reference only when it points at a live object. An empty field on the page therefore
// never wipes what the scene registered in Modules itself. Works for object handles and label
// references alike, since both have Get().
template <class T>
void Share(const T& from, T& to) {
    if (from.Get()) to = from;
}

}  // namespace

// Hands the visitor the page's menu-side handles one by one; VisitRunReferences does the same for
// the run side. The list holds pointers to the members, so the visitor is given the member itself
// and not a copy in the list. A new handle member has to be added to one of these lists, or the
// visitor will not meet it.
void PageMainGame::VisitMenuReferences(ReferenceVisitor& v) {
    for (ObjectHandle* h : {&containMainGame,
                            &containHeroConstruct,
                            &containAchievement,
                            &containShopItem,
                            &containHighScore,
                            &containOpenBox,
                            &containMesItems,
                            &containButtonBuy,
                            &containEffectAddPoint,
                            &panelShowEatItemsLeft,
                            &panelShowEatItemsRight,
                            &panelShowBuyItems,
                            &panelEffectAddPoint,
                            &panelHighScoreNow,
                            &panelViewEnemy,
                            &panelGameGuide,
                            &panelMissions,
                            &panelChallenge,
                            &panelBonus,
                            &panelCrackGlass,
                            &panelFakeCity,
                            &panelBGEffectBonus,
                            &panelTextEffectBonus,
                            &panelTextEffectWinLose,
                            &parentResultOnline,
                            &itemShoeLeft,
                            &itemShoeRight,
                            &itemMagnet,
                            &itemRocket,
                            &itemCable,
                            &parSpeedFly,
                            &parReborn,
                            &parSkisCollider,
                            &mesSaveMeBox,
                            &mesNotEnoughKey,
                            &bonusFirstBox,
                            &resultOnlineBox,
                            &mesPauseGame,
                            &mesCountTime,
                            &mesSetting,
                            &getSkisBox,
                            &getKeysBox,
                            &missionsBox,
                            &challengeBox,
                            &listLanguageBox,
                            &shareFBBox,
                            &inviteFBBox,
                            &networkBox,
                            &roomBox,
                            &findOpponentsBox,
                            &PanelDailyGift,
                            &PanelSpin,
                            &parentSkis,
                            &parentKey})
        v(*h);
    // A label reference wraps an object handle, and it is that inner handle the visitor takes. The
    // record icon below is treated the same way.
    for (LabelRef* l :
         {&textCoinPlay,   &textScorePlay,     &textXPointPlay,      &textHighScore,         &textSkis,
          &textKey,        &textTapToPlay,     &textButMission,      &textButChallenge,      &textButTopRun,
          &textButHero,    &textButShop,       &textButOnline,       &textButApply,          &textButCancel,
          &textButUpVideo, &textFindOpponents, &textTitleBonusFirst, &textContentBonusFirst, &textButtonBonusFirst,
          &textNoteGetFree})
        v(l->object);
    v(imgRecordIcon.object);
}

// ---------------------------------------------------------------- creation

void PageMainGame::RegisterInModules() {
    // First of two passes: what the page holds goes out to Modules, and where both sides have an
    // object the page's one wins. The second pass, further down, fills the page's gaps from the
    // shared record. With containShopItem empty on the page but registered by the scene, this pass
    // leaves the record alone and the second copies it into the page, so ButtonShopClick finds it.
    Share(containMainGame, Modules::containMainGame);
    Share(containHeroConstruct, Modules::containHeroConstruct);
    Share(containAchievement, Modules::containAchievement);
    Share(containShopItem, Modules::containShopItem);
    Share(containHighScore, Modules::containHighScore);
    Share(containOpenBox, Modules::containOpenBox);
    Share(textCoinPlay, Modules::textCoinPlay);
    Share(textScorePlay, Modules::textScorePlay);
    Share(textXPointPlay, Modules::textXPointPlay);
    Share(textHighScore, Modules::textHighScore);
    Share(containMesItems, Modules::containMesItems);
    Share(containButtonBuy, Modules::containButtonBuy);
    Share(containEffectAddPoint, Modules::containEffectAddPoint);
    Share(panelShowEatItemsLeft, Modules::panelShowEatItemsLeft);
    Share(panelShowEatItemsRight, Modules::panelShowEatItemsRight);
    Share(panelEffectAddPoint, Modules::panelEffectAddPoint);
    Share(panelHighScoreNow, Modules::panelHighScoreNow);
    Share(panelViewEnemy, Modules::panelViewEnemy);
    Share(panelGameGuide, Modules::panelGameGuide);
    Share(panelMissions, Modules::panelMissions);
    Share(panelChallenge, Modules::panelChallenge);
    Share(panelBonus, Modules::panelBonus);
    Share(panelCrackGlass, Modules::panelCrackGlass);
    Share(panelFakeCity, Modules::panelFakeCity);
    Share(panelBGEffectBonus, Modules::panelBGEffectBonus);
    Share(panelTextEffectBonus, Modules::panelTextEffectBonus);
    Share(panelTextEffectWinLose, Modules::panelTextEffectWinLose);
    Share(parentResultOnline, Modules::parentResultOnline);
    Share(itemShoeLeft, Modules::itemShoeLeft);
    Share(itemShoeRight, Modules::itemShoeRight);
    Share(itemMagnet, Modules::itemMagnet);
    Share(itemRocket, Modules::itemRocket);
    Share(itemCable, Modules::itemCable);
    Share(parSpeedFly, Modules::parSpeedFly);
    Share(parReborn, Modules::parReborn);
    Share(parSkisCollider, Modules::parSkisCollider);
    Share(mesSaveMeBox, Modules::mesSaveMeBox);
    Share(mesNotEnoughKey, Modules::mesNotEnoughKey);
    Share(bonusFirstBox, Modules::bonusFirstBox);
    Share(resultOnlineBox, Modules::resultOnlineBox);
    // Pages and dialogs the scene registered straight in the record are the
    // page's too, so its buttons and checks see one set.
    auto Take = [](ObjectHandle& mine, ObjectHandle shared) {
        // Fills gaps only; a live reference of the page's own is kept.
        if (!mine.Get()) mine = shared;
    };
    Take(containMainGame, Modules::containMainGame);
    Take(containHeroConstruct, Modules::containHeroConstruct);
    Take(containAchievement, Modules::containAchievement);
    Take(containShopItem, Modules::containShopItem);
    Take(containHighScore, Modules::containHighScore);
    Take(containOpenBox, Modules::containOpenBox);
    Take(mesSaveMeBox, Modules::mesSaveMeBox);
    Take(mesNotEnoughKey, Modules::mesNotEnoughKey);
    Take(bonusFirstBox, Modules::bonusFirstBox);
    Take(resultOnlineBox, Modules::resultOnlineBox);
    // These five are kept in RunDialogs rather than Modules. They are read here and not written
    // back.
    Take(mesPauseGame, RunDialogs::mesPauseGame);
    Take(mesCountTime, RunDialogs::mesCountTime);
    Take(mesSetting, RunDialogs::mesSetting);
    Take(listLanguageBox, RunDialogs::listLanguageBox);
    Take(roomBox, RunDialogs::roomBox);
    // Comes last so that the captions are written to labels that are already in place.
    ChangeAllLanguage();
}

// Polls the two totals at a fixed interval. Code that changes Modules::totalSkis or
// Modules::totalKey therefore need not tell the page; the next check notices the difference.
void PageMainGame::StartMenu() {
    InvokeRepeating("EffectAddSkisKeys", kCounterCheckSeconds, kCounterCheckSeconds, [this] { EffectAddSkisKeys(); });
}

// Rewrites the menu captions in the current language. It runs once at registration and again
// whenever Links::refreshMainPage is called, so it must stay repeatable.
void PageMainGame::ChangeAllLanguage() {
    struct Caption {
        // A pointer to the page's own label member, valid because the table lives no longer than
        // this call.
        LabelRef* label;
        const char* key;
        // Passed on as the last argument of run::SetLanguageText; set for the bonus content and
        // the free-item note.
        bool second;
    };
    const Caption captions[] = {
        {&textTapToPlay, "menuTapToPlay", false},
        {&textButMission, "menuMissions", false},
        {&textButChallenge, "menuChallenge", false},
        {&textButUpVideo, "menuUpVideo", false},
        {&textButTopRun, "menuTopRun", false},
        {&textButHero, "menuHero", false},
        {&textButShop, "menuShop", false},
        {&textButOnline, "menuOnline", false},
        {&textButApply, "menuApply", false},
        {&textButCancel, "menuCancel", false},
        {&textFindOpponents, "menuFindOpponents", false},
        {&textTitleBonusFirst, "playBonusTitle", false},
        {&textContentBonusFirst, "playBonusContent", true},
        {&textButtonBonusFirst, "playBonusButton", false},
        {&textNoteGetFree, "menuGetFree", true},
    };
    // A new translated caption needs just a row in the table above.
    for (const Caption& c : captions) run::SetLanguageText(*c.label, c.key, c.second);
    // Texts set elsewhere take the language's first font only.
    const auto& fonts = AllLanguages::listFontLangA;
    // The index is checked against the font list before use: with three fonts, 0 to 2 pass, while
    // -1 or 3 end the method here. The captions above have been written by then, and the labels
    // below keep the font they had.
    const int i = Modules::indexLanguage;
    if (i < 0 || i >= static_cast<int>(fonts.size())) return;
    // Only the font is set, because the text holds a number and is put together in UpdateNeedKeys.
    if (Label* l = textNeedKeys.Get()) l->font = fonts[static_cast<size_t>(i)];
    // The guide's label is found by the child name "TextGuide", which RunAniStart also looks up to
    // write the text. Renaming that child in the scene makes both skip it without a message.
    if (GameObject* guide = panelGameGuide.Get())
        if (Transform* t = guide->transform().Find("TextGuide"))
            if (auto* l = t->gameObject()->GetComponent<Label>()) l->font = fonts[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------- menu buttons

void PageMainGame::ButtonRankingClick() {
    // The click is played before the page is looked up, so the button sounds even if there is
    // nothing to open. The other menu buttons keep this order.
    ClickSound();
    GoToPage(containAchievement, Links::startAchievementPage);
}

void PageMainGame::ButtonHeroClick() {
    ClickSound();
    GoToPage(containHeroConstruct, Links::startHeroPage);
}

void PageMainGame::ButtonShopClick() {
    ClickSound();
    GoToPage(containShopItem, Links::startShopPage);
}

void PageMainGame::ButtonOnlineClick() {
    ClickSound();
    // No start hook here: the dialog opens over the main page, which stays active.
    OpenBox(findOpponentsBox);
}

void PageMainGame::ButtonDailyGiftClick() {
    ClickSound();
    // Shown by activation alone, with no "TriOpen" trigger; the spin panel works the same way.
    run::SetActive(PanelDailyGift, true);
}

void PageMainGame::ButtonSpinGiftClick() {
    ClickSound();
    run::SetActive(PanelSpin, true);
}

void PageMainGame::ButtonSkisMenuClick() {
    ClickSound();
    GameObject* box = getSkisBox.Get();
    // The hook below takes the box by reference, so a missing box has to end the method first.
    if (!box) return;
    // Runs before the box is opened, so what it does to the dialog is done before the opening
    // motion begins.
    if (Links::showFreeSkis) Links::showFreeSkis(*box);
    OpenBox(getSkisBox);
}

void PageMainGame::ButtonKeyMenuClick() {
    ClickSound();
    GameObject* box = getKeysBox.Get();
    if (!box) return;
    // Same order as for the hoverboard box: hook first, then the opening.
    if (Links::showFreeKey) Links::showFreeKey(*box);
    OpenBox(getKeysBox);
}

void PageMainGame::ButtonMissionsClick() {
    ClickSound();
    if (!missionsBox.Get()) return;
    // The texts are refreshed at each opening, so a language changed since the last one is picked
    // up.
    if (Links::updateMissionsLanguage) Links::updateMissionsLanguage();
    OpenBox(missionsBox);
}

void PageMainGame::ButtonChallengeClick() {
    ClickSound();
    if (!challengeBox.Get()) return;
    // Refreshed before opening, as with the missions box.
    if (Links::updateChallengeLanguage) Links::updateChallengeLanguage();
    OpenBox(challengeBox);
}

// ---------------------------------------------------------------- per frame

void PageMainGame::CheckBackKey() {
    if (Time::timeScale() == 0) return;  // a dialog has stopped the clock and reads the key itself
    // Another page in front (rankings, shop, ...) takes the key to leave itself.
    if (Modules::containMainGame.Get() && !run::IsActive(Modules::containMainGame)) return;
    // Reached when the main page is in front, and also when no main page is registered at all,
    // since the check above needs a live one to refuse the key.
    RunDialogs::PageBackKey();
}

// ---------------------------------------------------------------- run panels

void PageMainGame::ShowMissionsChallenge() {
    // RunAniStart gets here through Links::showMissionsChallenge, after it has hidden both panels.
    // A panel whose data is empty is not shown again and so stays hidden.
    if (!Modules::dataMissionsUse.empty()) {
        // The values are refreshed while the panel is still hidden, so it does not appear with old
        // ones.
        if (Links::updateValueMissions) Links::updateValueMissions();
        run::SetActive(panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        if (Links::updateValueChallenge) Links::updateValueChallenge();
        run::SetActive(panelChallenge, true);
        // Only the challenge panel gets a timer here; the missions panel is left showing.
        Invoke("AudoHideChallenge", kChallengePanelSeconds, [this] { AudoHideChallenge(); });
    }
}

void PageMainGame::AudoHideChallenge() { run::SetActive(panelChallenge, false); }

// ---------------------------------------------------------------- counters

void PageMainGame::EffectAddSkisKeys() {
    // Outside the menu nothing is compared and the old values stay put. Changes made during a run
    // are thus picked up together by the first check back in the menu: with 5 remembered and 2
    // left after the run, the counter is set to 2 with no effect.
    if (Modules::statusGame != StatusGame::menu) return;
    // A total that dropped (spent elsewhere) is written without a "+N".
    if (Modules::totalSkis != oldValueSkis) {
        // Going from 5 to 8 shows an effect of 3, and the counter itself changes to 8 once the
        // effect time has passed.
        if (Modules::totalSkis > oldValueSkis)
            Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, {0, 0, 0}, parentSkis,
                                             kCounterEffectSeconds);
        // The number is written late so that it changes as the effect ends. A drop takes the same
        // delay.
        Invoke("UpdateNewTotalSkis", kCounterEffectSeconds, [this] { UpdateNewTotalSkis(); });
        // Remembered at once, not when the effect ends; otherwise each check in between would see
        // the same gain and show it again.
        oldValueSkis = Modules::totalSkis;
    }
    // Keys are tracked apart, with their own remembered value, parent and timer, so both effects
    // can run together.
    if (Modules::totalKey != oldValueKeys) {
        if (Modules::totalKey > oldValueKeys)
            Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, {0, 0, 0}, parentKey,
                                             kCounterEffectSeconds);
        Invoke("UpdateNewTotalKey", kCounterEffectSeconds, [this] { UpdateNewTotalKey(); });
        oldValueKeys = Modules::totalKey;
    }
}

// Reads the total when the timer fires. A second change during the wait is therefore included
// already.
void PageMainGame::UpdateNewTotalSkis() { run::SetText(textSkis, std::to_string(Modules::totalSkis)); }

void PageMainGame::UpdateNewTotalKey() { run::SetText(textKey, std::to_string(Modules::totalKey)); }

// Writes another label than UpdateNewTotalKey does, and at once, without an effect.
void PageMainGame::UpdateKeys() { run::SetText(textTotalKeySave, std::to_string(Modules::totalKey)); }

// For a total of 4 the label holds the translated text, a space and "4". Its font comes from
// ChangeAllLanguage.
void PageMainGame::UpdateNeedKeys(int total) {
    run::SetText(textNeedKeys, run::LanguageText("playKeyNeed") + " " + std::to_string(total));
}

// Fills in the hooks through which other code reaches this page. Each hook looks the page up when
// it is called instead of capturing it, so it stays valid when the page is replaced and does
// nothing while there is none.
void ConnectMainMenu() {
    Links::showMissionsChallenge = [] {
        if (PageMainGame* page = PageMainGame::Main()) page->ShowMissionsChallenge();
    };
    Links::refreshMainPage = [] {
        if (PageMainGame* page = PageMainGame::Main()) page->ChangeAllLanguage();
    };
}

}  // namespace td
