#include "ui/PageConstructHero.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "runner/HeroController.h"
#include "runner/SkisController.h"
#include "runner/WornItems.h"
#include "ui/AllLanguages.h"
#include "ui/ChangeImageClick.h"
#include "ui/PageMainGame.h"
#include "ui/ResultPages.h"
#include "ui/RunSupport.h"
#include "world/EffectUpScore.h"
#include "world/MagnetController.h"
#include "world/RotateZModels.h"

namespace td {

// Optional hook that Pets calls for each pet template still alive. It may change the default entry
// it is handed, and returning false blanks that entry.
std::function<bool(const GameObject&, CatalogueEntry&)> PageConstructHero::readPet;

namespace {

// While the error shows, CoinClick ignores taps on that kind's button, so this is also the
// shortest wait before another try at the same entry.
constexpr float kErrorSeconds = 1;
constexpr float kThumbTurnSpeed = 60;  // degrees per second of a highlighted board

void ClickSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Rounds to the nearest whole coin and lifts negative costs to zero: 99.5 becomes 100, and -3
// becomes 0.
int Price(float cost) { return static_cast<int>(std::lround(std::max(cost, 0.0f))); }

bool Owns(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Clears the handle even when its object is already gone, so callers can test it afterwards
// without meeting a stale one.
void DestroyObject(ObjectHandle& h) {
    if (GameObject* o = h.Get()) o->world().Destroy(o);
    h = ObjectHandle{};
}

void DestroyChildren(ObjectHandle parent) {
    GameObject* p = parent.Get();
    if (!p) return;
    // Counts down because taking a child off its parent shortens the list; going up would skip the
    // neighbour that moves into the freed place.
    Transform& t = p->transform();
    for (int i = t.childCount() - 1; i >= 0; --i) {
        GameObject* c = t.GetChild(i)->gameObject();
        // Gone from the list at once (the destroy itself waits for the frame's end).
        c->SetActive(false);
        c->transform().SetParent(nullptr, false);
        p->world().Destroy(c);
    }
}

// The badge next to the preview: the entry's sale look, or nothing.
void ShowBadge(ObjectHandle badge, bool sale) { run::SetActive(badge, sale); }

const std::string& LangFor(const char* key, int entry) {
    return AllLanguages::Text(key, entry, Modules::indexLanguage);
}

// An index outside the font list leaves the label with the font it has.
void SetFontB(const LabelRef& label) {
    Label* l = label.Get();
    const auto& fonts = AllLanguages::listFontLangB;
    const int i = Modules::indexLanguage;
    if (l && i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
}

void SetFontA(const LabelRef& label) {
    Label* l = label.Get();
    const auto& fonts = AllLanguages::listFontLangA;
    const int i = Modules::indexLanguage;
    if (l && i >= 0 && i < static_cast<int>(fonts.size())) l->font = fonts[static_cast<size_t>(i)];
}

std::string LabelText(const LabelRef& label) {
    const Label* l = label.Get();
    return l ? l->text : std::string();
}

// Everything but the picture goes off a thumbnail: no pet takes flight
// from a list, no board picks up coins.
void MakeDisplayOnly(GameObject* o) {
    if (!o) return;
    // The magnet is removed outright, while a pet's controller below is only switched off and
    // stays on the copy.
    if (auto* magnet = o->GetComponent<MagnetController>()) o->DestroyComponent(magnet);
    for (const auto& c : o->components())
        if (std::string_view(c->TypeName()) == "PetController") c->SetEnabled(false);
    Transform& t = o->transform();
    // Goes down the whole tree, since a magnet or controller may sit on any nested child.
    for (int i = 0; i < t.childCount(); ++i) MakeDisplayOnly(t.GetChild(i)->gameObject());
}

}  // namespace

// Returns one entry per template, in the order of Modules::listHeroUse. A template that is gone or
// has no controller gives a blank entry instead of being skipped: if number 2 is missing, number 3
// must still be entry 3, because BuildListStep passes the entry's index to MakeThumbnail, which
// looks it up in the template list.
std::vector<CatalogueEntry> PageConstructHero::Heroes() {
    std::vector<CatalogueEntry> out;
    for (ObjectHandle h : Modules::listHeroUse) {
        const GameObject* o = h.Get();
        const HeroController* c = o ? o->GetComponent<HeroController>() : nullptr;
        out.push_back(c ? CatalogueEntry{c->idHero, Price(c->costHero), c->noteHero, static_cast<bool>(c->iconSale)}
                        : CatalogueEntry{});
    }
    return out;
}

// Keeps blank entries for missing boards for the same reason as Heroes: entry and template share
// an index.
std::vector<CatalogueEntry> PageConstructHero::Boards() {
    std::vector<CatalogueEntry> out;
    for (ObjectHandle h : Modules::listSkisUse) {
        const GameObject* o = h.Get();
        const SkisController* c = o ? o->GetComponent<SkisController>() : nullptr;
        out.push_back(c ? CatalogueEntry{c->idSkis, Price(c->costSkis), c->noteSkis, static_cast<bool>(c->iconSale)}
                        : CatalogueEntry{});
    }
    return out;
}

// A pet starts with its list position as its code and a price of 10000, which readPet may then
// change. The position matters beyond this list, since ReplacePet reads the code in use back as an
// index: code "2" puts listPetFlyUse[2] into the game.
std::vector<CatalogueEntry> PageConstructHero::Pets() {
    std::vector<CatalogueEntry> out;
    for (size_t i = 0; i < Modules::listPetFlyUse.size(); ++i) {
        const GameObject* o = Modules::listPetFlyUse[i].Get();
        CatalogueEntry e{std::to_string(i), 10000, 0, false};
        // A rejected pet is replaced by a blank entry, which also drops whatever the hook wrote
        // before it returned false.
        if (o && readPet && !readPet(*o, e)) e = CatalogueEntry{};
        if (!o) e = CatalogueEntry{};
        out.push_back(e);
    }
    return out;
}

// The page is a component of the camera object itself, so transform() in this class moves the
// preview camera. Returns null when the container, the camera child or the component is missing.
PageConstructHero* PageConstructHero::Main() {
    GameObject* container = Modules::containHeroConstruct.Get();
    if (!container) return nullptr;
    Transform* cam = container->transform().Find("MainCamera");
    return cam ? cam->gameObject()->GetComponent<PageConstructHero>() : nullptr;
}

// One kind's view of the page's fields, so that the shared routines need no branch for each field.
// The handles are copies taken when SlotOf is called, while the pointers lead to the page's own
// members, so a change made through them lasts. Being pointers into the page, they must not
// outlive it.
struct PageConstructHero::Slot {
    ObjectHandle panel;
    LabelRef* value;
    LabelRef* note;
    ObjectHandle content;
    ObjectHandle itemTemp;
    ObjectHandle badge;
    ObjectHandle button;
    Color* colorOrigin;
    std::string* valueOrigin;
    std::string* codeChoose;
    int* indexChoose;
    bool* mesLoad;
    int* runLoad;
    bool* showError;
    std::vector<float>* valueScroll;
    const char* clickName;
};

// The values are matched to Slot's fields by position. Several neighbours have the same type, such
// as content, itemTemp, badge and button, so two swapped ones would still compile; change the
// struct and all three lists together. Pets are the default case.
PageConstructHero::Slot PageConstructHero::SlotOf(Kind k) {
    switch (k) {
        case kHero:
            return {panelBuyHero,           &textValueHero,  &textNoteHero,    contentHero,
                    itemTempHero,           iconHeroSale,    buttonCoinHero,   &colorOriginButBuyHero,
                    &valueOriginButBuyHero, &codeHeroChoose, &indexChooseHero, &mesLoadListHero,
                    &runLoadListHero,       &showErrorHero,  &valueScrollHero, "ButtonHeroClick"};
        case kSkis:
            return {panelBuySkis,           &textValueSkis,  &textNoteSkis,    contentSkis,
                    itemTempSkis,           iconSkisSale,    buttonCoinSkis,   &colorOriginButBuySkis,
                    &valueOriginButBuySkis, &codeSkisChoose, &indexChooseSkis, &mesLoadListSkis,
                    &runLoadListSkis,       &showErrorSkis,  &valueScrollSkis, "ButtonSkisClick"};
        default:
            return {panelBuyPet,           &textValuePet,  &textNotePet,    contentPet,
                    itemTempPet,           iconPetSale,    buttonCoinPet,   &colorOriginButBuyPet,
                    &valueOriginButBuyPet, &codePetChoose, &indexChoosePet, &mesLoadListPet,
                    &runLoadListPet,       &showErrorPet,  &valueScrollPet, "ButtonPetClick"};
    }
}

// Callers pass a Kind as a plain int, so this relies on kHero being 0 and kSkis being 1; other
// numbers give the pets. The list is built anew on each call.
static std::vector<CatalogueEntry> EntriesOf(int k) {
    return k == 0 ? PageConstructHero::Heroes() : k == 1 ? PageConstructHero::Boards() : PageConstructHero::Pets();
}

// Hands the visitor the labels, objects and strip camera the page refers to. A new reference field
// has to be added here as well, or the visitor will not see it.
void PageConstructHero::VisitReferences(ReferenceVisitor& v) {
    for (LabelRef* l : {&textKey, &textCoin, &textHighScore, &textValueHero, &textValueSkis, &textValuePet,
                        &textNoteHero, &textNoteSkis, &textNotePet, &textCharactersA, &textCharactersB,
                        &textHoverboardA, &textHoverboardB, &textPlay})
        v(l->object);
    for (ObjectHandle* h :
         {&panelBuyHero,   &panelBuySkis,  &panelBuyPet,  &contentHero,  &contentSkis, &contentPet,     &itemTempHero,
          &itemTempSkis,   &itemTempPet,   &iconHeroSale, &iconSkisSale, &iconPetSale, &heroChooseShow, &buttonCoinHero,
          &buttonCoinSkis, &buttonCoinPet, &stripView,    &thumbRoot,    &tabHero,     &tabSkis,        &tabPet})
        v(*h);
    v(stripCamera.object);
}

// Empty on purpose of the flow: the page is prepared by CallStart, which can run again for a later
// visit.
void PageConstructHero::Start() {}

// The menu's controls stay under the page while it is open (its canvas
// draws over every camera, the page's stage too).
static void ShowMenuControls(bool on) {
    if (PageMainGame* main = PageMainGame::Main()) run::SetActive(main->containUIMenu, on);
}

void PageConstructHero::CallStart() {
    run::HideRunInterface();
    ShowMenuControls(false);
    ChangeAllLanguage();
    if (Label* l = textValueHero.Get()) colorOriginButBuyHero = l->color;
    if (Label* l = textValueSkis.Get()) colorOriginButBuySkis = l->color;
    if (Label* l = textValuePet.Get()) colorOriginButBuyPet = l->color;
    // An error still showing from the last visit ends now.
    for (Kind k : {kHero, kSkis, kPet})
        if (*SlotOf(k).showError) ResetValueOrigin(k);
    CancelInvoke();
    run::SetText(textKey, std::to_string(Modules::totalKey));
    run::SetText(textCoin, std::to_string(Modules::totalCoin));
    // The choice starts from what is in use, so a browsed but unbought entry from an earlier visit
    // is forgotten. These must be set before ButtonBuyHeroClick below, which loads the preview and
    // list by them.
    codeHeroChoose = Modules::codeHeroUse;
    codeSkisChoose = Modules::codeSkisUse;
    codePetChoose = Modules::codePetUse;
    if (Label* l = textHighScore.Get())
        if (auto* effect = l->gameObject()->GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
    yawPreview = 0;
    spinPreview = 0;
    // No pet to choose: no pet tab.
    run::SetActive(tabPet, !Modules::listPetFlyUse.empty());
    // Opens on the heroes without a click sound. This also creates the preview model, which the
    // board tab later reuses instead of making its own.
    ButtonBuyHeroClick(0);
}

void PageConstructHero::ChangeAllLanguage() {
    run::SetLanguageText(textPlay, "menuPlay");
    run::SetLanguageText(textCharactersA, "heroCharacters");
    run::SetLanguageText(textCharactersB, "heroCharacters");
    run::SetLanguageText(textHoverboardA, "heroHoverboard");
    run::SetLanguageText(textHoverboardB, "heroHoverboard");
    SetFontB(textNoteHero);
    SetFontB(textNoteSkis);
    SetFontA(textValueHero);
    SetFontA(textValueSkis);
}

// Makes one panel visible and colours its tab. It also points stripView at the parent of that
// panel's content, whose screen bounds PlaceThumbnails uses as the window for the strip camera.
void PageConstructHero::ShowPanel(Kind k) {
    run::SetActive(panelBuyHero, k == kHero);
    run::SetActive(panelBuySkis, k == kSkis);
    run::SetActive(panelBuyPet, k == kPet);
    for (auto [tab, on] :
         {std::pair{tabHero, k == kHero}, std::pair{tabSkis, k == kSkis}, std::pair{tabPet, k == kPet}})
        if (GameObject* t = tab.Get())
            if (auto* img = t->GetComponent<Image>()) img->color = on ? Color::Hex(0xffc21a) : Color::Hex(0x7b4fc9);
    // The strip's camera draws the strip of the panel now shown.
    GameObject* content = SlotOf(k).content.Get();
    Transform* view = content ? content->transform().parent() : nullptr;
    stripView = view ? view->gameObject() : nullptr;
}

// Sounds the click only when playAudio is 1, so code can open the tab silently with 0. The list is
// merely restarted here and fills over the next fixed steps, while the preview is loaded at once.
// Coming back from the boards builds a fresh hero, which drops the board and the riding pose.
void PageConstructHero::ButtonBuyHeroClick(int playAudio) {
    if (playAudio == 1) ClickSound();
    ShowPanel(kHero);
    LoadListHero();
    LoadHeroChoose();
    run::SetActive(heroChooseShow, true);
}

// Needs the hero model that the hero tab left in heroChooseShow, as LoadSkisChoose poses that one
// on the board. CallStart opens the hero tab first, so it normally exists by now.
void PageConstructHero::ButtonBuySkisClick(int playAudio) {
    if (playAudio == 1) ClickSound();
    ShowPanel(kSkis);
    LoadListSkis();
    LoadSkisChoose();
    run::SetActive(heroChooseShow, true);
}

void PageConstructHero::ButtonBuyPetClick(int playAudio) {
    if (playAudio == 1) ClickSound();
    ShowPanel(kPet);
    LoadListPet();
    LoadPetChoose();
    // The hero is hidden rather than destroyed, so the board tab can show the same model again.
    run::SetActive(heroChooseShow, false);
}

// Replaces the preview with a copy of the template whose idHero equals codeHeroChoose, then fills
// in the note, badge and price. The old model goes first, so when no template matches, the stage
// stays empty and the labels keep their text.
void PageConstructHero::LoadHeroChoose() {
    DestroyObject(heroChooseShow);
    const ObjectList& list = Modules::listHeroUse;
    for (size_t i = 0; i < list.size(); ++i) {
        const GameObject* t = list[i].Get();
        const HeroController* info = t ? t->GetComponent<HeroController>() : nullptr;
        if (!info || info->idHero != codeHeroChoose) continue;
        GameObject* container = Modules::containHeroConstruct.Get();
        GameObject* clone = t->world().Instantiate(t, pointShowHero, Quat::Identity());
        if (!clone) return;
        clone->SetActive(true);
        // Keeps the world position while changing parent. The scale is set after this step because
        // it is relative to the container.
        if (container) clone->transform().SetParent(&container->transform(), true);
        clone->transform().SetLocalScale(scaleShowHero);
        // Half a turn plus the turn the player has already given the stage, so another hero
        // appears at the same angle: with yawPreview at 30 it stands at 210.
        clone->transform().SetEulerAngles({0, 180 + yawPreview, 0});
        SetLayer(clone, "ZPL-Hero", true);
        auto* hero = clone->GetComponent<HeroController>();
        hero->SetupShowMenu(2);
        hero->CallAniMenu(hero->aniIdleMenu, 1, true);
        heroChooseShow = clone;

        ShowBadge(iconHeroSale, static_cast<bool>(info->iconSale));
        run::SetText(textNoteHero, LangFor("heroInfoHero", info->noteHero));
        // The button's text starts as the price and gives way to a word for an owned hero, with
        // "selected" tested before "unlocked" because a hero in use may be owned too. CoinClick
        // later reads the price back out of this label.
        std::string value = std::to_string(Price(info->costHero));
        if (codeHeroChoose == Modules::codeHeroUse)
            value = run::LanguageText("heroSelected");
        else if (Owns(Modules::listHeroUnlock, codeHeroChoose))
            value = run::LanguageText("heroUnlocked");
        run::SetText(textValueHero, value);
        // Kept so that ResetValueOrigin can put the text back after an error message has covered
        // it.
        valueOriginButBuyHero = value;
        SetPriceLook(kHero);
        // The voice clips run parallel to listHeroUse by index; a hero beyond the end of the
        // shorter clip list is simply silent.
        if (i < audioHero.size()) PlayAudioHero(audioHero[i]);
        return;
    }
}

// Mounts the chosen board on the hero model already on the stage instead of creating a new
// preview. Without a model, the badge, note and price are still updated; without a matching board,
// nothing changes.
void PageConstructHero::LoadSkisChoose() {
    const ObjectList& list = Modules::listSkisUse;
    for (ObjectHandle h : list) {
        const GameObject* t = h.Get();
        const SkisController* info = t ? t->GetComponent<SkisController>() : nullptr;
        if (!info || info->idSkis != codeSkisChoose) continue;
        if (GameObject* preview = heroChooseShow.Get()) {
            if (GameObject* container = Modules::containHeroConstruct.Get())
                preview->transform().SetParent(&container->transform(), true);
            preview->transform().SetPosition(pointShowSkis);
            preview->transform().SetLocalScale(scaleShowSkis);
            preview->transform().SetEulerAngles({20, 180 + yawPreview, 0});
            auto* hero = preview->GetComponent<HeroController>();
            // The controller gets the new board before SetupShowMenu and the riding animation run,
            // so that neither starts with the previous one.
            hero->mySkis = h;
            hero->SetupShowMenu(2);
            hero->CallAniMenu(hero->aniRunSkis, 1, true);
            RemoveModelUseItem(preview, "Skis");
            // Gone at once, so that the new board is the one found by name.
            if (GameObject* old = FindChildByName(preview, "Skis").Get()) {
                old->SetName("SkisOld");
                old->SetActive(false);
            }
            // From here the name "Skis" belongs to the new board, which the next line finds by
            // that name to strip its magnet. The renaming above must therefore come first.
            SetModelUseItem(preview, hero->codeBody, h, "Skis", true);
            if (GameObject* mounted = FindChildByName(preview, "Skis").Get()) MakeDisplayOnly(mounted);
            SetLayer(preview, "ZPL-Hero", true);
            for (ObjectHandle hide : hero->listObjectHide) run::SetActive(hide, false);
        }
        ShowBadge(iconSkisSale, static_cast<bool>(info->iconSale));
        run::SetText(textNoteSkis, LangFor("heroInfoHoverboard", info->noteSkis));
        std::string value = std::to_string(Price(info->costSkis));
        if (codeSkisChoose == Modules::codeSkisUse)
            value = run::LanguageText("heroSelected");
        else if (Owns(Modules::listSkisUnlock, codeSkisChoose))
            value = run::LanguageText("heroUnlocked");
        run::SetText(textValueSkis, value);
        valueOriginButBuySkis = value;
        SetPriceLook(kSkis);
        return;
    }
}

// Shows the pet's note, badge and price, with no model on the stage. When the chosen code is not
// in the catalogue, the buy button is hidden and the note emptied, and the price label is left
// alone.
void PageConstructHero::LoadPetChoose() {
    const std::vector<CatalogueEntry> pets = Pets();
    // Nothing to buy or choose while the catalogue has no such pet.
    bool found = false;
    // Missing pets have an empty code, so without the first test an empty choice would match one
    // of them and count as found.
    for (const CatalogueEntry& e : pets) found |= !e.code.empty() && e.code == codePetChoose;
    run::SetActive(buttonCoinPet, found);
    if (!found) {
        run::SetText(textNotePet, "");
        return;
    }
    for (const CatalogueEntry& e : pets) {
        if (e.code != codePetChoose) continue;
        ShowBadge(iconPetSale, e.sale);
        run::SetText(textNotePet, LangFor("heroInfoHoverboard", e.note));
        std::string value = std::to_string(e.cost);
        if (codePetChoose == Modules::codePetUse)
            value = run::LanguageText("heroSelected");
        else if (Owns(Modules::listPetUnlock, codePetChoose))
            value = run::LanguageText("heroUnlocked");
        run::SetText(textValuePet, value);
        valueOriginButBuyPet = value;
        SetPriceLook(kPet);
        return;
    }
}

// Makes a tapped list entry the chosen one; nothing is bought or saved until the coin button is
// pressed. A showing error must be cleared before the preview loads, as SetPriceLook would
// otherwise paint the new entry's price as an error and CoinClick would refuse it.
// ResetButtonListHero then closes the frames of the other items.
void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
    ClickSound();
    run::SetActive(heroChooseShow, true);
    codeHeroChoose = codeHero;
    if (showErrorHero) ResetValueOriginHero();
    CancelInvoke("ResetValueOriginHero");
    LoadHeroChoose();
    ResetButtonListHero(codeHero);
}

// Follows the same order as ButtonHeroClick: end the error, drop its timer, load the preview, then
// close the other frames.
void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
    ClickSound();
    run::SetActive(heroChooseShow, true);
    codeSkisChoose = codeSkis;
    if (showErrorSkis) ResetValueOriginSkis();
    CancelInvoke("ResetValueOriginSkis");
    LoadSkisChoose();
    ResetButtonListSkis(codeSkis);
}

// Works like ButtonHeroClick, but keeps the stage model hidden because pets are seen only in the
// list.
void PageConstructHero::ButtonPetClick(const std::string& codePet) {
    ClickSound();
    run::SetActive(heroChooseShow, false);
    codePetChoose = codePet;
    if (showErrorPet) ResetValueOriginPet();
    CancelInvoke("ResetValueOriginPet");
    LoadPetChoose();
    ResetButtonListPet(codePet);
}

void PageConstructHero::LoadListHero() { LoadList(kHero); }
void PageConstructHero::LoadListSkis() { LoadList(kSkis); }
void PageConstructHero::LoadListPet() { LoadList(kPet); }

// Empties the strip and restarts its building at entry 0. Nothing is created here: the flag makes
// FixedUpdate call BuildListStep until the list is complete. Calling it again midway is fine, as
// the items made so far are removed and the count starts over.
void PageConstructHero::LoadList(Kind k) {
    Slot s = SlotOf(k);
    DestroyChildren(s.content);
    *s.runLoad = 0;
    *s.mesLoad = true;
}

// Each kind with a list still to build gets one step, whether or not its panel is open, so
// switching tabs does not stop a list halfway.
void PageConstructHero::FixedUpdate() {
    for (Kind k : {kHero, kSkis, kPet})
        if (*SlotOf(k).mesLoad) BuildListStep(k);
}

// Copies the template at this index onto the thumbnail stage, outside the UI, and returns the
// object that PlaceThumbnails is to move and scale. Null for an index out of range or a missing
// template, in which case the list item stays without a picture.
GameObject* PageConstructHero::MakeThumbnail(Kind k, int index) {
    const ObjectList& list = k == kHero   ? Modules::listHeroUse
                             : k == kSkis ? Modules::listSkisUse
                                          : Modules::listPetFlyUse;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    const GameObject* t = list[static_cast<size_t>(index)].Get();
    if (!t) return nullptr;
    // Only a starting place: once the item is linked to the thumbnail, PlaceThumbnails overwrites
    // its position and scale.
    const Vec3 at = k == kHero ? pointShowThumHero : k == kSkis ? pointShowThumSkis : pointShowThumPet;
    GameObject* root = thumbRoot.Get();
    GameObject* clone = t->world().Instantiate(t, at, Quat::Identity(), root ? &root->transform() : nullptr);
    if (!clone) return nullptr;
    clone->SetActive(true);
    if (k == kHero) {
        clone->transform().SetLocalScale(scaleShowThumHero);
        clone->transform().SetLocalEulerAngles({0, 180, 0});
        if (auto* hero = clone->GetComponent<HeroController>()) {
            hero->SetupShowMenu(2);
            hero->CallAniMenu(hero->aniIdleMenu, 1, true);
        }
    } else if (k == kSkis) {
        clone->transform().SetLocalEulerAngles({50, -215, -10});
    } else {
        clone->transform().SetLocalScale(scaleShowThumPet);
        clone->transform().SetLocalEulerAngles({0, 180, 0});
    }
    MakeDisplayOnly(clone);
    SetLayer(clone, "ZPL-Hero", true);
    if (k != kSkis) return clone;

    // A board stands on a turntable (the one the item starts when it is
    // chosen): the table's z is the board's own up, so turning the table
    // about its z spins the board flat, as on a stand, from the same rest
    // pose. The table is the thumbnail the item places and scales.
    GameObject* table = clone->world().CreateObject("Turntable", root ? &root->transform() : nullptr);
    table->transform().SetLocalPosition(at);
    // Finds the sign that turns the board's up, +y, towards +z, by trying it on the engine's own
    // rotation. If 90 degrees about x takes (0, 1, 0) to (0, 0, 1), the tilt is 90; if it takes it
    // to (0, 0, -1), the tilt is -90.
    const float tilt = (Quat::Euler({90, 0, 0}) * Vec3::Up()).z > 0 ? 90.0f : -90.0f;
    const Quat onTable = Quat::Euler({tilt, 0, 0});  // the board's up along the table's z
    // Takes the tilt back out of the board's pose, so that table rotation times onTable gives the
    // board's first rotation again and the board looks the same once it is a child. It has to be
    // read before the board's own rotation is replaced below.
    table->transform().SetLocalRotation(clone->transform().localRotation() * onTable.Inverse());
    clone->transform().SetParent(&table->transform(), false);
    clone->transform().SetLocalPosition({});
    clone->transform().SetLocalRotation(onTable);
    // The table alone carries the size, since PlaceThumbnails scales the returned object; a scale
    // on the board as well would be multiplied in twice.
    clone->transform().SetLocalScale({1, 1, 1});
    table->transform().SetLocalScale(scaleShowThumSkis);
    SetLayer(table, "ZPL-Hero", false);
    auto* turntable = table->AddComponent<RotateZModels>();
    turntable->speedRotate = kThumbTurnSpeed;
    // Read after the table has its final rotation, so the turning starts from the rest pose.
    turntable->originAngle = table->transform().localEulerAngles();
    return table;
}

// Adds the entry at *runLoad to the strip and moves the count on by one, which spreads the cost of
// cloning models over several fixed steps. The step after the last entry clears the flag and
// scrolls the strip: a list of 8 takes 9 steps. If the template or the content is missing, entries
// are counted through without creating items.
void PageConstructHero::BuildListStep(Kind k) {
    Slot s = SlotOf(k);
    const std::vector<CatalogueEntry> entries = EntriesOf(k);
    const int i = *s.runLoad;
    if (i < static_cast<int>(entries.size())) {
        GameObject* templ = s.itemTemp.Get();
        GameObject* content = s.content.Get();
        if (templ && content) {
            GameObject* item = templ->world().Instantiate(templ, &content->transform());
            item->SetActive(true);
            item->SetName(std::string(k == kHero   ? "ItemHero_"
                                      : k == kSkis ? "ItemSkis_"
                                                   : "ItemPet_") +
                          entries[static_cast<size_t>(i)].code);
            auto* click = item->GetComponent<ChangeImageClick>();
            if (!click) click = item->AddComponent<ChangeImageClick>();
            click->codeObject = entries[static_cast<size_t>(i)].code;
            if (Transform* f = item->transform().Find("Frame")) click->frame = f->gameObject();
            // An item without a "Frame" child serves as its own frame.
            if (!click->frame.Get()) click->frame = item;
            // The tap reaches this item's own list entry (bound on the copy,
            // not the template).
            if (auto* button = item->GetComponent<Button>()) {
                const ObjectHandle self = item;
                const std::string name = s.clickName;
                // The listener holds the handle and the name by value, because the item may be
                // destroyed and the Slot is gone once this step ends. A handle whose object no
                // longer exists yields null, and the tap then does nothing.
                button->onClick.AddListener([self, name] {
                    if (GameObject* o = self.Get())
                        if (auto* c = o->GetComponent<ChangeImageClick>()) c->ButtonClick(name);
                });
            }
            if (GameObject* thumb = MakeThumbnail(k, i)) {
                // Links item and picture: PlaceThumbnails finds the model through this handle.
                // Scale and lift are relative to the item's height, so a lift of -0.36 on an item
                // 200 pixels tall puts the model 72 pixels below its centre.
                click->thumbnail = thumb;
                click->thumbScale = k == kHero ? scaleShowThumHero : k == kSkis ? scaleShowThumSkis : scaleShowThumPet;
                // Runners stand on the item's lower edge; boards float in the
                // middle; the pet coded "2" is drawn a little higher than the rest.
                click->thumbLift = k == kHero   ? -0.36f
                                   : k == kSkis ? -0.05f
                                                : (entries[static_cast<size_t>(i)].code == "2" ? 0.06f : -0.04f);
            }
            // The badge: the first child.
            if (item->transform().childCount() > 0 && k != kPet)
                item->transform().GetChild(0)->gameObject()->SetActive(entries[static_cast<size_t>(i)].sale);
            // The small line under the picture: owned, in use, or the price.
            if (Transform* p = item->transform().FindDeep("TextPrice"))
                if (auto* l = p->gameObject()->GetComponent<Label>()) {
                    const std::string& code = entries[static_cast<size_t>(i)].code;
                    const auto& owned = k == kHero   ? Modules::listHeroUnlock
                                        : k == kSkis ? Modules::listSkisUnlock
                                                     : Modules::listPetUnlock;
                    // An owned entry loses both the coin and the number; for the others the plain
                    // catalogue price is shown.
                    const bool have = Owns(owned, code);
                    if (Transform* coin = item->transform().FindDeep("CoinIcon")) coin->gameObject()->SetActive(!have);
                    l->SetText(have ? "" : std::to_string(entries[static_cast<size_t>(i)].cost));
                }
            if (Transform* check = item->transform().FindDeep("Owned")) {
                const std::string& code = entries[static_cast<size_t>(i)].code;
                const std::string& inUse = k == kHero   ? Modules::codeHeroUse
                                           : k == kSkis ? Modules::codeSkisUse
                                                        : Modules::codePetUse;
                check->gameObject()->SetActive(code == inUse);
            }
            // The item matching the current choice is opened, and its index is remembered for the
            // scrolling done in the last step.
            if (click->codeObject == *s.codeChoose) {
                click->OpenImageFront();
                *s.indexChoose = i;
            } else {
                click->CloseImageFront();
            }
        }
        *s.runLoad = i + 1;
        return;
    }
    *s.mesLoad = false;
    if (GameObject* content = s.content.Get()) {
        auto* r = content->GetComponent<UIRect>();
        // Brings the chosen item into view by setting only the horizontal offset, taken from a
        // table with one value per index. An index the table does not cover leaves the strip where
        // it is.
        if (r && *s.indexChoose >= 0 && *s.indexChoose < static_cast<int>(s.valueScroll->size()))
            r->anchoredPosition = {(*s.valueScroll)[static_cast<size_t>(*s.indexChoose)], r->anchoredPosition.y};
    }
}

void PageConstructHero::ResetButtonListHero(const std::string& c) { ResetButtonList(kHero, c); }
void PageConstructHero::ResetButtonListSkis(const std::string& c) { ResetButtonList(kSkis, c); }
void PageConstructHero::ResetButtonListPet(const std::string& c) { ResetButtonList(kPet, c); }

// Only closes frames: items whose code differs from codeActive go back to their unselected look,
// while the matching one is left as it is.
void PageConstructHero::ResetButtonList(Kind k, const std::string& codeActive) {
    GameObject* content = SlotOf(k).content.Get();
    if (!content) return;
    Transform& t = content->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* item = t.GetChild(i)->gameObject()->GetComponent<ChangeImageClick>())
            if (item->codeObject != codeActive) item->CloseImageFront();
}

void PageConstructHero::ButtonCoinHeroClick() { CoinClick(kHero); }
void PageConstructHero::ButtonCoinSkisClick() { CoinClick(kSkis); }
void PageConstructHero::ButtonCoinPetClick() { CoinClick(kPet); }

// Buys the chosen entry if it is not owned yet, then puts it into use; for an owned entry it goes
// straight to the second part. An entry that is too expensive or not in the catalogue leaves the
// coins, the unlock list and the entry in use untouched.
void PageConstructHero::CoinClick(Kind k) {
    Slot s = SlotOf(k);
    // During an error the label holds the message and not the price, and the price below is read
    // from that label.
    if (*s.showError) return;
    ClickSound();
    std::vector<std::string>& owned = k == kHero   ? Modules::listHeroUnlock
                                      : k == kSkis ? Modules::listSkisUnlock
                                                   : Modules::listPetUnlock;
    std::string& inUse = k == kHero ? Modules::codeHeroUse : k == kSkis ? Modules::codeSkisUse : Modules::codePetUse;
    const std::string code = *s.codeChoose;
    // Only an entry of the catalogue can be bought or chosen.
    bool listed = false;
    // Blank entries are skipped, so an empty code never counts as listed.
    for (const CatalogueEntry& e : EntriesOf(k)) listed |= !e.code.empty() && e.code == code;
    if (!listed) return;

    if (!Owns(owned, code)) {
        // Takes the number from the button's label, which for an entry not owned is the price
        // written by the matching Load...Choose method. That label must therefore stay plain
        // digits; a currency sign or separator added to it would reach this parser.
        const int price = Modules::IntParseFast(LabelText(*s.value));
        // Exactly enough is enough: 500 coins buy an entry for 500 and leave 0, while 499 bring up
        // the error.
        if (Modules::totalCoin < price) {
            ShowMessageError(k, run::LanguageText("heroNotEnough"));
            return;
        }
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        run::SetText(textCoin, std::to_string(Modules::totalCoin));
        owned.push_back(code);
        if (k == kHero)
            Modules::SaveListHeroUnlock();
        else if (k == kSkis)
            Modules::SaveListSkisUnlock();
        else
            Modules::SaveListPetUnlock();
    }
    // Reached both after a purchase and for an entry already owned. The new text also becomes the
    // one to restore after an error, replacing the old price.
    run::SetText(*s.value, run::LanguageText("heroSelected"));
    *s.valueOrigin = LabelText(*s.value);
    inUse = code;
    if (k == kHero)
        Modules::SaveBodyHero();
    else if (k == kSkis)
        Modules::SaveSkisHero();
    else
        Modules::SaveBodyPet();
    // The pet in the game is swapped at once, using the code stored just above; heroes and boards
    // are not replaced here.
    if (k == kPet) ReplacePet();
    SetPriceLook(k);
    // Makes LeaveTo reset the game on the way out, instead of carrying on with the run set up
    // before the change.
    Modules::SetStatusGame(StatusGame::over);
    // The list's small lines follow: the tick moves, the price goes.
    LoadList(k);
}

// Treats the pet's code as its index in listPetFlyUse, the numbering Pets starts from.
void PageConstructHero::ReplacePet() { FollowWithPet(Modules::IntParseFast(Modules::codePetUse)); }

// Replaces the pet in the game with a copy of the template at this index. An index out of range or
// a missing template returns before the current pet is destroyed, so the player keeps the old one.
void PageConstructHero::FollowWithPet(int index) {
    if (index < 0 || index >= static_cast<int>(Modules::listPetFlyUse.size())) return;
    const GameObject* t = Modules::listPetFlyUse[static_cast<size_t>(index)].Get();
    if (!t) return;
    DestroyObject(Modules::petFlyGame);
    GameObject* parent = Modules::containMainGame.Get();
    GameObject* pet = t->world().Instantiate(t, parent ? &parent->transform() : nullptr);
    if (!pet) return;
    pet->SetActive(true);
    Vec3 at{};
    if (GameObject* hero = Modules::mainCharacter.Get()) at = hero->transform().position();
    // Starts near the hero, or near the origin without one, with a little scatter. For a hero at
    // (0, 0, 10), the pet appears with x from -0.5 to 0.5, y from 3 to 4.5 and z at 7.
    pet->transform().SetPosition(at + Vec3{Random::Range(-0.5f, 0.5f), Random::Range(3.0f, 4.5f), -3});
    Modules::petFlyGame = pet;
}

// The button's face says its state: gold with a coin for a price, red for
// not enough, green for the entry in use, blue for an owned one.
void PageConstructHero::SetPriceLook(Kind k) {
    // The state is worked out from the error flag and the label's present text, not passed in.
    // Callers must therefore set both before calling, or the button takes the look of the previous
    // state.
    Slot s = SlotOf(k);
    GameObject* button = s.button.Get();
    if (!button) return;
    const std::string text = LabelText(*s.value);
    const bool error = *s.showError;
    const bool selected = !error && text == run::LanguageText("heroSelected");
    const bool unlocked = !error && text == run::LanguageText("heroUnlocked");
    // Whatever is neither an error nor one of the two words counts as a price, so it gets the gold
    // face and the coin.
    const bool price = !error && !selected && !unlocked;
    // Colours the "Face" child where there is one, and otherwise the button's own image.
    Transform* face = button->transform().Find("Face");
    if (auto* img = (face ? face->gameObject() : button)->GetComponent<Image>())
        img->color = error      ? Color::Hex(0x8e1b1b)
                     : selected ? Color::Hex(0x2f9e44)
                     : unlocked ? Color::Hex(0x1c7ed6)
                                : Color::Hex(0xffc21a);
    if (Transform* coin = button->transform().FindDeep("CoinIcon")) coin->gameObject()->SetActive(price);
    if (Transform* tick = button->transform().FindDeep("Tick")) tick->gameObject()->SetActive(selected);
}

void PageConstructHero::ShowMessageErrorHero(const std::string& t) { ShowMessageError(kHero, t); }
void PageConstructHero::ShowMessageErrorSkis(const std::string& t) { ShowMessageError(kSkis, t); }
void PageConstructHero::ShowMessageErrorPet(const std::string& t) { ShowMessageError(kPet, t); }

// Covers the price with a message in the error colour and sets a timer to undo it. The original
// text is not saved here; it is already in valueOrigin from the last time the entry was loaded or
// selected.
void PageConstructHero::ShowMessageError(Kind k, const std::string& textError) {
    Slot s = SlotOf(k);
    *s.showError = true;
    run::SetText(*s.value, textError);
    if (Label* l = s.value->Get()) l->color = colorError;
    SetPriceLook(k);
    // The item click methods cancel the timer by these same strings, so a name changed here must
    // be changed there too.
    const char* name = k == kHero   ? "ResetValueOriginHero"
                       : k == kSkis ? "ResetValueOriginSkis"
                                    : "ResetValueOriginPet";
    Invoke(name, kErrorSeconds, [this, k] { ResetValueOrigin(k); });
}

void PageConstructHero::ResetValueOriginHero() { ResetValueOrigin(kHero); }
void PageConstructHero::ResetValueOriginSkis() { ResetValueOrigin(kSkis); }
void PageConstructHero::ResetValueOriginPet() { ResetValueOrigin(kPet); }

// Ends an error, either by the timer or early when another entry is tapped. The flag and text are
// restored before SetPriceLook, which reads both and would otherwise keep the error look.
void PageConstructHero::ResetValueOrigin(Kind k) {
    Slot s = SlotOf(k);
    *s.showError = false;
    run::SetText(*s.value, *s.valueOrigin);
    if (Label* l = s.value->Get()) l->color = *s.colorOrigin;
    SetPriceLook(k);
}

// One source is added on first need and then reused, so a newly chosen hero's clip takes the place
// of the last one. Nothing plays without a clip or with the action volume at zero.
void PageConstructHero::PlayAudioHero(const AudioClipRef& clip) {
    if (!clip || Modules::volumeAction <= 0) return;
    auto* source = gameObject()->GetComponent<AudioSource>();
    if (!source) source = gameObject()->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
}

// Puts the main game back in place of this page. A run marked as over is reset, whichever button
// was pressed; only otherwise does play matter, and then it calls CheckTapNow. Going home with the
// run not over changes nothing but the visible page.
void PageConstructHero::LeaveTo(bool play) {
    ShowMenuControls(true);
    run::SetActive(Modules::containMainGame, true);
    run::SetActive(Modules::containHeroConstruct, false);
    PageMainGame* main = PageMainGame::Main();
    if (!main) return;
    if (Modules::statusGame == StatusGame::over)
        main->ResetGame();
    else if (play)
        main->CheckTapNow();
}

void PageConstructHero::ButtonPlayClick() {
    ClickSound();
    // Set before LeaveTo, so that the main page's ResetGame or CheckTapNow already finds it on.
    Modules::autoTapPlay = true;
    LeaveTo(true);
}

void PageConstructHero::ButtonGoHomeClick() {
    ClickSound();
    LeaveTo(false);
}

void PageConstructHero::ButtonRankClick() {
    ClickSound();
    // Without an achievement page the player stays here, as hiding this page would leave nothing
    // in its place.
    if (!Modules::containAchievement.Get()) return;
    ShowMenuControls(true);
    run::SetActive(Modules::containAchievement, true);
    run::SetActive(Modules::containHeroConstruct, false);
    if (Links::startAchievementPage) Links::startAchievementPage();
}

// Turns the model 0.6 degrees for each unit dragged, against the sign of dx: a drag of 100 takes
// 60 degrees off the yaw. Any spin left from a flick stops, so the model follows the finger, and
// fmod keeps the angle within one turn.
void PageConstructHero::DragPreview(float dx) {
    yawPreview = std::fmod(yawPreview - dx * 0.6f, 360.0f);
    spinPreview = 0;
}

// Uses the same factor and sign as DragPreview, so the model goes on in the direction it was
// dragged. The speed is capped at two turns a second: a velocity of 2000 would give -1200 and
// becomes -720.
void PageConstructHero::ReleasePreview(float velocityX) {
    spinPreview = std::clamp(-velocityX * 0.6f, -720.0f, 720.0f);
}

void PageConstructHero::Update() {
    Engine* engine = Engine::Current();
    if (engine && engine->input().GetKeyDown(Key::Back)) {
        ButtonGoHomeClick();
        return;
    }
    // The preview turns slowly by itself; a flick spins it, and the spin
    // dies away into the slow turn again.
    const float dt = Time::unscaledDeltaTime();
    // An exponential in dt makes the spin fade at the same pace at any frame rate. After one
    // second about 8 percent is left, so a spin of 720 degrees per second has dropped to about 59.
    const float decay = std::exp(-2.5f * dt);
    spinPreview *= decay;
    // Once the spin is slower than idleSpin, the idle speed takes over in the same direction, so
    // the model neither stops nor turns back. With no spin at all it turns the positive way.
    const float turn = std::fabs(spinPreview) > idleSpin ? spinPreview : (spinPreview >= 0 ? idleSpin : -idleSpin);
    yawPreview = std::fmod(yawPreview + turn * dt, 360.0f);
    if (GameObject* preview = heroChooseShow.Get()) {
        // Keeps the pitch the model was given, such as the 20 degrees of a hero on a board, and
        // changes only the yaw.
        const Vec3 e = preview->transform().eulerAngles();
        preview->transform().SetEulerAngles({e.x, 180 + yawPreview, 0});
    }
}

void PageConstructHero::LateUpdate() {
    FitPreviewCamera();
    SidePreviewCamera();
    PlaceThumbnails();
}

// The camera stands beside the stage so the model shows on the side away
// from the description: its right, or its left where the screens read
// right to left (the description then stands at the right).
void PageConstructHero::SidePreviewCamera() {
    Transform& t = transform();
    Vec3 p = t.position();
    // Uses the distance from the stage and not the signed offset, so that running this every frame
    // does not make the camera drift or flip. With the stage at x 0 and the camera at -2, side is
    // 2: the camera goes to 2 for right-to-left screens and back to -2 for the others.
    const float side = std::fabs(p.x - pointShowHero.x);
    const float x = pointShowHero.x + (UISystem::RightToLeft() ? side : -side);
    if (p.x != x) {
        p.x = x;
        t.SetPosition(p);
    }
}

// On a screen narrower than 9:16 the preview camera widens its view, so the
// model keeps its share of the screen's width and stays clear of the
// description beside it.
void PageConstructHero::FitPreviewCamera() {
    auto* camera = gameObject()->GetComponent<Camera>();
    Engine* engine = Engine::Current();
    if (!camera || !engine) return;
    // Remembers the camera's own angle once, before it is ever widened. Working from the current
    // angle instead would widen it further on each frame.
    if (previewFieldOfView <= 0) previewFieldOfView = camera->fieldOfView;
    const float w = static_cast<float>(engine->input().screenWidth());
    const float h = static_cast<float>(engine->input().screenHeight());
    if (w <= 0 || h <= 0) return;
    const float aspect = w / h, phone = 9.0f / 16.0f;
    if (aspect >= phone) {
        camera->fieldOfView = previewFieldOfView;
        return;
    }
    // Finds the half-width seen at 9:16 and then the vertical angle that shows the same width on
    // this screen. For a 60 degree view at aspect 0.5: tan 30 times 0.5625 is about 0.325, divided
    // by 0.5 is 0.65, which gives about 66 degrees.
    const float tanH = std::tan(previewFieldOfView * kDeg2Rad * 0.5f) * phone;
    camera->fieldOfView = 2 * std::atan(tanH / aspect) / kDeg2Rad;
}

// Each thumbnail stands where its list item shows, in the strip camera's
// view; the camera draws the strip's part of the screen only.
void PageConstructHero::PlaceThumbnails() {
    Camera* cam = stripCamera.Get();
    Engine* engine = Engine::Current();
    GameObject* view = stripView.Get();
    if (!cam || !engine || !view) return;
    const float sw = static_cast<float>(engine->input().screenWidth());
    const float sh = static_cast<float>(engine->input().screenHeight());
    auto* viewRect = view->GetComponent<UIRect>();
    if (!viewRect || sw <= 0 || sh <= 0) return;
    const Rect2 v = viewRect->ScreenBounds();
    if (v.IsEmpty()) return;
    // The camera takes its rectangle as fractions of the screen, so the strip's pixel bounds are
    // divided by the screen size. With its view limited to the strip, thumbnails are cut off at
    // the strip's edges.
    cam->rect = {v.min.x / sw, v.min.y / sh, v.width() / sw, v.height() / sh};
    const Transform& ct = cam->transform();
    const float tanV = std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
    const float tanH = tanV * v.width() / v.height();
    const float d = thumbDepth;
    // At distance d the camera sees 2 * tanV * d units from bottom to top, spread over the strip's
    // height in pixels. With a 60 degree view, a depth of 10 and a strip 400 pixels high, one
    // pixel is about 0.029 units.
    const float unitsPerPixel = 2 * tanV * d / v.height();
    const Vec3 base = ct.position() + ct.forward() * d;

    // The open kind is read from which panel is active, with the heroes as the fallback when
    // neither of the other two is.
    GameObject* content = SlotOf(panelBuySkis.Get() && run::IsActive(panelBuySkis) ? kSkis
                                 : panelBuyPet.Get() && run::IsActive(panelBuyPet) ? kPet
                                                                                   : kHero)
                              .content.Get();
    if (!content) return;
    // Only the open panel's thumbnails stand on the stage.
    if (GameObject* root = thumbRoot.Get())
        for (int i = 0; i < root->transform().childCount(); ++i)
            root->transform().GetChild(i)->gameObject()->SetActive(false);
    Transform& t = content->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* item = t.GetChild(i)->gameObject();
        auto* click = item->GetComponent<ChangeImageClick>();
        GameObject* thumb = click ? click->thumbnail.Get() : nullptr;
        auto* r = item->GetComponent<UIRect>();
        if (!thumb || !r) continue;
        const Rect2 b = r->ScreenBounds();
        // The loop above has switched off everything on the stage, so only thumbnails whose item
        // overlaps the strip sideways come back on. Those scrolled out of the strip are not drawn.
        thumb->SetActive(item->activeInHierarchy() && b.max.x > v.min.x && b.min.x < v.max.x);
        const Vec2 c = b.center();
        // Turns the item's centre into -1 to 1 across the strip, the form the offsets below need:
        // in a strip from 0 to 400, a centre at 300 gives 0.5, halfway from the middle to the
        // right edge.
        const float nx = (c.x - v.min.x) / v.width() * 2 - 1;
        const float ny = (c.y - v.min.y) / v.height() * 2 - 1;
        const float itemUnits = b.height() * unitsPerPixel;
        // Moves from the point straight ahead of the camera along its own right and up axes, so
        // the models stay on their items even if the strip camera is tilted.
        thumb->transform().SetPosition(base + ct.right() * (nx * tanH * d) +
                                       ct.up() * (ny * tanV * d + click->thumbLift * itemUnits));
        // The item's height in world units sets the size, so thumbnails grow and shrink with the
        // list on different screens: 100 pixels at 0.029 units each make the model's scale 2.9
        // times thumbScale.
        thumb->transform().SetLocalScale(click->thumbScale * itemUnits);
    }
}

}  // namespace td
