// The run lifecycle: the status from the menu through the intro to play, the
// second chance at doubling prices with its count-down in physics steps, the
// first-play bonus, the end of a run with its page choice, and leaving the
// world.
#include <gtest/gtest.h>

#include <string>

#include "core/Links.h"
#include "core/RunFixture.h"
#include "engine/physics/SphereCollider.h"
#include "world/ItemInformation.h"

namespace td::test {
namespace {

using RunTest = RunFixture;

// ---------------------------------------------------------------- start sequence

TEST_F(RunTest, MenuThenStartThenPlayWithTheIntroAsLongAsItsClip) {
    // Three different lengths show that the start phase follows the clip and not a fixed time.
    for (float intro : {0.5f, 1.7f, 3.0f}) {
        SCOPED_TRACE(intro);
        // Set before NewScene, which builds the template with this length.
        introLength = intro;
        NewScene();
        page->ResetGame();
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_TRUE(run::IsActive(page->containUIMenu));
        EXPECT_FALSE(run::IsActive(page->containUIPlay));
        ASSERT_NE(Hero(), nullptr);

        page->ClickPlayGame(true);
        EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the play transition has not run yet";
        // The click hides the menu at once, but the status moves on only with StartMainGame.
        EXPECT_FALSE(run::IsActive(page->containUIMenu));

        page->StartMainGame();
        EXPECT_EQ(Modules::statusGame, StatusGame::start);
        EXPECT_FLOAT_EQ(page->timeAniStart, intro);

        double elapsed = 0;
        // The ten-second limit keeps a stuck intro from hanging the test; the status check after
        // the loop then fails.
        while (Modules::statusGame == StatusGame::start && elapsed < 10) {
            engine->Frame(0.02);
            elapsed += 0.02;
        }
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        // The frame that finds the intro over is the first at or past its length.
        EXPECT_GE(elapsed, intro);
        // Leaves room for two frames of 0.02 and a little rounding: with a 1.7 s clip, play must
        // begin by 1.745 s.
        EXPECT_LE(elapsed, intro + 0.045);
        EXPECT_TRUE(run::IsActive(page->containUIPlay));
        EXPECT_FALSE(page->mesAniStart);
    }
}

TEST_F(RunTest, IntroGlidesTheRunnerBackToItsMenuSpot) {
    page->ResetGame();
    // Copied by value before the start sequence, because the intro moves the runner away from this
    // spot.
    const Vec3 menuSpot = Hero()->transform().position();
    page->ClickPlayGame(false);
    page->StartMainGame();
    // The intro starts at the show point, behind the menu spot.
    EXPECT_FLOAT_EQ(Hero()->transform().position().z, -2.5f);
    // At most 500 frames, or 10 seconds, against an intro of 1.7.
    for (int i = 0; i < 500 && Modules::statusGame == StatusGame::start; ++i) engine->Frame(0.02);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    const Vec3 p = Hero()->transform().position();
    // Only x and z are compared; the height is left open.
    EXPECT_FLOAT_EQ(p.x, menuSpot.x);
    EXPECT_FLOAT_EQ(p.z, menuSpot.z);
}

TEST_F(RunTest, TutorialRunLocksTheItemsAndKeepsTheChaserFar) {
    GameObject* guide = Make("PanelGameGuide");
    Make("TextGuide", guide)->AddComponent<Label>();
    // Hidden beforehand, so finding it active later proves that the start sequence opened it.
    guide->SetActive(false);
    Modules::panelGameGuide = guide;
    Modules::gameGuide = "YES";
    StartRun();
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::distanceEnemy, 2);

    // A duel never runs the tutorial, and does not store that it was skipped.
    NewScene();
    // NewScene has put this back to "NO", so the tutorial must be asked for again to show that the
    // duel overrides it.
    Modules::gameGuide = "YES";
    page->ResetGame();
    page->ClickPlayGame(false);
    page->StartMainGame();
    // Raised only once the intro is running, which is why the steps of StartRun are written out
    // here. The choice between tutorial and duel must therefore still be open when the intro ends.
    Modules::startViewOnline = true;
    for (int i = 0; i < 500 && Modules::statusGame == StatusGame::start; ++i) engine->Frame(0.02);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Stored("SaveGameGuide"), "");
}

TEST_F(RunTest, AutoTapPlayStartsTheNextRunAtTheMenuReset) {
    // The flag works once: the menu reset clears it and starts the run without a ClickPlayGame
    // from the test. Left set, it would start another run at each later reset.
    Modules::autoTapPlay = true;
    page->ResetGame();
    EXPECT_FALSE(Modules::autoTapPlay);
    EXPECT_FALSE(run::IsActive(page->containUIMenu)) << "tap to play ran";
}

// ---------------------------------------------------------------- second chance

TEST_F(RunTest, SecondChancePricesDoubleWithinARunAndResetWithTheMenu) {
    Modules::totalKey = 15;  // exactly 1 + 2 + 4 + 8
    StartRun();
    int keys = 15;
    // The price is 2 to the power of the chances already used, so the keys go 15, 14, 12, 8, 0.
    for (int price : {1, 2, 4, 8}) {
        SCOPED_TRACE(price);
        // No new StartRun is needed between rounds, since a paid chance puts the status back to
        // play.
        Crash();
        EXPECT_EQ(saveMe->textKey->text, std::to_string(price));
        saveMe->ButtonSaveMeClick();
        keys -= price;
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_EQ(Modules::totalKey, keys);
        // Each payment is saved at once, not at the end of the run.
        EXPECT_EQ(Stored("SaveKey"), std::to_string(keys));
    }
    EXPECT_EQ(Modules::totalKey, 0) << "the last chance cost exactly the keys left";

    // The fifth costs 16: not enough, and nothing changes.
    Crash();
    EXPECT_EQ(saveMe->textKey->text, "16");
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    // The refused attempt is not counted, so the price stays at 16 instead of doubling again.
    EXPECT_EQ(Modules::timeSaveMe, 4);
    EXPECT_TRUE(run::IsActive(Modules::mesNotEnoughKey));
    // Takes the last word of the label, whatever text stands before the number. Without a space,
    // rfind gives npos, and adding 1 wraps to 0, so the whole text is compared.
    EXPECT_EQ(page->textNeedKeys->text.substr(page->textNeedKeys->text.rfind(' ') + 1), "16");
    EXPECT_EQ(page->textTotalKeySave->text, "0");

    // The count of used chances belongs to one run; the menu reset returns it to 0 and the price
    // to 1.
    page->ResetGame();
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::SaveMePrice(), 1);
}

TEST_F(RunTest, SecondChanceNeedsTheWholePrice) {
    struct Case {
        int timeSaveMe, keys;
        bool paid;
        int keysAfter;
    };
    // The price follows from the first number: 0 costs 1, 2 costs 4, 3 costs 8. Holding exactly
    // the price is enough, 9 keys against 8 leave 1, and 7 against 8 are refused whole, with no
    // part payment.
    for (const Case& c : {Case{0, 1, true, 0}, Case{2, 4, true, 0}, Case{3, 8, true, 0}, Case{3, 9, true, 1},
                          Case{3, 7, false, 7}, Case{0, 0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.timeSaveMe) + " / " + std::to_string(c.keys));
        NewScene();
        Modules::statusGame = StatusGame::over;
        Modules::timeSaveMe = c.timeSaveMe;
        Modules::totalKey = c.keys;
        // Called directly, without the dialog, so the payment rule is tested apart from the
        // button's own checks.
        EXPECT_EQ(Modules::HandleReborn(), c.paid);
        EXPECT_EQ(Modules::totalKey, c.keysAfter);
        EXPECT_EQ(Modules::timeSaveMe, c.timeSaveMe + (c.paid ? 1 : 0));
        EXPECT_EQ(Modules::statusGame, c.paid ? StatusGame::play : StatusGame::over);
        // A refused chance writes nothing to the store, not even the unchanged number of keys.
        EXPECT_EQ(Stored("SaveKey"), c.paid ? std::to_string(c.keysAfter) : "");
    }
}

TEST_F(RunTest, SecondChanceRestartsTheRunWithTheChaserFar) {
    Modules::totalKey = 5;
    StartRun();
    // The values set here all differ from the ones expected after the second chance, so each check
    // shows a real reset and not a default that was never touched.
    Modules::useMagnet = Modules::useRocket = true;
    Modules::speedAddMoreUse = 2;
    Modules::runGameOverEffect = true;
    Crash();
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::useMagnet || Modules::useRocket);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(Modules::runGameOverEffect);
    EXPECT_EQ(Hero()->statusHero, StatusHero::run);
}

TEST_F(RunTest, SecondChanceClearsPickUpsAroundTheRunnerButNotGatesOrFarOnes) {
    // One key, exactly the price of the first chance.
    Modules::totalKey = 1;
    StartRun();
    auto item = [&](const char* name, TypeItems type, float z) {
        GameObject* o = Make(name);
        o->transform().SetPosition({0, 1, z});
        o->AddComponent<ItemInformation>()->typeItem = type;
        o->AddComponent<SphereCollider>()->isTrigger = true;
        return o;
    };
    // Cleared within rangeReborn x speedGame = 100 x 0.78 = 78.
    GameObject* nearCoin = item("NearCoin", TypeItems::coin, 50);
    // The gate and the tunnel lie well inside the cleared range, nearer than the coin that goes,
    // so only their type can have kept them.
    GameObject* gate = item("Gate", TypeItems::nextGate, 10);
    GameObject* tunnel = item("Tunnel", TypeItems::startTunner, 20);
    // At 90 it is beyond the 78, so a coin outside the range stays although its type would be
    // cleared.
    GameObject* farCoin = item("FarCoin", TypeItems::coin, 90);
    engine->Frame(0.02);
    Crash();
    saveMe->ButtonSaveMeClick();
    EXPECT_FALSE(nearCoin->activeSelf());
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_TRUE(tunnel->activeSelf());
    EXPECT_TRUE(farCoin->activeSelf());
}

TEST_F(RunTest, DuelOrARunningGameNeverOpensTheOffer) {
    // Each half fails for one reason alone: here the run is not over, below it is over but a duel
    // is on.
    Modules::statusGame = StatusGame::play;
    EXPECT_FALSE(OpenSaveMeBox());
    Modules::statusGame = StatusGame::over;
    Modules::startViewOnline = true;
    EXPECT_FALSE(OpenSaveMeBox());
    EXPECT_FALSE(run::IsActive(Modules::mesSaveMeBox));
}

// ---------------------------------------------------------------- count-down

// Watches the offer step by step (it runs after the dialog in each step):
// the step at which it ended, and the fill when half the steps had passed.
class OfferProbe : public Component {
    TD_COMPONENT(OfferProbe)
public:
    MessageSaveMe* dialog = nullptr;
    // `first` is the clock's step count when the offer opened, so steps are counted from there. An
    // `endedAt` of -1 means the offer is still open.
    long long first = 0, endedAt = -1;
    // Starts outside the range of a fill, so a half-way step that was never seen fails the check.
    float fillAtHalf = -1;
    void FixedUpdate() override {
        const long long step = Engine::Current()->clock().fixedSteps - first;
        // 75 is half of the 150 steps. Counting by the dialog's own steps keeps this independent
        // of the frame rate.
        if (dialog->mesShow && dialog->tunTime == 75) fillAtHalf = dialog->iconCooldown->fillAmount;
        // Only the first step with the dialog closed is kept; later steps find `endedAt` already
        // set.
        if (!dialog->mesShow && endedAt < 0) endedAt = step;
    }
};

TEST_F(RunTest, OfferLastsThreeSecondsOfPhysicsStepsAtAnyFrameRate) {
    // Physics runs at 50 steps a second, so the rates lie below, at and above it. At 20 frames a
    // second one frame holds two or three steps, while at 144 most frames hold none.
    for (int fps : {20, 30, 50, 60, 144}) {
        SCOPED_TRACE(fps);
        NewScene();
        // Marks the bonus as already given. Otherwise the end of the offer would open the bonus
        // dialog and leave the status at over instead of menu.
        Modules::bonusFirst = 1;
        StartRun();
        Crash();
        EXPECT_EQ(saveMe->totalTime, 150);
        EXPECT_FLOAT_EQ(cooldown->fillAmount, 1);
        auto* probe = Make("Probe")->AddComponent<OfferProbe>();
        probe->dialog = saveMe;
        // Taken right after the crash, before another frame can run a step of the count-down.
        probe->first = engine->clock().fixedSteps;
        // Gives up after 100 simulated seconds, whatever the frame rate, if the offer never ends.
        for (int i = 0; i < 100 * fps && probe->endedAt < 0; ++i) engine->Frame(1.0 / fps);
        EXPECT_FLOAT_EQ(probe->fillAtHalf, 0.5f);
        // 150 steps count down, the next one finds the offer over.
        EXPECT_EQ(probe->endedAt, 151);
        EXPECT_FALSE(run::IsActive(Modules::mesSaveMeBox));
        EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "no result page yet: back to the menu";
    }
}

TEST_F(RunTest, BuyButtonIsIgnoredOnceTheOfferIsOverOrAnswered) {
    Modules::totalKey = 10;
    Modules::bonusFirst = 1;
    StartRun();
    Crash();
    // The count-down has reached its end but has not closed the dialog yet.
    for (int i = 0; i < 500 && saveMe->tunTime < saveMe->totalTime; ++i) engine->Frame(0.02);
    ASSERT_TRUE(saveMe->mesShow);
    saveMe->ButtonSaveMeClick();
    // There are keys enough for the price of 1, so only the finished count-down can have stopped
    // the payment.
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    engine->Frame(0.02);  // the offer closes
    // Now the dialog is closed as well, and the button must still do nothing.
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::timeSaveMe, 0);

    // A second touch while the dialog closes after a paid chance pays nothing
    // and declines nothing.
    StartRun();
    Crash();
    saveMe->ButtonSaveMeClick();
    saveMe->ButtonSaveMeClick();
    saveMe->PanelOutsideClick();
    // Only the first touch paid: 10 - 1 = 9. A second payment would have cost 2 and left 7.
    EXPECT_EQ(Modules::totalKey, 9);
    EXPECT_EQ(Modules::timeSaveMe, 1);
    // Had the touch outside counted as a decline, the run would have ended and the status would be
    // menu.
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// ---------------------------------------------------------------- first-play bonus

TEST_F(RunTest, FirstDeclineGrantsTheBonusOnceAndLaterDeclinesEndTheRun) {
    Modules::totalCoin = 100;
    StartRun();
    Modules::coinPlayer = 7;
    Crash();
    saveMe->PanelOutsideClick();
    // 100 + 5000 from the bonus. The 7 coins of the run are not in yet; they are banked when the
    // bonus dialog closes, which gives 5107.
    EXPECT_EQ(Modules::totalCoin, 5100);
    EXPECT_EQ(Modules::listSkisUnlock, (TextList{"001", "002"}));
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Stored("SaveCoin"), "5100");
    // The list is stored as one string with semicolons between the ids.
    EXPECT_EQ(Stored("SaveSkisUnlock"), "001;002");
    EXPECT_EQ(Stored("SaveBonusWinFirst"), "1;0;0");
    EXPECT_TRUE(run::IsActive(Modules::bonusFirstBox));
    EXPECT_EQ(Modules::statusGame, StatusGame::over) << "the run ends when the bonus dialog closes";

    bonusBox->ButtonCloseBox();
    EXPECT_FALSE(run::IsActive(Modules::bonusFirstBox));
    EXPECT_EQ(Modules::totalCoin, 5107);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);

    // With `bonusFirst` now 1, the next decline skips the bonus dialog and ends the run directly:
    // 5107 + 3 = 5110.
    StartRun();
    Modules::coinPlayer = 3;
    Crash();
    saveMe->PanelOutsideClick();
    EXPECT_EQ(Modules::totalCoin, 5110);
    EXPECT_FALSE(run::IsActive(Modules::bonusFirstBox));
    EXPECT_EQ(Modules::listSkisUnlock.size(), 2u);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(RunTest, BonusBoardAlreadyOwnedGivesOnlyTheCoins) {
    // "002" is the board the bonus gives. As it is already owned, it must not be added a second
    // time.
    Modules::listSkisUnlock = {"001", "002", "004"};
    StartRun();
    Crash();
    saveMe->PanelOutsideClick();
    EXPECT_EQ(Modules::totalCoin, 5000);
    EXPECT_EQ(Modules::listSkisUnlock, (TextList{"001", "002", "004"}));
    // The list did not change, so it is not saved either.
    EXPECT_EQ(Stored("SaveSkisUnlock"), "");
}

TEST_F(RunTest, NotEnoughKeysDialogRetriesOrGivesUp) {
    struct Case {
        const char* name;
        bool apply;
        // Set while the dialog is open, in place of a purchase made there.
        int keysBought;  // keys the player has by the time of the answer
        StatusGame after;
    };
    // Retrying with one key pays the first price of 1. Retrying without a key ends the run instead
    // of asking again, and cancelling ends it even though the key is there.
    for (const Case& c : {Case{"retry paid", true, 1, StatusGame::play}, Case{"retry short", true, 0, StatusGame::over},
                          Case{"cancel", false, 1, StatusGame::over}}) {
        SCOPED_TRACE(c.name);
        NewScene();
        // With no keys even the first price cannot be paid, so the save button leads to this
        // dialog.
        Modules::totalKey = 0;
        // Keeps the first-play bonus from stepping in between giving up and the return to the
        // menu.
        Modules::bonusFirst = 1;
        StartRun();
        Crash();
        saveMe->ButtonSaveMeClick();
        ASSERT_TRUE(run::IsActive(Modules::mesNotEnoughKey));
        Modules::totalKey = c.keysBought;
        if (c.apply)
            buyKeys->ButtonApply();
        else
            buyKeys->ButtonCancel();
        EXPECT_FALSE(run::IsActive(Modules::mesNotEnoughKey));
        // Ending the run returns to the menu while no result page exists.
        EXPECT_EQ(Modules::statusGame, c.after == StatusGame::over ? StatusGame::menu : c.after);
    }
}

// ---------------------------------------------------------------- end of a run

TEST_F(RunTest, EndOfRunBanksTheRunAndChoosesThePage) {
    struct Case {
        const char* name;
        float score, best;
        int boxes;
        const char* page;
    };
    // A new best goes first, even with boxes waiting. Boxes decide only when there is no new best,
    // and equalling the best is not one.
    for (const Case& c :
         {Case{"new best", 500, 100, 0, "HighScore"}, Case{"new best with boxes", 500, 100, 2, "HighScore"},
          Case{"below best", 50, 100, 0, "Achievement"}, Case{"equal to best", 100, 100, 0, "Achievement"},
          Case{"below best with a box", 50, 100, 1, "OpenBox"}}) {
        SCOPED_TRACE(c.name);
        NewScene();
        std::string started;
        GameObject* high = Make("ContainHighScore");
        GameObject* ranks = Make("ContainAchievement");
        GameObject* box = Make("ContainOpenBox");
        // All three start hidden, so an active one afterwards is the page that was chosen.
        for (GameObject* o : {high, ranks, box}) o->SetActive(false);
        Modules::containHighScore = high;
        Modules::containAchievement = ranks;
        Modules::containOpenBox = box;
        // The links hold references to `started`, which lives for this pass only. The next pass
        // clears them in NewScene before a new run can call them.
        Links::startHighScorePage = [&] { started = "HighScore"; };
        Links::startAchievementPage = [&] { started = "Achievement"; };
        Links::startOpenBoxPage = [&] { started = "OpenBox"; };
        Modules::nextPageOpenBox = "";

        Modules::totalCoin = 40;
        Modules::totalScore = c.best;
        StartRun();
        Modules::coinPlayer = 12;
        Modules::scorePlayer = c.score;
        Modules::totalMysteryBox = c.boxes;
        Modules::statusGame = StatusGame::over;
        // Called directly, with no offer in between, so the result depends only on the values set
        // above.
        Modules::HandleGameOver();

        EXPECT_EQ(started, c.page);
        EXPECT_EQ(high->activeSelf(), started == "HighScore");
        EXPECT_EQ(ranks->activeSelf(), started == "Achievement");
        EXPECT_EQ(box->activeSelf(), started == "OpenBox");
        EXPECT_FALSE(run::IsActive(Modules::containMainGame));
        // Boxes are opened before the ranking is shown, so the box page is told which page follows
        // it.
        EXPECT_EQ(Modules::nextPageOpenBox, started == "OpenBox" ? "ShowAchievement" : "");
        EXPECT_TRUE(Modules::showScorePlay);
        // The 40 coins from before plus the 12 of this run.
        EXPECT_EQ(Modules::totalCoin, 52);
        EXPECT_EQ(Stored("SaveCoin"), "52");
        const bool best = c.score > c.best;
        EXPECT_FLOAT_EQ(Modules::totalScore, best ? c.score : c.best);
        // The best score is saved as a whole number, and only when it was beaten.
        EXPECT_EQ(Stored("SaveScore"), best ? std::to_string(static_cast<int>(c.score)) : "");
    }
}

TEST_F(RunTest, EndOfRunWithoutResultPagesReturnsToTheMenu) {
    Modules::totalScore = 100;
    StartRun();
    // A handle rather than a pointer: it gives null once its object is gone, so it can still be
    // asked after the menu has replaced the runner.
    const ObjectHandle runner = Modules::mainCharacter;
    Modules::scorePlayer = 500;
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(run::IsActive(Modules::containMainGame));
    EXPECT_TRUE(run::IsActive(page->containUIMenu));
    // The new best is kept although no page is there to show it.
    EXPECT_FLOAT_EQ(Modules::totalScore, 500);
    EXPECT_FALSE(runner.Get()) << "the menu builds a new runner";
    EXPECT_NE(Hero(), nullptr);
}

TEST_F(RunTest, LeavingTheWorldEndsTheRunAtOnceWithoutTheOffer) {
    struct Case {
        const char* name;
        Vec3 position;
    };
    // Each position leaves the world in one direction only, so each limit is tested by itself.
    for (const Case& c :
         {Case{"fell", {0, -60, 0}}, Case{"off to the left", {-11, 0, 0}}, Case{"off to the right", {11, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        NewScene();
        // More than enough for a second chance, so a missing offer cannot come from a lack of
        // keys.
        Modules::totalKey = 50;
        StartRun();
        Modules::coinPlayer = 9;
        Hero()->transform().SetPosition(c.position);
        // A single frame must both notice the position and end the run.
        engine->Frame(0.02);
        // Exactly the 9 coins of the run. The first-play bonus is still open in this scene, so
        // this also shows that leaving the world does not count as declining an offer.
        EXPECT_EQ(Modules::totalCoin, 9) << "banked at once";
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_FALSE(run::IsActive(Modules::mesSaveMeBox));
        EXPECT_FALSE(saveMe->mesShow);
        EXPECT_EQ(Modules::totalKey, 50);
    }
}

}  // namespace
}  // namespace td::test
