// The characters page: three catalogues (runners, boards, pets), each a
// scrolling strip of thumbnails made from the real models, a turning preview
// of the entry being looked at, its description and a price / status button
// that buys the entry with coins or makes an owned one the one in use.
// Lives on the child "MainCamera" of Modules::containHeroConstruct.
//
// The thumbnails are models on the page's stage, drawn by the strip's own
// camera over the strip's part of the screen; each follows its list item as
// the strip scrolls (ChangeImageClick::thumbnail).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ModulesFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UIEvents.h"

namespace td {

class Camera;

// One entry of a catalogue as the page reads it from its template.
struct CatalogueEntry {
    std::string code;
    int cost = 0;
    int note = 0;
    bool sale = false;
};

class PageConstructHero : public Component {
    TD_COMPONENT(PageConstructHero)
public:
    // How the page reads a pet template (the pets' own component knows);
    // empty: a pet's code is its place in the list and it costs the default.
    static std::function<bool(const GameObject& pet, CatalogueEntry& out)> readPet;

    LabelRef textKey, textCoin, textHighScore;
    ObjectHandle panelBuyHero, panelBuySkis, panelBuyPet;
    LabelRef textValueHero, textValueSkis, textValuePet;
    LabelRef textNoteHero, textNoteSkis, textNotePet;
    ObjectHandle contentHero, contentSkis, contentPet;
    ObjectHandle itemTempHero, itemTempSkis, itemTempPet;
    Vec3 pointShowHero{}, pointShowSkis{};
    Vec3 pointShowThumHero{}, pointShowThumSkis{}, pointShowThumPet{};
    Vec3 scaleShowHero{1, 1, 1}, scaleShowSkis{1, 1, 1};
    // Thumbnail scales for an item one stage unit high; the strip scales
    // them with the item's size on the screen.
    Vec3 scaleShowThumHero{0.4f, 0.4f, 0.4f}, scaleShowThumSkis{0.3f, 0.3f, 0.3f},
        scaleShowThumPet{0.35f, 0.35f, 0.35f};
    Color colorError{1, 0, 0, 1};
    std::vector<float> valueScrollHero, valueScrollPet, valueScrollSkis;
    std::vector<AudioClipRef> audioHero;
    ObjectHandle iconHeroSale, iconSkisSale, iconPetSale;
    Color colorOriginButBuyHero{1, 1, 1, 1}, colorOriginButBuySkis{1, 1, 1, 1}, colorOriginButBuyPet{1, 1, 1, 1};
    std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000", valueOriginButBuyPet = "10000";
    ObjectHandle heroChooseShow;
    std::string codeHeroChoose = "001", codeSkisChoose = "001", codePetChoose = "0";
    int indexChooseHero = 0, indexChooseSkis = 0, indexChoosePet = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false, mesLoadListPet = false;
    int runLoadListHero = 0, runLoadListSkis = 0, runLoadListPet = 0;
    bool showErrorHero = false, showErrorPet = false, showErrorSkis = false;
    LabelRef textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
    // The price / status buttons, whose face turns with the label's state.
    ObjectHandle buttonCoinHero, buttonCoinSkis, buttonCoinPet;
    // The tabs, the open one lit.
    ObjectHandle tabHero, tabSkis, tabPet;

    // The stage's pieces: the strip's camera and the part of the screen it
    // draws (the strip's viewport), and where the thumbnails stand.
    ComponentRef<Camera> stripCamera;
    ObjectHandle stripView;
    ObjectHandle thumbRoot;
    float thumbDepth = 6;          // stage units ahead of the strip camera
    float yawPreview = 0;          // the preview's turn, degrees (a drag adds to it)
    float spinPreview = 0;         // degrees per second after a drag lets go
    float idleSpin = 24;           // degrees per second while nobody drags
    float previewFieldOfView = 0;  // the preview camera's view on a 9:16 screen (0: as set)

    void VisitReferences(ReferenceVisitor& v) override;

    void CallStart();
    void ButtonBuyHeroClick(int playAudio);
    void ButtonBuySkisClick(int playAudio);
    void ButtonBuyPetClick(int playAudio);
    void ButtonHeroClick(const std::string& codeHero);
    void ButtonSkisClick(const std::string& codeSkis);
    void ButtonPetClick(const std::string& codePet);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ButtonCoinPetClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void LoadHeroChoose();
    void LoadSkisChoose();
    void LoadPetChoose();
    void LoadListHero();
    void LoadListSkis();
    void LoadListPet();
    void ResetButtonListHero(const std::string& codeActive);
    void ResetButtonListSkis(const std::string& codeActive);
    void ResetButtonListPet(const std::string& codeActive);
    void ShowMessageErrorHero(const std::string& textError);
    void ShowMessageErrorSkis(const std::string& textError);
    void ShowMessageErrorPet(const std::string& textError);
    void ResetValueOriginHero();
    void ResetValueOriginSkis();
    void ResetValueOriginPet();
    void PlayAudioHero(const AudioClipRef& clip);
    void ChangeAllLanguage();

    // A drag on the preview turns it (degrees per canvas unit of the drag).
    void DragPreview(float dx);
    void ReleasePreview(float velocityX);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Catalogue entries as the page reads them (codes, prices, notes).
    static std::vector<CatalogueEntry> Heroes();
    static std::vector<CatalogueEntry> Boards();
    static std::vector<CatalogueEntry> Pets();
    // The page on its container, if any.
    static PageConstructHero* Main();
    // The pet at this place of the pet list follows the runner in the main
    // scene from now on, in place of the one before.
    static void FollowWithPet(int index);

private:
    enum Kind { kHero = 0, kSkis = 1, kPet = 2 };
    struct Slot;
    Slot SlotOf(Kind k);
    void LoadList(Kind k);
    void BuildListStep(Kind k);
    void ResetButtonList(Kind k, const std::string& codeActive);
    void ShowMessageError(Kind k, const std::string& textError);
    void ResetValueOrigin(Kind k);
    void CoinClick(Kind k);
    void ShowPanel(Kind k);
    void SetPriceLook(Kind k);
    void PlaceThumbnails();
    void FitPreviewCamera();
    void SidePreviewCamera();
    void LeaveTo(bool play);
    void ReplacePet();
    GameObject* MakeThumbnail(Kind k, int index);
};

}  // namespace td
