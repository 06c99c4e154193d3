// The settings dialog.
//
// Every change is applied at once (music volume on the running loop,
// sensitivity on the swipe thresholds, the curved-world object shown or
// hidden) and saved at once through SaveSettingValue.
#pragma once

#include <string>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace td {

// The addresses the two dialogs open: settings of the game, never taken
// from outside input.
struct SettingLinks {
    SettingLinks() = delete;
    static std::string privacyPolicy;
    static std::string storePage;
};

class MessageSetting : public Component {
    TD_COMPONENT(MessageSetting)
public:
    LabelRef valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect, valueCountryEnemy,
        valueCurvedWorld;
    ComponentRef<Image> iconFlag;
    ComponentRef<Slider> sliderSensitivity;  // 0..1
    ObjectHandle listLanguages;              // the language list dialog (the scene's list when empty)
    ObjectHandle curvedWorld;                // the object that bends the world
    LabelRef textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect, textSensitivity,
        textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;

    // Every label from the current settings; on opening and after a
    // language change.
    void StartShowMessage();

    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    void SliderSensitivity();
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void ButtonCloseMessage();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();

private:
    long long shownFrame_ = -1;  // the back key that opened the dialog must not close it
};

}  // namespace td
