/*
 * Null-tolerant helpers over scene handles, animators and labels. Each resolves its handle at the
 * moment of the call and does nothing, or returns false or null, when the target is gone. The text
 * helpers read Modules::indexLanguage each time, so a label keeps its old language until it is set
 * again.
 */
#include "ui/RunSupport.h"

#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"

namespace td::run {

void SetActive(ObjectHandle object, bool on) {
    if (GameObject* o = object.Get()) o->SetActive(on);
}

bool IsActive(ObjectHandle object) {
    GameObject* o = object.Get();
    // The object's own flag: it stays true under a hidden parent.
    return o && o->activeSelf();
}

Animator* AnimatorOf(ObjectHandle object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<Animator>() : nullptr;
}

void FireTrigger(ObjectHandle object, std::string_view trigger) {
    if (Animator* a = AnimatorOf(object)) a->SetTrigger(trigger);
}

void SetText(const LabelRef& label, std::string text) {
    if (Label* l = label.Get()) l->SetText(std::move(text));
}

std::string LanguageText(std::string_view key) { return AllLanguages::Text(key, Modules::indexLanguage); }

void SetLanguageText(const LabelRef& label, std::string_view key, bool secondFont) {
    Label* l = label.Get();
    if (!l) return;
    l->SetText(LanguageText(key));
    const auto& fonts = secondFont ? AllLanguages::listFontLangB : AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    // An index outside the font list leaves the label's font as it is; the text has already
    // changed.
    if (i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
}

}  // namespace td::run
