// The main page: the component on the main camera that runs the menu, the
// start of a run and the play screen.
//
// Sources by concern:
//   PageMainGameInput.cpp  the play screen's touches: swipes and the double tap,
//                          and UpdateValueSensitivity
//   PageMainGameRun.cpp    the run lifecycle: menu reset, tap to play, intro
//   PageMainGameMenu.cpp   the registrations in Modules, the menu's buttons and
//                          counters, the translated captions, the back key and
//                          the progress panels
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchSurface.h"

namespace td {

class HeroController;

class PageMainGame : public Component {
    TD_COMPONENT(PageMainGame)
public:
    // ---------------------------------------------------------------- touch input
    // Screen positions are pixels with y up; thresholds are reference pixels
    // of the 480 x 800 screen (Modules::KTCScenes), scaled to the real one.

    Vec2 startPos{};            // where the current touch went down
    Vec2 oldTap{-1000, -1000};  // a tap that may still start a double tap; (-1000, -1000): none
    float minSwipeDistY = 50;   // thresholds after the sensitivity setting
    float minSwipeDistX = 50;
    float originSwipeDistY = 50;  // the template's thresholds, taken at creation
    float originSwipeDistX = 50;
    bool firstSwipe = false;  // the current touch has not swiped yet
    std::string oldSwipe;     // "right", "left", "up", "down" or "": the current touch's swipe

    // The full-screen surface under the buttons that reports the touches.
    // Without one the page reads the engine's touches itself, first finger
    // only, buttons or not.
    ComponentRef<TouchSurface> touchSurface;

    // ---------------------------------------------------------------- lifecycle

    PageMainGame() = default;
    PageMainGame(const PageMainGame& o) = default;

    void VisitReferences(ReferenceVisitor& v) override {
        v(touchSurface.object);
        VisitRunReferences(v);
        VisitMenuReferences(v);
    }
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---------------------------------------------------------------- touch operations

    void InputButtonDown(Vec2 position);
    void InputButtonStay(Vec2 position);
    void InputButtonUp(Vec2 position);
    // The first tap of a double tap has waited too long.
    void ResetDoubleTap();

    // The page on the main camera, if any.
    static PageMainGame* Main();

    // ---------------------------------------------------------------- menu, run start and HUD
    // The run lifecycle (PageMainGameRun.cpp). Start() ends with ResetGame()
    // (the first menu); Update() runs RunAniStart() (the intro step) each
    // frame the game clock runs; VisitReferences() also visits
    // VisitRunReferences().

    bool mesAniStart = false;           // the intro is running
    float timeAniStart = 1;             // intro length, seconds (the intro clip's length)
    float runTimeAniStart = 0;          // seconds of intro elapsed
    Vec3 pointHeroTarget{};             // where the runner stands when control begins
    Vec3 pointEnemyLeftTarget{};        // where the chaser stands when control begins
    ObjectHandle createEnemyLeft;       // the chaser instance
    ObjectHandle enemyLeft;             // the chaser template
    Vec3 pointStartEnemyLeft{};         // chaser's menu place, above the ground height
    ObjectHandle policeCar;             // decorative vehicle template (may be absent)
    ObjectHandle carPolice;             // its instance
    Vec3 pointPoliceCar{};              // its place, above the ground height
    ObjectHandle parentCam;             // camera rig, lifted to the ground height
    ObjectHandle containUIMenu;         // menu controls
    ObjectHandle containUIPlay;         // in-run HUD
    ObjectHandle rateBox;               // rate dialog
    ObjectHandle buttonPause;           // pause button
    ObjectHandle butShareVideo;         // share-video button
    ComponentRef<Label> textTotalSkis;  // menu counters
    ComponentRef<Label> textTotalKeys;
    ComponentRef<Label> textNeedKeys;  // the not-enough-keys dialog's texts
    ComponentRef<Label> textTotalKeySave;

    void VisitRunReferences(ReferenceVisitor& v);

    // Returns the whole game to the menu.
    void ResetGame();
    // Runner, pet, board, decorative vehicle and chaser for the menu.
    void CreateCharacters();
    // Tap to play: the menu's play transition starts.
    void ClickPlayGame(bool playAudio);
    // The play transition has run: the intro starts.
    void StartMainGame();
    void SetupCharacterStart();
    // The intro step: glides runner and chaser, then hands over control.
    void RunAniStart();
    void SetupCharacterPlay();
    // A run waiting to start at once (autoTapPlay), else the rate prompt.
    void CheckTapNow();
    void HideCarPolice();

    // ---------------------------------------------------------------- menu, registrations and counters
    // PageMainGameMenu.cpp. Every scene reference below is filled by the
    // scene builder; an empty one is skipped everywhere.

    // The six pages.
    ObjectHandle containMainGame, containHeroConstruct, containAchievement, containShopItem, containHighScore,
        containOpenBox;
    // The HUD's labels.
    LabelRef textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
    // Item panels and buttons; panelShowBuyItems stays the page's own.
    ObjectHandle containMesItems, containButtonBuy, containEffectAddPoint, panelShowEatItemsLeft,
        panelShowEatItemsRight, panelShowBuyItems, panelEffectAddPoint;
    // HUD panels.
    ObjectHandle panelHighScoreNow, panelViewEnemy, panelGameGuide, panelMissions, panelChallenge, panelBonus,
        panelCrackGlass, panelFakeCity, panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose,
        parentResultOnline;
    // Power-up models and particle effects.
    ObjectHandle itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
    ObjectHandle parSpeedFly, parReborn, parSkisCollider;
    // Run dialogs (copied to Modules) and the other dialogs.
    ObjectHandle mesSaveMeBox, mesNotEnoughKey, bonusFirstBox, resultOnlineBox;
    ObjectHandle mesPauseGame, mesCountTime, mesSetting, getSkisBox, getKeysBox, missionsBox, challengeBox,
        listLanguageBox, shareFBBox, inviteFBBox, networkBox, roomBox, findOpponentsBox;
    // Daily gift and lucky wheel panels.
    ObjectHandle PanelDailyGift, PanelSpin;
    // The menu's hoverboard and key counters and where their "+N" shows.
    ObjectHandle parentSkis, parentKey;
    LabelRef textSkis, textKey;
    int oldValueSkis = 0;  // totals last shown by the counters
    int oldValueKeys = 0;
    // Translated captions.
    LabelRef textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero, textButShop, textButOnline,
        textButApply, textButCancel, textButUpVideo, textFindOpponents, textTitleBonusFirst, textContentBonusFirst,
        textButtonBonusFirst, textNoteGetFree;

    void VisitMenuReferences(ReferenceVisitor& v);

    // Sharing and recording (services/ShareFacebook.cpp): the record
    // button's icon and its two colours, whether recording is on (0 off,
    // 1 on), and the share, invite, record and share-video buttons.
    ComponentRef<Graphic> imgRecordIcon;
    Color colorRecordStart{0.9f, 0.16f, 0.16f, 1};
    Color colorRecordStop{1, 1, 1, 1};
    int statusRecord = 0;
    void ButtonShareFacebook();
    void ButtonInviteFacebook();
    void ButtonRecord();
    void ButtonStopRecord();
    void ButtonUploadVideo(ObjectHandle myButton);
    // Every share-video button (menu, pause, second chance) shows whether a
    // video is there to share.
    void RefreshShareVideoButtons();

    // Copies every reference the record shares into Modules. The scene
    // builder calls it once the page's fields are filled, before any start;
    // a field left empty leaves the record's own value alone.
    void RegisterInModules();
    // The first start's part: the counters' "+N" check every 2 seconds.
    void StartMenu();
    // Sets the translated captions (also after a language change).
    void ChangeAllLanguage();

    // Menu buttons; each plays the click sound first, and one whose page or
    // dialog is missing does nothing else.
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    void ButtonDailyGiftClick();
    void ButtonSpinGiftClick();
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    void ButtonMissionsClick();
    void ButtonChallengeClick();

    // The per-frame back key while the clock runs: pause in a run, the
    // settings in the menu, nothing otherwise or with a dialog open.
    void CheckBackKey();

    // A run began without the tutorial (or the tutorial ended): the mission
    // and challenge in progress show their panels; the challenge's hides
    // again after kChallengePanelSeconds.
    static constexpr float kChallengePanelSeconds = 2;
    void ShowMissionsChallenge();
    void AudoHideChallenge();
    // Every 2 s in the menu: a grown hoverboard or key total shows "+N" by
    // its counter, and the counter takes the new total 0.3 s later.
    static constexpr float kCounterCheckSeconds = 2;
    static constexpr float kCounterEffectSeconds = 0.3f;
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    // The not-enough-keys dialog's texts.
    void UpdateKeys();
    void UpdateNeedKeys(int total);

private:
    static HeroController* Runner();
    static Vec2 ScreenSize();
    void BindTouchSurface();
    void ReadTouches();

    // Per-instance reading state; a clone starts with none.
    struct Reading {
        int finger = -1;  // the finger being read from the engine's touches
        bool surfaceBound = false;
        Reading() = default;
        Reading(const Reading&) {}
        Reading& operator=(const Reading&) { return *this; }
    } reading_;
};

// The sensitivity setting turned into the main page's swipe thresholds.
void UpdateValueSensitivity();

}  // namespace td
