/*
 * Fills the high-score stage and chooses the page that follows it. CallStart replaces the posed
 * character with a fresh clone of the template whose idHero equals Modules::codeHeroUse, and
 * myHero keeps that clone for the next call to remove. Taps and the back key both go through
 * TapToContinue, so they share the click sound and the choice in MovePageOver.
 */
#include "ui/PageHighScore.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "runner/HeroController.h"
#include "ui/ResultPages.h"
#include "ui/RunSupport.h"
#include "world/EffectUpScore.h"

namespace td {

void PageHighScore::ChangeAllLanguage() {
    run::SetLanguageText(textTitleHighScore, "otherNewHighScore");
    run::SetLanguageText(textTapToContinue, "otherTapContinue");
}

void PageHighScore::CallStart() {
    run::HideRunInterface();
    ChangeAllLanguage();
    if (Label* label = textHighScore.Get())
        if (auto* effect = label->gameObject()->GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);

    // The shadow hook needs the old HeroController, so it runs before Destroy; an unset hook is
    // skipped.
    if (GameObject* old = myHero.Get()) {
        if (auto* hero = old->GetComponent<HeroController>(); hero && Links::removeShadow) Links::removeShadow(*hero);
        old->world().Destroy(old);
    }
    // Cleared so that the check at the end sees only a character made by this call.
    myHero = ObjectHandle{};

    GameObject* container = Modules::containHighScore.Get();
    // The first matching template wins; dead handles and objects without a HeroController are
    // passed over.
    for (ObjectHandle templ : Modules::listHeroUse) {
        const GameObject* t = templ.Get();
        const HeroController* info = t ? t->GetComponent<HeroController>() : nullptr;
        if (!info || info->idHero != Modules::codeHeroUse) continue;
        GameObject* clone = t->world().Instantiate(t, pointBeginHero, Quat::Euler(angleBeginHero),
                                                   container ? &container->transform() : nullptr);
        if (!clone) break;
        myHero = clone;
        auto* hero = clone->GetComponent<HeroController>();
        hero->SetupShowMenu(1);
        hero->CallAniMenu(hero->aniRunNormal, 1, true);
        clone->transform().SetLocalScale(scaleShowHero);
        break;
    }
    if (!myHero.Get()) TD_LOG_WARN("ui", "no character template has the code '%s'", Modules::codeHeroUse.c_str());
}

void PageHighScore::Update() {
    Engine* engine = Engine::Current();
    if (engine && engine->input().GetKeyDown(Key::Back)) TapToContinue();
}

void PageHighScore::TapToContinue() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MovePageOver();
}

void PageHighScore::MovePageOver() {
    if (Modules::totalMysteryBox <= 0) {
        run::MovePage(Modules::containHighScore, Modules::containAchievement, Links::startAchievementPage);
        return;
    }
    // Set before the move, so the value is in place whenever the box page starts: 0 boxes never
    // get here, 2 boxes do.
    Modules::nextPageOpenBox = "ShowAchievement";
    run::MovePage(Modules::containHighScore, Modules::containOpenBox, Links::startOpenBoxPage);
}

}  // namespace td
