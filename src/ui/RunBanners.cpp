// The two banners the record shows over the HUD: the win / lose banner that
// ends a duel (with its milestone bonus) and the bonus-road banner. Both
// panels keep their texts under their second child; their animators play
// the banner's move.
#include "ui/RunBanners.h"

#include <string>
#include <utility>

#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIGradient.h"
#include "ui/AllLanguages.h"
#include "ui/RunSupport.h"

namespace td {

namespace {

constexpr Color kWinEnd{0, 1, 0, 1};
constexpr Color kLoseEnd{1, 0, 0, 1};
constexpr Color kBonusEnd{1, 0.59f, 0, 1};

// Child `index` of the panel's second child (the text holder), if any.
GameObject* TextOf(GameObject* panel, int index) {
    Transform& t = panel->transform();
    if (t.childCount() < 2) return nullptr;
    Transform& texts = *t.GetChild(1);
    return index < texts.childCount() ? texts.GetChild(index)->gameObject() : nullptr;
}

// Text in the language's first font, and the gradient's end colour when
// one is given.
void Write(GameObject* o, std::string text, const Color* end = nullptr) {
    if (!o) return;
    if (auto* label = o->GetComponent<Label>()) {
        label->SetText(std::move(text));
        const int i = Modules::indexLanguage;
        if (i >= 0 && i < static_cast<int>(AllLanguages::listFontLangA.size()))
            label->font = AllLanguages::listFontLangA[static_cast<size_t>(i)];
    }
    if (end)
        if (auto* g = o->GetComponent<UIGradient>()) g->endColor = *end;
}

void PlayFromStart(GameObject* panel, const char* state) {
    if (auto* animator = panel->GetComponent<Animator>()) animator->Play(state, 0);
}

}  // namespace

void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    GameObject* panel = Modules::panelTextEffectWinLose.Get();
    if (!panel) return;
    panel->SetActive(true);
    const bool won = typeMessage == 0;
    Write(TextOf(panel, 0), run::LanguageText(won ? "playYouWin" : "playYouLose"), won ? &kWinEnd : &kLoseEnd);

    GameObject* title = TextOf(panel, 1);
    GameObject* bonus = TextOf(panel, 2);
    const bool milestone = !textTitle.empty() && valueBonus > 0;
    for (GameObject* o : {title, bonus})
        if (o) o->SetActive(milestone);
    if (milestone) {
        Write(title, textTitle);
        Write(bonus, "+" + std::to_string(valueBonus) + " " + run::LanguageText("playCoins"));
        Modules::totalCoin += valueBonus;
        Modules::SaveCoin();
    }
    PlayFromStart(panel, "TextEffectWinLoseRun");
}

void ShowMessageBonusRoad(int typeMessage) {
    GameObject* panel = Modules::panelTextEffectBonus.Get();
    if (!panel) return;
    panel->SetActive(true);
    Write(TextOf(panel, 0), run::LanguageText("playBonus"), &kBonusEnd);
    Write(TextOf(panel, 1), run::LanguageText("playRoad"), &kBonusEnd);
    PlayFromStart(panel, "TextEffectBonusRoadRun");
    Modules::oldTypeMessage = typeMessage;
}

}  // namespace td
