/*
 * Keeps the settings dialog in step with the shared values in Modules. StartShowMessage reads them
 * into the labels, the flag and the slider; a press then changes one value, relabels it and, where
 * something running depends on it, applies it before SaveSettingValue is called. The language
 * button changes no setting itself: it hands this dialog and the pause dialog to the language
 * list. The rating prompt's store button is handled here too.
 */
#include "ui/MessageSetting.h"

#include <string>

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "ui/AllLanguages.h"
#include "ui/MessageListLanguage.h"
#include "ui/MessageRate.h"
#include "ui/PageMainGame.h"
#include "ui/ProfileLoad.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"
#include "ui/SettingTexts.h"

namespace td {

std::string SettingLinks::privacyPolicy = "https://tarvelo-dash.example/privacy";
std::string SettingLinks::storePage = "https://tarvelo-dash.example/store";

using namespace setting_texts;

void MessageSetting::VisitReferences(ReferenceVisitor& v) {
    // A label added to the class must be added to this list as well, or the visitor never sees its
    // reference.
    for (LabelRef* l :
         {&valueLanguage, &valueVolumeBG, &valueVolumeAT, &valueReducedEffect, &valueSkyEffect, &valueCountryEnemy,
          &valueCurvedWorld, &textTitle, &textLanguage, &textBGMusic, &textAGMusic, &textLevelEffect, &textSkyEffect,
          &textSensitivity, &textCompetitor, &textCurvedWorld, &textButtonPrivacyPolicy, &textButtonQuitGame})
        v(l->object);
    v(iconFlag.object);
    v(sliderSensitivity.object);
    v(listLanguages);
    v(curvedWorld);
}

void MessageSetting::StartShowMessage() {
    // Renewed by a relabelling after a language change too, so a back key press in that frame is
    // also ignored.
    shownFrame_ = Time::frameCount();
    const int lang = Modules::indexLanguage;
    if (Image* flag = iconFlag.Get()) {
        const auto& flags = AllLanguages::listIconLang;
        // The index is checked against this list's own size; an index outside it gives no sprite,
        // and the image is then switched off below.
        flag->sprite = lang >= 0 && lang < static_cast<int>(flags.size()) ? flags[static_cast<size_t>(lang)] : nullptr;
        flag->SetEnabled(flag->sprite != nullptr);  // no blank card where a flag is missing
    }

    const struct {
        LabelRef* label;
        const char* key;
    } captions[] = {
        {&textTitle, "menuSetting"},           {&textLanguage, "menuLanguage"},
        {&textBGMusic, "menuBGMusic"},         {&textAGMusic, "menuActionSound"},
        {&textLevelEffect, "menuLevelEffect"}, {&textSkyEffect, "menuSkyEffect"},
        {&textSensitivity, "menuSensitivity"}, {&textCompetitor, "menuCompititor"},
        {&textCurvedWorld, "menuCurvedWorld"}, {&textButtonPrivacyPolicy, "menuPrivacyPolicy"},
        {&textButtonQuitGame, "menuQuitGame"},
    };
    for (const auto& c : captions) run::SetLanguageText(*c.label, c.key);

    const auto& codes = AllLanguages::listLangShort;
    // The codes are a separate list with its own size check: an index without a code shows EN,
    // even where a flag was found.
    SetPlainText(valueLanguage, lang >= 0 && lang < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(lang)]
                                                                                   : std::string("EN"));
    run::SetLanguageText(valueVolumeBG, OnOff(Modules::volumeBackground));
    run::SetLanguageText(valueVolumeAT, OnOff(Modules::volumeAction));
    run::SetLanguageText(valueSkyEffect, OnOff(Modules::skyEffect));
    run::SetLanguageText(valueCurvedWorld, OnOff(Modules::curvedWorld));
    run::SetLanguageText(valueReducedEffect, EffectLevel(Modules::reducedEffect));
    run::SetLanguageText(valueCountryEnemy, Modules::countryEnemy == 1 ? "menuCountry" : "menuFriend");

    // The stored value is a percentage, the slider runs from 0 to 1: 46 puts the handle at 0.46.
    // Setting it without notification keeps this from counting as a change made by the player.
    if (Slider* s = sliderSensitivity.Get())
        s->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) / 100.0f);
}

void MessageSetting::Update() {
    if (Time::frameCount() == shownFrame_) return;
    if (BackKeyPressed() && gameObject()->activeInHierarchy()) ButtonCloseMessage();
}

void MessageSetting::ButtonLanguageClick() {
    Click();
    const ObjectHandle box = listLanguages ? listLanguages : MessageListLanguage::sceneBox;
    // The list relabels the dialogs it was opened over after a change.
    if (GameObject* o = box.Get())
        if (auto* list = o->GetComponent<MessageListLanguage>()) {
            list->settingBox = gameObject();
            list->pauseBox = RunDialogs::mesPauseGame;
        }
    // Called even when the handle resolves to nothing or its object has no list component; only
    // the hand-over above is skipped then.
    MessageListLanguage::Open(box);
}

void MessageSetting::ButtonVolumeBGClick() {
    // Any value other than 1 turns to 1, so after a press the setting is 0 or 1 whatever was
    // stored before.
    Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
    run::SetLanguageText(valueVolumeBG, OnOff(Modules::volumeBackground));
    // The music lives on the main page's camera; the loop restarts at the
    // new volume, so off silences it at once.
    if (PageMainGame* page = PageMainGame::Main())
        Modules::PlayAudioClipLoop(Modules::audioBackgrond, page->gameObject());
    SaveSettingValue();
    Click();
}

void MessageSetting::ButtonVolumeATClick() {
    Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
    run::SetLanguageText(valueVolumeAT, OnOff(Modules::volumeAction));
    SaveSettingValue();
    Click();  // after the change: heard only when sounds were just turned on
}

void MessageSetting::ButtonReducedEffects() {
    // High -> Low -> Medium -> High.
    const int level = Modules::reducedEffect;
    // 0 goes to 2, 2 to 1, and 1 to 0. Any other value also lands on 0, so one press brings a
    // stray level back into the cycle.
    Modules::reducedEffect = level == 0 ? 2 : level == 2 ? 1 : 0;
    run::SetLanguageText(valueReducedEffect, EffectLevel(Modules::reducedEffect));
    SaveSettingValue();
    Click();
}

void MessageSetting::SliderSensitivity() {
    const Slider* s = sliderSensitivity.Get();
    if (!s) return;
    // Rounded rather than cut off: a handle at 0.456 is stored as 46, where a plain cast would
    // give 45.
    Modules::valueSensitivity = static_cast<int>(std::nearbyint(s->value() * 100.0f));
    // Runs after the new value is stored, since it takes no argument and has to find the value in
    // Modules.
    UpdateValueSensitivity();
    SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
    // Any value but 0 turns to 0, while the caption shows the country only for exactly 1.
    Modules::countryEnemy = Modules::countryEnemy != 0 ? 0 : 1;
    run::SetLanguageText(valueCountryEnemy, Modules::countryEnemy == 1 ? "menuCountry" : "menuFriend");
    SaveSettingValue();
    Click();
}

void MessageSetting::ButtonCurvedWorld() {
    Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
    run::SetLanguageText(valueCurvedWorld, OnOff(Modules::curvedWorld));
    // The object follows the setting at once; opening the dialog only relabels and does not touch
    // it.
    run::SetActive(curvedWorld, Modules::curvedWorld == 1);
    SaveSettingValue();
    Click();
}

void MessageSetting::ButtonCloseMessage() {
    Click();
    run::FireTrigger(gameObject(), "TriClose");
}

void MessageSetting::ButtonPrivacyPolicy() { Services::WebBrowser().OpenUrl(SettingLinks::privacyPolicy); }

void MessageSetting::ButtonQuitGame() {
    Click();
    // Without a current engine the press only sounds.
    if (Engine* e = Engine::Current()) e->Quit();
}

// Marks the game as rated as soon as the store page was requested; whether the player really left
// a rating is not known here. The mark is saved before the prompt starts to close.
void MessageRate::ButtonRateClick() {
    Services::WebBrowser().OpenUrl(SettingLinks::storePage);
    Modules::clickRate = 1;
    Modules::SaveRateGame();
    run::FireTrigger(gameObject(), "TriClose");
}

}  // namespace td
