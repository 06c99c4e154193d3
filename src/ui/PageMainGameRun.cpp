// The main page's part of the run lifecycle: the menu reset, building the
// characters for the menu, tap to play, the intro and the hand-over of
// control to the runner.
#include <optional>
#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "runner/HeroController.h"
#include "runner/WornItems.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/Rewards.h"
#include "ui/RunLifecycle.h"
#include "ui/RunSupport.h"
#include "world/TerrainController.h"

namespace td {

namespace {

constexpr float kIntroGlideSpeed = 7.5f;  // units per second, runner and chaser alike

// Null when the handle is empty or the object has no HeroController. CreateCharacters uses it on
// templates as well as on the live runner.
HeroController* RunnerOf(ObjectHandle h) {
    GameObject* o = h.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

// A menu object under a parent, keeping the template's local placement.
GameObject* CloneUnder(ObjectHandle templ, ObjectHandle parent) {
    GameObject* t = templ.Get();
    if (!t) return nullptr;
    // With no parent the clone is created at the top of the scene rather than refused.
    GameObject* p = parent.Get();
    return t->world().Instantiate(t, p ? &p->transform() : nullptr);
}

void DestroyObject(ObjectHandle h) {
    // Takes the handle by value, so the caller has to clear its own copy afterwards, as
    // CreateCharacters does.
    if (GameObject* o = h.Get()) o->world().Destroy(o);
}

}  // namespace

// The run-side partner of VisitMenuReferences, under the same rule: a handle missing from both
// lists is not visited.
void PageMainGame::VisitRunReferences(ReferenceVisitor& v) {
    for (ObjectHandle* h : {&createEnemyLeft, &enemyLeft, &policeCar, &carPolice, &parentCam, &containUIMenu,
                            &containUIPlay, &rateBox, &buttonPause, &butShareVideo})
        v(*h);
    v(textTotalSkis.object);
    v(textTotalKeys.object);
    v(textNeedKeys.object);
    v(textTotalKeySave.object);
}

// ---------------------------------------------------------------- menu reset

void PageMainGame::ResetGame() {
    // Brings the page back to the menu: called by Start for the first one and through
    // Links::showMenu later. The flying particles may still be playing from a run, so they are
    // stopped first.
    if (GameObject* par = Modules::parSpeedFly.Get())
        if (auto* ps = par->GetComponent<ParticleSystem>()) ps->Stop();
    if (Links::setStatusButShareVideo) Links::setStatusButShareVideo(butShareVideo);

    run::SetActive(rateBox, false);
    run::SetActive(containUIMenu, true);
    run::SetActive(containUIPlay, false);
    run::SetText(Modules::textCoinPlay, "0");

    Modules::PlayAudioClipLoop(Modules::audioBackgrond, gameObject());

    if (auto* animator = gameObject()->GetComponent<Animator>()) {
        animator->SetTrigger("TriReset");
        animator->SetEnabled(true);
    }

    // Exactly one page is left in front. CheckBackKey depends on this, because it ignores the key
    // while the main page is inactive.
    run::SetActive(Modules::containMainGame, true);
    for (ObjectHandle page : {Modules::containHeroConstruct, Modules::containAchievement, Modules::containShopItem,
                              Modules::containHighScore, Modules::containOpenBox})
        run::SetActive(page, false);

    if (Links::refreshMissionButtons) Links::refreshMissionButtons();
    // These two labels are written directly; the counters with the "+N" effect are different
    // labels, kept by EffectAddSkisKeys.
    run::SetText(textTotalSkis, std::to_string(Modules::totalSkis));
    run::SetText(textTotalKeys, std::to_string(Modules::totalKey));

    // The shared record's own reset, not a call of this method again.
    Modules::ResetGame();

    // Has to come before CreateCharacters, which hangs the car under the first segment in
    // listShowTerrain. The other way round, the car would be tied to the track as it was before
    // the reset.
    if (TerrainController* track = gameObject()->GetComponent<TerrainController>()) track->ResetTerrain();
    if (Links::cameraCallStart) Links::cameraCallStart();
    if (Links::resetHeightFog) Links::resetHeightFog();

    CreateCharacters();
    // Last, because it may start a run at once and the characters must exist by then.
    CheckTapNow();
}

void PageMainGame::CreateCharacters() {
    const float h = Modules::pointHeroTerrain;
    if (GameObject* cam = parentCam.Get()) cam->transform().SetPosition({0, h, 0});
    // Slightly above the ground: with a terrain height of 2 the runner is put at (0, 2.3, 0).
    const Vec3 p{0, h + 0.3f, 0};

    if (HeroController* old = RunnerOf(Modules::mainCharacter)) {
        // The shadow hook needs the old runner, so it is called before the object is destroyed.
        if (Links::removeShadow) Links::removeShadow(*old);
        DestroyObject(Modules::mainCharacter);
    }
    // Cleared even when nothing was destroyed. If no template matches below, the record then holds
    // no runner instead of a stale one.
    Modules::mainCharacter = ObjectHandle{};

    HeroController* hero = nullptr;
    for (ObjectHandle templ : Modules::listHeroUse) {
        const HeroController* t = RunnerOf(templ);
        // The first template with the chosen code is used; entries without a HeroController are
        // passed over.
        if (!t || t->idHero != Modules::codeHeroUse) continue;
        GameObject* clone = CloneUnder(templ, Modules::containMainGame);
        if (!clone) break;
        Modules::mainCharacter = clone;
        clone->transform().SetPosition(p);
        hero = clone->GetComponent<HeroController>();
        // Used without a null check: the template was found by its HeroController, so its clone
        // carries one too.
        hero->CallAniMenu(hero->aniActionMenu, 1, true);
        // A pet still alive from an earlier menu is kept where it is; a new one is made only when
        // there is none.
        if (!Modules::petFlyGame.Get()) {
            const int index = Modules::IntParseFast(Modules::codePetUse);
            // The pet's code is used as an index into the list, and one outside it simply means no
            // pet.
            if (index >= 0 && index < static_cast<int>(Modules::listPetFlyUse.size())) {
                if (GameObject* pet =
                        CloneUnder(Modules::listPetFlyUse[static_cast<size_t>(index)], Modules::containMainGame)) {
                    Modules::petFlyGame = pet;
                    // The pet gets a slightly different place each time: up to half a unit to
                    // either side, 3 to 4.5 above the runner and 3 back along z.
                    const float dx = Random::Range(-0.5f, 0.5f);
                    const float dy = Random::Range(3.0f, 4.5f);
                    pet->transform().SetPosition(p + Vec3{dx, dy, -3});
                }
            }
        }
        break;
    }
    // The method goes on without a runner; each later step that needs one checks for it.
    if (!hero) TD_LOG_WARN("run", "no character template has the code '%s'", Modules::codeHeroUse.c_str());

    // Finds the board by its code and stores the list's object, not a clone. If no code matches,
    // the runner keeps the mySkis it was cloned with.
    if (hero && Links::skisCode) {
        for (ObjectHandle board : Modules::listSkisUse) {
            const GameObject* b = board.Get();
            if (b && Links::skisCode(*b) == Modules::codeSkisUse) {
                hero->mySkis = board;
                break;
            }
        }
    }

    // A timer set by the last run may still be pending. HideCarPolice hides whatever carPolice
    // holds when it fires, so without this it would hide the new car.
    CancelInvoke("HideCarPolice");
    if (policeCar.Get()) {
        DestroyObject(carPolice);
        carPolice = ObjectHandle{};
        // Stays empty when there is no track or no segment; the car is then created without a
        // parent.
        ObjectHandle firstSegment;
        if (TerrainController* track = gameObject()->GetComponent<TerrainController>())
            if (!track->listShowTerrain.empty()) firstSegment = track->listShowTerrain.front();
        if (GameObject* car = CloneUnder(policeCar, firstSegment)) {
            carPolice = car;
            // Set after parenting and as a scene position, so the segment's own place does not
            // shift it.
            car->transform().SetPosition(pointPoliceCar + Vec3{0, h, 0});
        }
    }

    // Comes after the board has been chosen above. SetupCharacterStart removes the model again
    // under the same name, "Skis", so the two strings must match.
    if (hero) SetModelUseItem(hero->gameObject(), hero->codeBody, hero->mySkis, "Skis", true);

    DestroyObject(createEnemyLeft);
    createEnemyLeft = ObjectHandle{};
    if (GameObject* t = enemyLeft.Get()) {
        GameObject* parent = Modules::containMainGame.Get();
        // Created without a parent at its scene position and moved under the main page afterwards.
        GameObject* chaser = t->world().Instantiate(t, pointStartEnemyLeft + Vec3{0, h, 0}, Quat{}, nullptr);
        if (parent) chaser->transform().SetParent(&parent->transform(), true);
        // The template rests hidden in the scene; its clone is the chaser.
        chaser->SetActive(true);
        // StartMainGame's set-up, RunAniStart and the reborn hook all reach the chaser through
        // this handle.
        createEnemyLeft = chaser;
        if (Links::chaserIdle) Links::chaserIdle(*chaser);
    }
}

void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        // Cleared before starting, so the request counts once and the next reset stops at the menu
        // as usual.
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    // 3 is the first value of totalUseGame that passes. An automatic start has returned above, so
    // the rating box is not asked for over a run.
    if (Modules::totalUseGame > 2 && Modules::clickRate == 0)
        Invoke("ShowRateBox", 1, [] {
            if (Links::showRateBox) Links::showRateBox();
        });
}

// ---------------------------------------------------------------- run start

void PageMainGame::ClickPlayGame(bool playAudio) {
    // The flag covers the tap sound alone; an automatic start still plays the start clip.
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    // Begins the move out of the menu without changing the game status; that is left to
    // StartMainGame.
    if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetTrigger("TriPlay");
    run::SetActive(rateBox, false);
    run::SetActive(containUIMenu, false);
}

void PageMainGame::StartMainGame() {
    // Leaving the menu status also stops EffectAddSkisKeys from comparing totals.
    Modules::SetStatusGame(StatusGame::start);
    SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    HeroController* hero = RunnerOf(Modules::mainCharacter);
    if (hero) {
        RemoveModelUseItem(hero->gameObject(), "Skis");
        Transform& t = hero->transform();
        // Saved before the runner is moved to the show point. RunAniStart glides back to this
        // place; saved after the move, it would equal the starting point and there would be no
        // glide.
        pointHeroTarget = t.position();
        if (GameObject* show = hero->pointShowHero.Get()) {
            const Vec3 s = show->transform().position();
            t.SetPosition({s.x, Modules::pointHeroTerrain, s.z});
        }
        for (ObjectHandle o : hero->listObjectHide) run::SetActive(o, false);
        // What CallAniMenu returns becomes the length of the intro in seconds.
        timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1, false);
    } else {
        // A length of zero makes the next RunAniStart skip the glide and hand over at once.
        timeAniStart = 0;
    }
    runTimeAniStart = 0;
    // Arms RunAniStart, which Update calls on each frame that is not paused.
    mesAniStart = true;

    if (GameObject* chaser = createEnemyLeft.Get()) {
        std::optional<Vec3> target;
        if (Links::chaserStartRun) target = Links::chaserStartRun(*chaser);
        // Without a target from the hook the chaser's own position is used, so the glide leaves it
        // standing.
        pointEnemyLeftTarget = target ? *target : chaser->transform().position();
    }
    Invoke("HideCarPolice", 5, [this] { HideCarPolice(); });
}

void PageMainGame::RunAniStart() {
    if (!mesAniStart) return;
    HeroController* hero = RunnerOf(Modules::mainCharacter);
    // The intro ends by time, not by arrival. Paused frames do not reach this method, so they do
    // not count towards it.
    if (runTimeAniStart < timeAniStart) {
        // At 60 frames a second this is 0.125 units a frame.
        const float step = kIntroGlideSpeed * Time::deltaTime();
        if (hero) hero->transform().SetPosition(MoveTowards(hero->transform().position(), pointHeroTarget, step));
        if (GameObject* chaser = createEnemyLeft.Get())
            chaser->transform().SetPosition(MoveTowards(chaser->transform().position(), pointEnemyLeftTarget, step));
        runTimeAniStart += Time::deltaTime();
        return;
    }

    // Cleared first, so the hand-over below happens once per start.
    mesAniStart = false;
    // The glide may fall short: a 2-second intro covers at most 15 units, so a runner 18 units
    // away is put on the target here.
    if (hero) hero->transform().SetPosition(pointHeroTarget);
    Modules::SetStatusGame(StatusGame::play);

    run::SetActive(containUIPlay, true);
    // The pause button cannot be pressed in an online run.
    if (GameObject* pause = buttonPause.Get())
        if (auto* button = pause->GetComponent<Button>()) button->interactable = !Modules::startViewOnline;
    if (Links::requestBanner) Links::requestBanner();
    if (Links::createButtonItemBuys) Links::createButtonItemBuys();
    SetupCharacterPlay();
    Invoke("CheckAvatarEnemy", 1, [] {
        if (Links::checkAvatarEnemy) Links::checkAvatarEnemy();
    });
    // Must come before the branches below, since showMissionsChallenge may turn the same panels on
    // again.
    run::SetActive(Modules::panelMissions, false);
    run::SetActive(Modules::panelChallenge, false);

    // Three ways to begin: without the guide the missions and challenge panels are shown; an
    // online run shows neither those nor the guide; otherwise the guide opens with its first
    // caption.
    if (Modules::gameGuide != "YES") {
        if (Links::showMissionsChallenge) Links::showMissionsChallenge();
    } else if (Modules::startViewOnline) {
        Modules::gameGuide = "NO";  // a duel skips the tutorial, without storing that
    } else {
        // Set before the guide panel is looked up, so this limit and the chaser distance below
        // apply even if the scene has no panel.
        Modules::SetAllowHoverbike(false);
        if (GameObject* panel = Modules::panelGameGuide.Get()) {
            panel->SetActive(true);
            if (Transform* text = panel->transform().Find("TextGuide"))
                run::SetLanguageText(LabelRef(text->gameObject()->GetComponent<Label>()), "playSwipeLeft");
        }
        Modules::distanceEnemy = 2;
    }
}

void PageMainGame::SetupCharacterPlay() {
    // Runner and chaser are restarted independently, so a missing one does not hold back the
    // other.
    if (HeroController* hero = RunnerOf(Modules::mainCharacter)) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (GameObject* chaser = createEnemyLeft.Get())
        if (Links::chaserReStart) Links::chaserReStart(*chaser);
}

// Hides the car but does not destroy it; CreateCharacters removes it when it makes the next one.
void PageMainGame::HideCarPolice() { run::SetActive(carPolice, false); }

// Fills in the run hooks. Those that need the page look it up when called, so they may be
// connected before the page exists.
void ConnectRunLifecycle() {
    Links::handleGameOver = [] { Modules::HandleGameOver(); };
    Links::showMenu = [] {
        if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
    };
    Links::rebornChaser = [] {
        if (PageMainGame* page = PageMainGame::Main())
            if (GameObject* chaser = page->createEnemyLeft.Get())
                if (Links::chaserReStart) Links::chaserReStart(*chaser);
    };
    // After the crash delay the runner asks for the second-chance offer.
    Links::openSaveMeBox = [] { return OpenSaveMeBox(); };
    // The bonus road's boxes pay through the shared reward operation.
    Links::bonusMissionsChallenge = [](int kind, const std::string& title, int amount) {
        // The hook carries no position, so a zero vector is passed for it.
        BonusMissionsChallenge(kind, title, amount, Vec3{});
    };
}

}  // namespace td
