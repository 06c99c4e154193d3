// The splash and loading scenes' layout.
#include "content/StartupScenes.h"

#include <string>

#include "content/CharacterContent.h"
#include "content/FlyerModels.h"
#include "content/GameScene.h"
#include "content/LanguageFlags.h"
#include "content/Sounds.h"
#include "content/WorldContent.h"
#include "content/WorldData.h"
#include "core/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DumpValue.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "ui/AllLanguages.h"
#include "ui/DebugController.h"
#include "ui/ListCharacterUse.h"
#include "ui/ListResourcesGame.h"
#include "ui/LoadController.h"
#include "ui/LoadDataGame.h"
#include "ui/RunEffectPanel.h"
#include "ui/SplashControl.h"
#include "ui/TextLoading.h"
#include "world/CreatePoolTerrains.h"

namespace td {

namespace {

namespace ink {
constexpr Color kSkyTop = Color::Hex(0x2b1a4a);
constexpr Color kText = Color::Hex(0xfffbf0);
constexpr Color kOutline = Color::Hex(0x2a1408);
constexpr Color kTitleBottom = Color::Hex(0xffcf70);
constexpr Color kTrough{0.08f, 0.05f, 0.12f, 0.85f};
constexpr Color kBarStart = Color::Hex(0xf95738);  // warm red at 0 %
constexpr Color kBarEnd = Color::Hex(0xffc21a);    // coin gold when full
constexpr Color kCover = Color::Hex(0x120a1c);
}  // namespace ink

// The object hangs under the parent's transform, or at the top of the world when parent is null.
// The anchor is a fraction of the parent, so {0.5, 0.5} is its centre, and pos is the offset from
// there. Only the UIRect is added here; callers put the image or label on the returned object.
GameObject* Element(World& w, const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos = {}) {
    GameObject* o = w.CreateObject(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<UIRect>()->SetPoint(anchor, size, pos);
    return o;
}

GameObject* Stretch(World& w, const char* name, GameObject* parent) {
    GameObject* o = w.CreateObject(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<UIRect>()->SetStretch();
    return o;
}

// Raycasts are switched off because these images are decoration and should not catch pointer input
// meant for something else.
Image* Panel(GameObject* o, Color c, float radius = 0, bool shadow = false) {
    Image* img = o->AddComponent<Image>();
    img->color = c;
    img->cornerRadius = radius;
    img->shadow = shadow;
    img->raycastTarget = false;
    return img;
}

// The label stays on one line and shrinks to fit, down to half the requested size: the title asks
// for 62 and may fall to 31. Callers that need wrapped text at a fixed size must undo both
// settings afterwards, as the debug label does.
Label* Text(GameObject* o, std::string text, float size, FontRole role = FontRole::A) {
    Label* l = o->AddComponent<Label>();
    l->text = std::move(text);
    l->fontSize = size;
    l->color = ink::kText;
    const int lang = Modules::indexLanguage;
    const auto& fonts = role == FontRole::A ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
    // The language index is checked at both ends before it is used, so a negative index, or a font
    // list that is empty or too short, falls back to the English font of the same role.
    l->font = lang >= 0 && lang < static_cast<int>(fonts.size()) ? fonts[static_cast<size_t>(lang)]
                                                                 : FontLibrary::ForLanguage("en", role);
    l->wrap = false;
    l->bestFit = true;
    l->minFontSize = size * 0.5f;
    l->outline = true;
    l->outlineColor = ink::kOutline;
    l->outlineWidth = 2;
    return l;
}

GameObject* CanvasRoot(World& w, const char* name, int order = 0) {
    GameObject* o = w.CreateObject(name);
    Canvas* c = o->AddComponent<Canvas>();
    c->screenMatchMode = ScreenMatchMode::Expand;
    c->sortingOrder = order;
    o->AddComponent<UIRect>()->SetStretch();
    return o;
}

void Camera2D(World& w) {
    GameObject* cam = w.CreateObject("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClear::Sky;
}

// The title with its warm gradient, shared by both scenes.
void Title(World& w, GameObject* parent, Vec2 pos) {
    GameObject* title = Element(w, "Title", parent, {0.5f, 0.5f}, {440, 100}, pos);
    Text(title, "TARVELO DASH", 62);
    UIGradient* g = title->AddComponent<UIGradient>();
    g->startColor = {1, 1, 1, 1};
    g->endColor = ink::kTitleBottom;
}

void BuildSplash(Engine& engine) {
    World& w = engine.world();
    AllLanguages::EnsureLoaded();
    // The font lists are static and both startup scenes come through this check, so the fonts are
    // registered only while list A is still empty. It has to happen before the first Text call,
    // which picks its font from these lists.
    if (AllLanguages::listFontLangA.empty()) AllLanguages::RegisterFonts();
    // Arabic reads the screens mirrored.
    UISystem::SetRightToLeft(&AllLanguages::InUseIsRightToLeft);
    Camera2D(w);
    GameObject* canvas = CanvasRoot(w, "SplashCanvas");
    Panel(Stretch(w, "Backdrop", canvas), ink::kSkyTop);
    Title(w, canvas, {0, 40});
    w.CreateObject("SplashControl")->AddComponent<SplashControl>();
}

// The debug label lives on over the main scene, above everything else.
void BuildDebugLabel(World& w) {
    // Sorting order 100 puts this canvas above those built with the default order of 0.
    GameObject* canvas = CanvasRoot(w, loading_parts::kDebug, 100);
    w.KeepAcrossScenes(canvas);
    GameObject* text = Element(w, "TextDebug", canvas, {0, 1}, {460, 400}, {240, -260});
    Label* label = Text(text, "", 14, FontRole::B);
    label->bestFit = false;
    label->wrap = true;
    label->alignment = TextAnchor::UpperLeft;
    // Created inactive so the reference is in place before its Awake registers it.
    text->SetActive(false);
    DebugController* debug = text->AddComponent<DebugController>();
    debug->textDebug = label;
    text->SetActive(true);
}

// Order matters throughout. The resource holder must exist before the loader, which is given a
// pointer to it; the profile must be loaded before any label is made, because Text reads the
// language index; and every reference must be set before the holder is activated and the two
// CallStart calls run at the end.
void BuildLoadData(Engine& engine) {
    World& w = engine.world();

    // The resource holder, filled as the editor would have, then the load:
    // LoadDataGame reads the profile as it is created.
    GameObject* resources = w.CreateObject(loading_parts::kResources);
    w.KeepAcrossScenes(resources);
    resources->SetActive(false);  // its first start comes once the scene is laid out
    auto* list = resources->AddComponent<ListResourcesGame>();
    list->listIconLang = MakeLanguageFlags();
    GameObject* sources = w.CreateObject("AudioSources", &resources->transform());
    for (int i = 0; i < 8; ++i)
        list->audioSource.push_back(w.CreateObject("Effect", &sources->transform())->AddComponent<AudioSource>());
    // Set by hand because the naming rule below would look for a clip called "Backgrond", not
    // "MusicRun".
    list->audioBackgrond = GameSounds::Get("MusicRun");
    // Each clip field gets the synthesised clip of its name (the field
    // without "audio"), where there is one.
    const auto known = [](std::string_view name) {
        // Asking the name list first keeps fields without a matching clip away from Get, which
        // would write a log line for each unknown name.
        for (std::string_view n : GameSounds::Names())
            if (n == name) return true;
        return false;
    };
// The field name is turned into text and its first five characters are dropped, so audioButton
// looks up "Button". A field that already holds a clip is left alone. Each listed field name must
// have at least five characters, or substr throws.
#define TD_LOAD_CLIP(name)                                                                           \
    if (const std::string_view clip = std::string_view(#name).substr(5); !list->name && known(clip)) \
        list->name = GameSounds::Get(clip);
    TD_RESOURCE_CLIPS(TD_LOAD_CLIP)
#undef TD_LOAD_CLIP

    GameObject* loader = w.CreateObject("LoadDataGame");
    // Inactive while it is put together, so that listResources is already set when the component
    // wakes and reads the profile.
    loader->SetActive(false);
    loader->AddComponent<LoadDataGame>()->listResources = resources;
    loader->SetActive(true);  // the profile is loaded here

    // Fonts and texts in the language the profile chose.
    AllLanguages::EnsureLoaded();
    if (AllLanguages::listFontLangA.empty()) AllLanguages::RegisterFonts();
    // Arabic reads the screens mirrored.
    UISystem::SetRightToLeft(&AllLanguages::InUseIsRightToLeft);

    // The runner templates, kept with their holder.
    GameObject* characters = w.CreateObject(loading_parts::kCharacters);
    characters->SetActive(false);
    auto* use = characters->AddComponent<ListCharacterUse>();
    CharacterContent content;
    use->listHeroUse = content.BuildRunnerTemplates(w);
    // The templates are moved by way of their common parent: the first template leads to its root,
    // and reparenting that root carries everything beneath it. An empty list, a dead reference or
    // a template without a parent skips the move.
    if (!use->listHeroUse.empty())
        if (GameObject* first = use->listHeroUse.front().Get())
            if (Transform* root = first->transform().parent()) root->SetParent(&characters->transform(), false);
    // The pets and the bosses, kept with them.
    const FlyerTemplates flyers = BuildFlyerTemplates(w);
    use->listPetFlyUse = flyers.pets;
    use->listBossUse = flyers.bosses;
    if (!flyers.pets.empty())
        if (GameObject* first = flyers.pets.front().Get())
            if (Transform* root = first->transform().parent()) root->SetParent(&characters->transform(), false);
    characters->SetActive(true);

    // The segment pool: templates now, instances one per physics step once
    // the controller starts the build.
    WorldContent world;
    // The templates have to be built before FillPool, which hands this object's content to the
    // pool.
    world.BuildTemplates(w);
    GameObject* poolObject = w.CreateObject(loading_parts::kPool);
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    world.FillPool(*pool);

    // The screen.
    Camera2D(w);
    GameObject* canvas = CanvasRoot(w, "LoadCanvas");
    Panel(Stretch(w, "Backdrop", canvas), ink::kSkyTop);
    Title(w, canvas, {0, 140});
    GameObject* trough = Element(w, "Progress", canvas, {0.5f, 0.5f}, {360, 28}, {0, -60});
    Panel(trough, ink::kTrough, 14, true);
    // The fill is 8 units smaller than the trough both ways (352 of 360, 20 of 28), which leaves
    // an even rim of 4. Each corner radius is half its own height, 10 and 14, so both have fully
    // round ends.
    GameObject* fillObject = Element(w, loading_parts::kBar, trough, {0.5f, 0.5f}, {352, 20});
    Image* bar = Panel(fillObject, ink::kBarStart, 10);
    // The bar grows from the left by fillAmount, not by resizing: at 0.25 it shows the left 88 of
    // its 352 units. The state dump reads the same fillAmount as the load progress.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = kFillLeft;
    bar->fillAmount = 0;

    GameObject* loadingText = Element(w, "TextLoading", canvas, {0.5f, 0.5f}, {300, 44}, {0, -110});
    auto* dots = loadingText->AddComponent<TextLoading>();
    dots->textLoading = Text(loadingText, AllLanguages::Text("topLoading", Modules::indexLanguage), 30);
    GameObject* wait = Element(w, "TextWaitAMoment", canvas, {0.5f, 0}, {420, 40}, {0, 90});
    // The label sits on this scene's canvas but is reached through the resource holder, so it must
    // be assigned before the holder is activated below.
    list->textWaitAMoment = Text(wait, "", 22, FontRole::B);

    GameObject* cover = Stretch(w, "EffectPanel", canvas);
    Panel(cover, ink::kCover);
    // Switched off before RunEffectPanel is added, so startOpen is already false by the time the
    // panel is first activated. Nothing here turns it on again; the controller receives it as
    // effectPanel.
    cover->SetActive(false);
    cover->AddComponent<RunEffectPanel>()->startOpen = false;

    BuildDebugLabel(w);

    GameObject* controllerObject = w.CreateObject(loading_parts::kController);
    auto* controller = controllerObject->AddComponent<LoadController>();
    controller->nameSceneLoad = kMainGameScene;
    controller->poolTerrains = poolObject;
    controller->imgProgress = bar;
    // The same colour the bar was created with, so the blend begins from what is already on
    // screen.
    controller->colorStart = ink::kBarStart;
    controller->colorEnd = ink::kBarEnd;
    controller->effectPanel = cover;

    resources->SetActive(true);
    // The scene's bindings: the build and the dots start with the scene.
    controller->CallStart();
    dots->CallStart();
}

}  // namespace

// Registration only stores the builders under their scene names; nothing is built until a scene is
// loaded. The game scene is registered here too, since the load controller is given its name as
// the next scene.
void RegisterStartupScenes(Engine& engine) {
    // Which scene is up and how full the loading bar stands, for dumps.
    StateDump::AddSection("startup", [] {
        nlohmann::json j = nlohmann::json::object();
        const Engine* e = Engine::Current();
        if (!e) return j;
        j["activeScene"] = e->activeScene();
        // The key is written as null first, so a dump still has it in scenes without a loading
        // bar, such as the splash.
        j["loadProgress"] = nullptr;
        if (GameObject* bar = World::Current() ? World::Current()->Find(loading_parts::kBar) : nullptr)
            if (const auto* img = bar->GetComponent<Image>()) j["loadProgress"] = DumpFloat(img->fillAmount);
        return j;
    });
    engine.RegisterScene(kSplashScene, [](Engine& e) { BuildSplash(e); });
    engine.RegisterScene(kLoadDataScene, [](Engine& e) { BuildLoadData(e); });
    RegisterGameScene(engine);
}

// Returns an empty string when the data can start a game, otherwise the first problem found. World
// data is checked first, so a character problem is reported only once the world passes. Both are
// loaded into locals and dropped on return, so the check leaves no loaded data behind for the
// scenes.
std::string StartDataProblem(const std::string& assetsDir) {
    WorldData world;
    world.Load(assetsDir + "/world");
    if (std::string why = world.StartProblem(); !why.empty()) return why;
    CharacterLibrary characters;
    if (!characters.Load(assetsDir))
        return "the character data in " + assetsDir +
               " cannot make a runner and the chaser (the lines above name the file and the field)";
    return {};
}

std::string StartDataProblem() { return StartDataProblem(TD_ASSETS_DIR); }

void StartGame(Engine& engine) {
    // The scenes must be registered first, because LoadScene finds the splash by its name.
    RegisterStartupScenes(engine);
    engine.LoadScene(kSplashScene, true);
}

}  // namespace td
