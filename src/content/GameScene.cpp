// The main scene's layout: pool, camera rig with the page, lights, the
// interface and the dialogs, and the shared record's references to them.
#include "content/GameScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/AdsBuild.h"
#include "content/CharacterContent.h"
#include "content/FlyerModels.h"
#include "content/HighItemsBuild.h"
#include "content/ItemIcons.h"
#include "content/LanguageDialog.h"
#include "content/RankingsBuild.h"
#include "content/ResultScreens.h"
#include "content/RunDialogsBuild.h"
#include "content/RunEffectsBuild.h"
#include "content/SceneParts.h"
#include "content/ShopBuild.h"
#include "content/SkyBuild.h"
#include "content/Sounds.h"
#include "content/Tuning.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "content/WorldContent.h"
#include "content/WornModels.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchSurface.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "runner/CameraController.h"
#include "runner/EnemyController.h"
#include "runner/GunShooterControl.h"
#include "runner/HeroController.h"
#include "runner/PetController.h"
#include "runner/WornItems.h"
#include "services/MissionsController.h"
#include "ui/AllLanguages.h"
#include "ui/ButtonItemBuy.h"
#include "ui/CheckActiveMain.h"
#include "ui/DeactiveMessageBox.h"
#include "ui/MenuLinks.h"
#include "ui/MessageBonusFirst.h"
#include "ui/MessageBuyKeys.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageConstructHero.h"
#include "ui/PageMainGame.h"
#include "ui/PanelShowUseItem.h"
#include "ui/ResultPages.h"
#include "ui/RunLifecycle.h"
#include "ui/RunSupport.h"
#include "world/BarrierInformation.h"
#include "world/ChangeHeightFog.h"
#include "world/CreatePoolTerrains.h"
#include "world/CurvedController.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/TerrainController.h"

namespace td {

namespace {

// The scenery set on the track decides the sky, the fog, the sun and the
// bend; this follows the track's set as it changes.
class SceneryLookFollow : public Component {
    TD_COMPONENT(SceneryLookFollow)
public:
    std::vector<SceneryLook> looks;
    ComponentRef<Light> sun;
    ComponentRef<CurvedWorld> bend;
    ComponentRef<CurvedController> curve;
    ComponentRef<ChangeHeightFog> fog;
    int shown = -1;

    void VisitReferences(ReferenceVisitor& v) override {
        v(sun.object);
        v(bend.object);
        v(curve.object);
        v(fog.object);
    }
    void LateUpdate() override {
        const TerrainController* track = TerrainController::Main();
        const int index = track ? track->indexScenesNow : Modules::indexTypeTerrain;
        if (index == shown || index < 0 || index >= static_cast<int>(looks.size())) return;
        shown = index;
        ApplySceneryLook(looks[static_cast<size_t>(index)], sun.Get(), bend.Get());
        ApplySkyLook({curve.Get(), fog.Get()}, looks[static_cast<size_t>(index)]);
    }
};

void BuildSaveMe(Ui& ui, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "MesSaveMeBox", canvas, {360, 330}, card);
    auto* dialog = box->AddComponent<MessageSaveMe>();
    const ObjectHandle self = box;
    auto on = [self](void (MessageSaveMe::*op)()) {
        return [self, op] {
            if (GameObject* o = self.Get())
                if (auto* m = o->GetComponent<MessageSaveMe>()) (m->*op)();
        };
    };
    // A touch on the dimmer, outside the card, declines; the card itself
    // takes its touches so that they are not outside.
    ui.Clickable(box, on(&MessageSaveMe::PanelOutsideClick), ButtonTransition::None);
    card->AddComponent<Button>()->transition = ButtonTransition::None;

    dialog->textSaveMe = ui.Lang(ui.Element("TextSaveMe", card, {0.5f, 1}, {330, 50}, {0, -16}, {0.5f, 1}),
                                 "playSaveMe", 36, false, ink::kTitle);
    // The radial count-down around the key price.
    GameObject* ring = ui.Element("Cooldown", card, {0.5f, 0.5f}, {132, 132}, {0, 20});
    ui.Panel(ring, ink::kPanel, 66, false);
    GameObject* fill = ui.Element("IconCooldown", ring, {0.5f, 0.5f}, {132, 132});
    Image* cooldown = ui.Panel(fill, ink::kKey, 66, false);
    cooldown->type = ImageType::Filled;
    cooldown->fillMethod = FillMethod::Radial360;
    cooldown->fillOrigin = kRadialTop;
    cooldown->fillClockwise = false;
    dialog->iconCooldown = cooldown;
    ui.Panel(ui.Element("Inner", ring, {0.5f, 0.5f}, {108, 108}), ink::kCard, 54, false);
    GameObject* keyIcon = ui.Element("KeyIcon", ring, {0.5f, 0.5f}, {30, 30}, {-24, 0});
    ui.KeyIcon(keyIcon);
    dialog->textKey = ui.Text(ui.Element("TextKey", ring, {0.5f, 0.5f}, {60, 50}, {20, 0}), "1", 40);

    // The buy button, and the keys owned under it.
    GameObject* buy = ui.Element("ButtonSaveMe", card, {0.5f, 0}, {220, 60}, {0, 54}, {0.5f, 0});
    ui.Panel(buy, ink::kBuy, 20);
    ui.Lang(ui.Element("Caption", buy, {0.5f, 0.5f}, {200, 50}), "menuApply", 28);
    ui.Clickable(buy, on(&MessageSaveMe::ButtonSaveMeClick));
    GameObject* owned = ui.Element("Owned", card, {0.5f, 0}, {200, 30}, {0, 16}, {0.5f, 0});
    GameObject* ownedIcon = ui.Element("KeyIcon", owned, {0.5f, 0.5f}, {30, 30}, {-30, 0});
    ui.KeyIcon(ownedIcon);
    dialog->totalTextKey = ui.Text(ui.Element("TotalTextKey", owned, {0.5f, 0.5f}, {60, 30}, {16, 0}), "0", 28,
                                   ink::kText, FontRole::A, TextAnchor::MiddleLeft);
    Modules::mesSaveMeBox = box;
}

// The caption inside a text button.
Label* CaptionOf(Button* button) {
    Transform* t = button ? button->transform().Find("Caption") : nullptr;
    return t ? t->gameObject()->GetComponent<Label>() : nullptr;
}

void BuildBuyKeys(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "MesNotEnoughKey", canvas, {360, 260}, card);
    box->AddComponent<MessageBuyKeys>();
    const ObjectHandle self = box;
    auto on = [self](void (MessageBuyKeys::*op)()) {
        return [self, op] {
            if (GameObject* o = self.Get())
                if (auto* m = o->GetComponent<MessageBuyKeys>()) (m->*op)();
        };
    };
    page.textNeedKeys =
        ui.Text(ui.Element("TextNeedKeys", card, {0.5f, 1}, {330, 50}, {0, -20}, {0.5f, 1}), "", 30, ink::kTitle);
    GameObject* owned = ui.Element("Owned", card, {0.5f, 0.5f}, {200, 40}, {0, 20});
    ui.KeyIcon(ui.Element("KeyIcon", owned, {0.5f, 0.5f}, {30, 30}, {-30, 0}));
    page.textTotalKeySave = ui.Text(ui.Element("TextTotalKeySave", owned, {0.5f, 0.5f}, {60, 40}, {16, 0}), "0", 30,
                                    ink::kText, FontRole::A, TextAnchor::MiddleLeft);
    Button* apply = ui.TextButton("ButtonApply", card, {-84, -80}, {150, 56}, ink::kBuy, "menuApply",
                                  on(&MessageBuyKeys::ButtonApply));
    Button* cancel = ui.TextButton("ButtonCancel", card, {84, -80}, {150, 56}, ink::kCancel, "menuCancel",
                                   on(&MessageBuyKeys::ButtonCancel));
    // The page relabels them when the language changes.
    page.textButApply = CaptionOf(apply);
    page.textButCancel = CaptionOf(cancel);
    Modules::mesNotEnoughKey = box;
}

void BuildBonusFirst(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "BonusFirstBox", canvas, {380, 330}, card);
    box->AddComponent<MessageBonusFirst>();
    const ObjectHandle self = box;
    page.textTitleBonusFirst =
        ui.Lang(ui.Element("TextTitleBonusFirst", card, {0.5f, 1}, {350, 50}, {0, -18}, {0.5f, 1}), "playBonusTitle",
                36, false, ink::kTitle);
    Label* content = ui.Lang(ui.Element("TextContentBonusFirst", card, {0.5f, 0.5f}, {330, 130}, {0, 20}),
                             "playBonusContent", 24, true);
    content->wrap = true;
    page.textContentBonusFirst = content;
    GameObject* coins = ui.Element("Coins", card, {0.5f, 0.5f}, {40, 40}, {0, -60});
    ui.CoinIcon(coins);
    Button* collect =
        ui.TextButton("ButtonBonusFirst", card, {0, -120}, {220, 58}, ink::kBuy, "playBonusButton", [self] {
            if (GameObject* o = self.Get())
                if (auto* m = o->GetComponent<MessageBonusFirst>()) m->ButtonCloseBox();
        });
    page.textButtonBonusFirst = CaptionOf(collect);
    Modules::bonusFirstBox = box;
}

// Every clip field of the record gets the synthesised clip of its name
// (the field without "audio"); the menu and run share one music bed.
// What the loading scene registered already is kept.
void RegisterSounds(World& w) {
    bool sources = false;
    for (const auto& s : Modules::audioSource) sources |= static_cast<bool>(s);
    if (!sources) {
        GameObject* pool = w.CreateObject("AudioSources");
        Modules::audioSource.clear();
        for (int i = 0; i < 8; ++i)
            Modules::audioSource.push_back(w.CreateObject("Effect", &pool->transform())->AddComponent<AudioSource>());
    }

    const auto has = [](std::string_view name) {
        for (std::string_view n : GameSounds::Names())
            if (n == name) return true;
        return false;
    };
    const auto set = [&](AudioClipRef& field, std::string_view name) {
        if (!field && has(name)) field = GameSounds::Get(name);
    };
    set(Modules::audioBackgrond, "MusicRun");
    set(Modules::audioBonusText, "BonusText");
    set(Modules::audioBrokenGlass, "BrokenGlass");
    set(Modules::audioButton, "Button");
    set(Modules::audioCable, "Cable");
    set(Modules::audioCollider, "Collider");
    set(Modules::audioColliderDie, "ColliderDie");
    set(Modules::audioEatBonusBox, "EatBonusBox");
    set(Modules::audioOpenBox, "OpenBox");
    set(Modules::audioParColSkis, "ParColSkis");
    set(Modules::audioParReborn, "ParReborn");
    set(Modules::audioPoStart, "PoStart");
    set(Modules::audioRoadBonus, "RoadBonus");
    set(Modules::audioRocket, "Rocket");
    set(Modules::audioShowMessage, "ShowMessage");
    set(Modules::audioSurprise, "Surprise");
    set(Modules::audioSwipeDown, "SwipeDown");
    set(Modules::audioSwipeMove, "SwipeMove");
    set(Modules::audioSwipeUp, "SwipeUp");
    set(Modules::audioTapPlay, "TapPlay");
    set(Modules::audioTrapoline, "Trapoline");
    set(Modules::audioUpSkis, "UpSkis");
    set(Modules::audioPoNear, "PoNear");
    set(Modules::audioPoFar, "PoFar");
}

// The menu camera's animator, with the end of its play move bound to the
// page's StartMainGame (the run's intro starts when the camera has swung
// round behind the runner).
void BindPlayTransition(GameObject* camera, const CharacterContent& characters) {
    characters.SetupMenuCamera(camera);
    auto* animator = camera->GetComponent<Animator>();
    const AnimatorControllerRef& source = characters.data().menuCamera;
    const int index = source ? source->StateIndex("CameraMenuStart") : -1;
    if (!animator || index < 0 || !source->states[static_cast<size_t>(index)].clip) {
        TD_LOG_WARN("scene", "the menu camera has no play move; tap to play cannot start a run");
        return;
    }
    auto copy = std::make_shared<AnimatorController>(*source);
    auto clip = std::make_shared<AnimationClip>(*copy->states[static_cast<size_t>(index)].clip);
    clip->events.push_back(AnimationEvent{clip->length, "StartMainGame", "", 0, 0});
    clip->Finish();
    copy->states[static_cast<size_t>(index)].clip = clip;
    // The menu reset fires "TriReset" while the camera already rests in the
    // menu; a trigger no transition takes stays set, and would throw the
    // next play move straight back. Going back to rest from rest takes it.
    for (AnimatorTransition& t : copy->transitions)
        if (t.from.empty() || t.from == "*" || t.from == "Any State")
            for (const AnimatorCondition& c : t.conditions)
                if (c.parameter == "TriReset") t.canTransitionToSelf = true;
    copy->Finish();
    animator->runtimeAnimatorController = copy;
    const ObjectHandle self = camera;
    animator->onEvent = [self](const AnimationEvent& e) {
        if (e.functionName != "StartMainGame") return;
        if (GameObject* o = self.Get())
            if (auto* page = o->GetComponent<PageMainGame>())
                if (Modules::statusGame == StatusGame::menu) page->StartMainGame();
    };
}

}  // namespace

void BuildGameScene(Engine& engine) {
    World& w = engine.world();
    AllLanguages::EnsureLoaded();
    if (AllLanguages::listFontLangA.empty()) AllLanguages::RegisterFonts();
    // Arabic reads the screens mirrored.
    UISystem::SetRightToLeft(&AllLanguages::InUseIsRightToLeft);
    RegisterSounds(w);
    RegisterItemIcons();

    // Templates: the runners (unless the loading scene left them), the chaser.
    WorldContent world;
    CharacterContent characters;
    bool runners = false;
    for (ObjectHandle h : Modules::listHeroUse) runners |= static_cast<bool>(h);
    if (!runners) Modules::listHeroUse = characters.BuildRunnerTemplates(w);
    const ObjectHandle chaser = characters.BuildChaserTemplate(w);
    // The power-up models the runners wear, and a board per board code.
    const WornModelTemplates worn = BuildWornModels(w, characters.data().characters);
    Modules::listSkisUse = worn.boards;
    // The pets and the bosses (unless the loading scene left them).
    bool flyers = false;
    for (ObjectHandle h : Modules::listPetFlyUse) flyers |= static_cast<bool>(h);
    for (ObjectHandle h : Modules::listBossUse) flyers |= static_cast<bool>(h);
    if (!flyers) {
        const FlyerTemplates made = BuildFlyerTemplates(w);
        Modules::listPetFlyUse = made.pets;
        Modules::listBossUse = made.bosses;
    }
    Links::skisCode = [](const GameObject& board) { return BoardCodeOf(board); };
    // The mission items, the challenge letters and the reward icons.
    BuildOfferCatalogues(w);

    // The segment pool survives from the loading scene; without one it is
    // built now, through its own per-step path, before the menu stands.
    CreatePoolTerrains* pool = nullptr;
    if (GameObject* kept = Modules::poolTerrains.Get()) pool = kept->GetComponent<CreatePoolTerrains>();
    if (!pool) {
        world.BuildTemplates(w);
        GameObject* poolObject = w.CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        world.FillPool(*pool);
        Modules::poolTerrains = poolObject;
    }
    if (!pool->mesStart) pool->CallStart();
    // The high coin line and the power-ups beside it, for the flights.
    if (!Modules::poolOthers.Get()) BuildHighItemsPool(w, world);
    if (GameObject* others = Modules::poolOthers.Get())
        if (auto* effects = others->GetComponent<HighItemsController>(); effects && effects->listParEatCoins.empty())
            BuildPickupEffects(w, *effects);
    for (int guard = 0; pool->GetPercent() < 1.0f && guard < 100000; ++guard) pool->FixedUpdate();

    // Light, bend and the scenery's sky.
    GameObject* scenery = w.CreateObject("Scenery");
    GameObject* sunObject = w.CreateObject("Sun", &scenery->transform());
    auto* look = scenery->AddComponent<SceneryLookFollow>();
    look->sun = sunObject->AddComponent<Light>();
    look->bend = w.CreateObject("CurvedWorld", &scenery->transform())->AddComponent<CurvedWorld>();
    for (size_t i = 0; i < world.data().sets.size(); ++i) look->looks.push_back(world.Look(static_cast<int>(i)));
    ApplySceneryLook(world.Look(Modules::indexTypeTerrain), look->sun.Get(), look->bend.Get());

    // The page's own container: the characters of the menu and the run.
    GameObject* containMain = w.CreateObject("ContainMainGame");
    containMain->AddComponent<CheckActiveMain>();
    Modules::containMainGame = containMain;

    // The camera rig: lifted to the ground height at each menu reset; the
    // camera inside it is moved by its animator in the menu, then follows.
    GameObject* rig = w.CreateObject("ParentCam");
    GameObject* cam = w.CreateObject("MainCamera", &rig->transform());
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = tuning::kCameraFieldOfView;
    camera->farClipPlane = 320;
    camera->clearFlags = CameraClear::Sky;
    auto* track = cam->AddComponent<TerrainController>();
    world.FillTrack(*track);
    track->poolTerrains = pool;
    cam->AddComponent<CameraController>();
    const SkyParts sky = BuildSky(w, rig, cam, look->bend.object.Get());
    look->curve = sky.curve;
    look->fog = sky.fog;
    ApplySkyLook(sky, world.Look(Modules::indexTypeTerrain));
    auto* page = cam->AddComponent<PageMainGame>();
    page->parentCam = rig;
    page->enemyLeft = chaser;
    page->itemShoeLeft = worn.shoeLeft;
    page->itemShoeRight = worn.shoeRight;
    page->itemMagnet = worn.magnet;
    page->itemRocket = worn.rocket;
    page->itemCable = worn.cable;
    page->pointStartEnemyLeft = {tuning::kChaserStartX, 0, tuning::kChaserStartZ};
    BindPlayTransition(cam, characters);

    // The interface.
    GameObject* canvasObject = w.CreateObject("Interface");
    canvasObject->AddComponent<Canvas>()->screenMatchMode = ScreenMatchMode::Expand;
    Ui ui{w};
    BuildMenu(ui, canvasObject, *page);
    BuildHud(ui, canvasObject, *page);
    BuildRankings(ui, canvasObject, *page);
    BuildOfferDialogs(ui, canvasObject, *page);
    BuildDailyRewards(ui, canvasObject, *page);
    BuildRunBanners(ui, canvasObject);
    BuildRunEffects(ui, canvasObject, cam, rig, world, *page);
    BuildSaveMe(ui, canvasObject);
    BuildBuyKeys(ui, canvasObject, *page);
    BuildBonusFirst(ui, canvasObject, *page);
    BuildPauseDialogs(ui, canvasObject, *page);
    BuildSettingsDialogs(ui, canvasObject, *page, look->bend.object);
    BuildShareDialogs(ui, canvasObject, *page);
    BuildLanguageList(ui, canvasObject);  // over the other dialogs: the settings open it
    BuildAds(ui, canvasObject, *page);    // the ads cover everything

    BuildHighScorePage(w);
    BuildMysteryBoxPage(w);
    BuildHeroPage(w);
    BuildShopPage(w);
    BuildPlatformServices(w);

    // Every page, panel and dialog above is in place: the page shares them.
    page->containMainGame = containMain;
    page->RegisterInModules();

    ConnectRunLifecycle();
    ConnectBarriers();
    ConnectMainMenu();
    ConnectResultPages();
    ConnectChaser();
    ConnectFlyers();
    // The characters page reads each pet's entry from its template.
    PageConstructHero::readPet = [](const GameObject& pet, CatalogueEntry& out) {
        const PetController* p = pet.GetComponent<PetController>();
        if (!p) return false;
        out = CatalogueEntry{p->idPet, static_cast<int>(std::lround(p->costPet)), p->notePet,
                             static_cast<bool>(p->iconSale)};
        return true;
    };
    ConnectCamera();
    ConnectItemPanels();
    ConnectHighItems();
    ConnectMissions();
    ConnectHeroPage();
    ConnectShopPage();
    Links::languageText = [](const std::string& key) { return run::LanguageText(key); };

    // Use panels and worn models made ahead, so a run's first power-ups
    // clone nothing (the most panels a column holds at once is three).
    PrewarmItemPanels(3);
    for (ObjectHandle model : {worn.shoeLeft, worn.shoeRight, worn.magnet, worn.rocket, worn.cable})
        PrewarmModelUseItem(model);
    // And the balloon a flight carries, from the first balloon on the track.
    if (GameObject* segments = Modules::poolTerrains.Get()) {
        const GameObject* balloon = nullptr;
        auto find = [&](auto&& self, const Transform& t) -> void {
            for (int i = 0; i < t.childCount() && !balloon; ++i) {
                const GameObject* o = t.GetChild(i)->gameObject();
                const auto* info = o->GetComponent<ItemInformation>();
                if (info && info->typeItem == TypeItems::balloon)
                    balloon = o;
                else
                    self(self, o->transform());
            }
        };
        find(find, segments->transform());
        PrewarmBalloon(balloon);
    }

    // The first menu stands before the first frame.
    w.FlushStarts();
}

void RegisterGameScene(Engine& engine) {
    engine.RegisterScene(kMainGameScene, [](Engine& e) { BuildGameScene(e); });
}

}  // namespace td
