/*
 * Handles a tap on a list item and the item's two looks. ButtonClick maps the bound name to one of
 * three operations of the main PageConstructHero, passing the item's code, and then highlights the
 * item. The looks change the frame's colour and start or stop the thumbnail's turntable where it
 * has one.
 */
#include "ui/ChangeImageClick.h"

#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"
#include "runner/HeroController.h"
#include "runner/SkisController.h"
#include "runner/WornItems.h"
#include "ui/AllLanguages.h"
#include "ui/PageConstructHero.h"
#include "ui/PageMainGame.h"
#include "ui/ResultPages.h"
#include "ui/RunSupport.h"
#include "world/EffectUpScore.h"
#include "world/MagnetController.h"
#include "world/RotateZModels.h"

namespace td {

void ChangeImageClick::ButtonClick(const std::string& nameFunction) {
    PageConstructHero* page = PageConstructHero::Main();
    // Without a main page the tap does nothing, not even the highlight.
    if (!page) return;
    // Copied first: the call may rebuild the list this item belongs to.
    const std::string code = codeObject;
    if (nameFunction == "ButtonHeroClick")
        page->ButtonHeroClick(code);
    else if (nameFunction == "ButtonSkisClick")
        page->ButtonSkisClick(code);
    else if (nameFunction == "ButtonPetClick")
        page->ButtonPetClick(code);
    else
        TD_LOG_WARN("ui", "no page operation '%s' for a list item", nameFunction.c_str());
    // Comes after the page operation, and also runs when the name matched none, so the tapped item
    // is the one given the highlight.
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
    front = true;
    if (GameObject* f = frame.Get())
        if (auto* img = f->GetComponent<Image>()) img->color = colorFontButton;
    if (GameObject* t = thumbnail.Get())
        if (auto* turntable = t->GetComponent<RotateZModels>()) turntable->StartRotate();
}

// Undoes OpenImageFront; a missing frame or thumbnail is passed over, but front is cleared
// regardless.
void ChangeImageClick::CloseImageFront() {
    front = false;
    if (GameObject* f = frame.Get())
        if (auto* img = f->GetComponent<Image>()) img->color = colorOriginButton;
    if (GameObject* t = thumbnail.Get())
        if (auto* turntable = t->GetComponent<RotateZModels>()) turntable->StopRotate();
}

void ChangeImageClick::OnDestroy() {
    // The model stands on the page's stage rather than in the item, so it has to be destroyed
    // along with the item here.
    if (GameObject* t = thumbnail.Get()) t->world().Destroy(t);
}

}  // namespace td
