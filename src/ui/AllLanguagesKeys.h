// The text keys of the language tables, in the order the tables list them.
// TEXT(key): one text per language. ENTRIES(key, n): n entries of one text
// per language each (runner, board and reward descriptions).
//
// This table is the one list of keys: AllLanguages declares a field per key
// from it, the loader reads the files in its order, and the checks compare
// every file against it.
#pragma once

// clang-format off
#define TD_LANGUAGE_KEYS(TEXT, ENTRIES) \
    TEXT(menuWaitMoment) \
    TEXT(menuTapToPlay) \
    TEXT(menuGetFree) \
    TEXT(menuOn) \
    TEXT(menuOff) \
    TEXT(menuLow) \
    TEXT(menuMedium) \
    TEXT(menuHigh) \
    TEXT(menuFriend) \
    TEXT(menuCountry) \
    TEXT(menuApply) \
    TEXT(menuCancel) \
    TEXT(menuUpVideo) \
    TEXT(menuMissions) \
    TEXT(menuChallenge) \
    TEXT(menuTitleMissions) \
    TEXT(menuTitleChallenge) \
    TEXT(menuNoMissions) \
    TEXT(menuNoChallenge) \
    TEXT(menuNoteMissions) \
    TEXT(menuNoteChallenge) \
    TEXT(menuTopRun) \
    TEXT(menuHero) \
    TEXT(menuShop) \
    TEXT(menuOnline) \
    TEXT(menuPlay) \
    TEXT(menuGetHoverboard) \
    TEXT(menuGetKeys) \
    TEXT(menuShare) \
    TEXT(menuButtonShare) \
    TEXT(menuNoteShare) \
    TEXT(menuInvite) \
    TEXT(menuButtonInvite) \
    TEXT(menuNoteInvite) \
    TEXT(menuFindOpponents) \
    TEXT(menuRate) \
    TEXT(menuButtonRate) \
    TEXT(menuNoteRate) \
    TEXT(menuNoteHoverboard) \
    TEXT(menuNoteKeys) \
    TEXT(menuPleaseWait) \
    TEXT(menuClickView) \
    TEXT(menuSetting) \
    TEXT(menuLanguage) \
    TEXT(menuBGMusic) \
    TEXT(menuActionSound) \
    TEXT(menuLevelEffect) \
    TEXT(menuSkyEffect) \
    TEXT(menuSensitivity) \
    TEXT(menuSpeedJump) \
    TEXT(menuCompititor) \
    TEXT(menuCurvedWorld) \
    TEXT(menuPrivacyPolicy) \
    TEXT(menuQuitGame) \
    TEXT(menuInforDetail) \
    TEXT(menuInforStart) \
    TEXT(menuInforEnd) \
    TEXT(menuMessageInvite) \
    TEXT(menuTitleInvite) \
    TEXT(playBonus) \
    TEXT(playRoad) \
    TEXT(playWinTop) \
    TEXT(playLoseTop) \
    TEXT(playWinDown) \
    TEXT(playLoseDown) \
    TEXT(playYouWin) \
    TEXT(playYouLose) \
    TEXT(playCoins) \
    TEXT(playWinXTimes) \
    TEXT(playBonusTitle) \
    TEXT(playBonusButton) \
    TEXT(playBonusContent) \
    TEXT(playHighScore) \
    TEXT(playSwipeLeft) \
    TEXT(playSwipeRight) \
    TEXT(playSwipeUp) \
    TEXT(playSwipeDown) \
    TEXT(playUseHoverboard) \
    TEXT(playUseHoverbike) \
    TEXT(playBeginMove) \
    TEXT(playSaveMe) \
    TEXT(playSetting) \
    TEXT(playGoHome) \
    TEXT(playStartIn) \
    TEXT(playKeyNeed) \
    TEXT(heroCharacters) \
    TEXT(heroHoverboard) \
    TEXT(heroNotEnough) \
    TEXT(heroSelected) \
    TEXT(heroUnlocked) \
    ENTRIES(heroInfoHero, 7) \
    ENTRIES(heroInfoHoverboard, 10) \
    TEXT(topScore) \
    TEXT(topNoName) \
    TEXT(topDoubleCoin) \
    TEXT(topLoading) \
    TEXT(topTopFriend) \
    TEXT(topTopCountry) \
    TEXT(topTopWorld) \
    TEXT(topTopMultiplayer) \
    TEXT(topLoginFacebook) \
    TEXT(topNoteGetStart) \
    TEXT(topNoteGetEnd) \
    TEXT(shopButtonBuy) \
    TEXT(shopBuyItem) \
    TEXT(shopUpgrades) \
    TEXT(shopSingleUse) \
    TEXT(shopTotal) \
    TEXT(shopUseRight) \
    TEXT(shopNotEnough) \
    TEXT(shopMaxLevel) \
    TEXT(shopMaxNumber) \
    TEXT(shopHoverboard) \
    TEXT(shopChestBox) \
    TEXT(shopHeadStart) \
    TEXT(shopScoreBooster) \
    TEXT(shopJetpack) \
    TEXT(shopSneaker) \
    TEXT(shopCoinMagnet) \
    TEXT(shop2xMultiplier) \
    TEXT(shopHoverbike) \
    TEXT(shopDetailUpgrades) \
    TEXT(shopDetailHoverboard) \
    TEXT(shopDetailChestbox) \
    TEXT(shopDetailHeadstart) \
    TEXT(shopDetailScoreBooster) \
    TEXT(otherNewHighScore) \
    TEXT(otherTapContinue) \
    TEXT(otherTapOpen) \
    ENTRIES(otherNameItemBonus, 5) \
    ENTRIES(otherInfoItemBonus, 5) \
    TEXT(notifiTitle) \
    TEXT(notifiContent) \
    TEXT(otherSaveReadOnly) \
    TEXT(otherSaveFull)
// clang-format on
