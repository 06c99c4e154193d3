// The run's effects, built once with the game scene. The pick-up pools hold
// a few of each effect, reused in turn; the runner's particles follow it;
// the flight streaks ride the camera; the screen covers are interface
// panels; the distant city is a row of towers far ahead on the camera rig.
#include "content/RunEffectsBuild.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/MeshKit.h"
#include "content/Sounds.h"
#include "content/WorldContent.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawList.h"
#include "ui/DeactiveMessageBox.h"
#include "ui/PageMainGame.h"
#include "world/HighItemsController.h"
#include "world/PlayParticle.h"
#include "world/RotateParticleSpeed.h"

namespace td {

namespace {

constexpr int kSparkles = 10;   // coins revealed at once, at most
constexpr int kCoinBursts = 6;  // coin pick-ups under way at once
constexpr int kItemBursts = 3;  // other pick-ups under way at once
const Color kCoinGold{1.0f, 0.84f, 0.25f, 1};
const Color kCoinWhite{1.0f, 0.98f, 0.8f, 1};

// Keeps an effect at the runner's feet, wherever the runner is.
class StayWithRunner : public Component {
    TD_COMPONENT(StayWithRunner)
public:
    Vec3 offset{0, 0.6f, 0};
    void LateUpdate() override {
        if (GameObject* hero = Modules::mainCharacter.Get())
            transform().SetPosition(hero->transform().position() + offset);
    }
};

// A short burst in all directions, not looping, waiting to be played.
ParticleSystem* Burst(GameObject* o, int count, float speed, float life, float size, MinMaxColor colour,
                      float gravity = 0) {
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.2f;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, count, 1, 0.01f}};
    ps->maxParticles = count;
    ps->shape.type = ParticleShapeType::Sphere;
    ps->shape.radius = 0.2f;
    ps->startSpeed = {speed * 0.5f, speed};
    ps->startLifetime = {life * 0.6f, life};
    ps->startSize = {size * 0.6f, size};
    ps->startColor = colour;
    ps->gravityModifier = gravity;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->sizeOverLifetime = true;
    ps->sizeAtBirth = 1;
    ps->sizeAtDeath = 0.2f;
    ps->colorOverLifetime = true;
    return ps;
}

// A pick-up effect: its sound, then the bursts of its children.
GameObject* PickupEffect(World& w, Transform* parent, const char* name, const char* sound, MinMaxColor colour,
                         float size) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<PlayParticle>()->audioPlay = GameSounds::Get(sound);
    Burst(w.CreateObject("Burst", &o->transform()), 14, 4.5f, 0.35f, size, colour);
    Burst(w.CreateObject("Glints", &o->transform()), 6, 1.5f, 0.5f, size * 1.6f, MinMaxColor(kCoinWhite));
    return o;
}

std::shared_ptr<UITexture> Texture(int width, int height, std::vector<uint8_t> rgba) {
    auto tex = std::make_shared<UITexture>();
    tex->id = NewUITextureId();
    tex->width = width;
    tex->height = height;
    tex->channels = 4;
    tex->pixels = std::move(rgba);
    tex->version = 1;
    return tex;
}

// Cracks from an impact a little above the screen's centre: a dozen jagged
// rays with branches and two rings, white with a dark edge, the rest clear.
ImageRef CrackPicture() {
    constexpr int W = 270, H = 480;
    std::vector<float> ink(W * H, 0.0f);
    auto plot = [&](float x, float y, float strength) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                if (px < 0 || py < 0 || px >= W || py >= H) continue;
                const float a = (dx == 0 && dy == 0) ? strength : strength * 0.35f;
                float& v = ink[static_cast<size_t>(py * W + px)];
                v = std::max(v, a);
            }
    };
    auto line = [&](float x0, float y0, float x1, float y1, float strength) {
        const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            plot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, strength);
        }
    };
    uint32_t seed = 12345;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const float cx = W * 0.56f, cy = H * 0.42f;
    for (int ray = 0; ray < 13; ++ray) {
        float angle = ray * 6.2831853f / 13 + rnd() * 0.3f;
        float x = cx, y = cy;
        const float length = 180 + rnd() * 260;
        for (float run = 0; run < length;) {
            const float step = 14 + rnd() * 22;
            angle += (rnd() - 0.5f) * 0.5f;
            const float nx = x + std::cos(angle) * step, ny = y + std::sin(angle) * step;
            line(x, y, nx, ny, 1 - run / (length * 1.4f));
            if (rnd() < 0.25f) {
                const float b = angle + (rnd() < 0.5f ? -0.7f : 0.7f);
                line(nx, ny, nx + std::cos(b) * 30, ny + std::sin(b) * 30, 0.6f);
            }
            x = nx;
            y = ny;
            run += step;
        }
    }
    for (float r : {22.0f, 55.0f}) {
        float px = cx + r, py = cy;
        for (int i = 1; i <= 40; ++i) {
            const float a = i * 6.2831853f / 40, rr = r * (0.85f + rnd() * 0.3f);
            const float nx = cx + std::cos(a) * rr, ny = cy + std::sin(a) * rr;
            line(px, py, nx, ny, 0.8f);
            px = nx;
            py = ny;
        }
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(W * H * 4), 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float a = ink[static_cast<size_t>(y * W + x)];
            uint8_t* p = &rgba[static_cast<size_t>(((H - 1 - y) * W + x) * 4)];
            p[0] = p[1] = p[2] = 250;
            p[3] = static_cast<uint8_t>(std::min(1.0f, a) * 230);
        }
    return ImageRef("CrackGlass", Sprite::FromTexture(Texture(W, H, std::move(rgba))));
}

// The cover's motion: it opens over a third of a second and holds shown
// until "TriClose", then shrinks away and hides itself.
AnimatorControllerRef CoverController() {
    auto clip = [](const char* name, float length, WrapMode wrap, std::vector<std::pair<float, float>> keys) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->length = length;
        c->wrapMode = wrap;
        for (AnimatedProperty p : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY}) {
            AnimationTrack t;
            t.property = p;
            for (auto [time, v] : keys) t.curve.AddKey(time, v);
            c->tracks.push_back(std::move(t));
        }
        return c;
    };
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = "BGEffectBonusRoad";
    ctrl->AddParameter("TriOpen", AnimatorParameterType::Trigger);
    ctrl->AddParameter("TriClose", AnimatorParameterType::Trigger);
    auto open = clip("BGEffectBonusRoadOpen", 0.3f, WrapMode::ClampForever, {{0, 0.2f}, {0.3f, 1}});
    auto shown = clip(kBonusCoverShown, 1, WrapMode::Loop, {{0, 1}, {1, 1}});
    auto close = clip("BGEffectBonusRoadClose", 0.3f, WrapMode::ClampForever, {{0, 1}, {0.3f, 0.2f}});
    close->events.push_back(AnimationEvent{0.3f, "DeactiveBox", "", 0, 0});
    for (auto& c : {open, shown, close}) c->Finish();
    ctrl->AddState("BGEffectBonusRoadOpen", AnimationClipRef(open));
    ctrl->AddState(kBonusCoverShown, AnimationClipRef(shown));
    ctrl->AddState("BGEffectBonusRoadClose", AnimationClipRef(close));
    ctrl->defaultState = "BGEffectBonusRoadOpen";
    AnimatorTransition& reopen = ctrl->AddTransition("", "BGEffectBonusRoadOpen");
    reopen.conditions.push_back({"TriOpen", ConditionMode::If});
    AnimatorTransition& hold = ctrl->AddTransition("BGEffectBonusRoadOpen", kBonusCoverShown);
    hold.hasExitTime = true;
    hold.exitTime = 1;
    AnimatorTransition& shut = ctrl->AddTransition("", "BGEffectBonusRoadClose");
    shut.conditions.push_back({"TriClose", ConditionMode::If});
    ctrl->Finish();
    return AnimatorControllerRef(ctrl);
}

// A sky of soft clouds over the whole screen while the runner is lifted
// onto the bonus road.
GameObject* BonusCover(Ui& ui, GameObject* canvas) {
    GameObject* cover = ui.Stretch("PanelBGEffectBonus", canvas);
    ui.Panel(cover, Color{0.55f, 0.8f, 1.0f, 1}, 0, false)->raycastTarget = false;
    const Vec2 clouds[] = {{-150, 260}, {120, 330}, {-60, 60}, {170, -120}, {-170, -260}, {60, -380}};
    int i = 0;
    for (Vec2 at : clouds) {
        const std::string name = "Cloud" + std::to_string(i++);
        GameObject* cloud = ui.Element(name.c_str(), cover, {0.5f, 0.5f}, {240, 90}, at);
        ui.Panel(cloud, Color{1, 1, 1, 0.9f}, 45, false)->raycastTarget = false;
        GameObject* puff = ui.Element("Puff", cloud, {0.5f, 0.5f}, {120, 110}, {-20, 30});
        ui.Panel(puff, Color{1, 1, 1, 0.9f}, 55, false)->raycastTarget = false;
    }
    cover->AddComponent<Animator>()->runtimeAnimatorController = CoverController();
    cover->AddComponent<DeactiveMessageBox>();
    cover->SetActive(false);
    return cover;
}

GameObject* FakeCity(World& w, GameObject* rig, const WorldContent& world) {
    GameObject* city = w.CreateObject("FakeCity", &rig->transform());
    PropBuilder b(w, &city->transform(), world.sceneryMaterial());
    uint32_t seed = 777;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (float x = -170; x <= 170; x += 14 + rnd() * 10) {
        const float height = 30 + rnd() * 70, width = 10 + rnd() * 10;
        const float shade = 0.42f + rnd() * 0.12f;
        b.Box({x, height / 2 - 10, 260 + rnd() * 30}, {width, height, 10},
              Color{shade, shade + 0.04f, shade + 0.12f, 1});
    }
    BatchAndPrune(city);
    city->SetActive(false);
    return city;
}

}  // namespace

void BuildPickupEffects(World& w, HighItemsController& pool) {
    Transform* root = &pool.transform();
    for (int i = 0; i < kSparkles; ++i) {
        GameObject* o = w.CreateObject("ParCoin", root);
        ParticleSystem* ps = Burst(o, 8, 1.2f, 0.45f, 0.28f, MinMaxColor(kCoinWhite, kCoinGold));
        ps->simulationSpace = ParticleSimulationSpace::Local;  // it rides the coin
        o->SetActive(false);
        pool.listParCoins.push_back(o);
    }
    for (int i = 0; i < kCoinBursts; ++i)
        pool.listParEatCoins.push_back(
            PickupEffect(w, root, "ParEatCoin", "EatCoin", MinMaxColor(kCoinGold, kCoinWhite), 0.3f));
    for (int i = 0; i < kItemBursts; ++i)
        pool.listParEatItems.push_back(PickupEffect(w, root, "ParEatItem", "EatItem",
                                                    MinMaxColor(Color{0.4f, 0.9f, 1, 1}, Color{1, 0.5f, 1, 1}), 0.45f));
}

void BuildRunEffects(Ui& ui, GameObject* canvas, GameObject* camera, GameObject* rig, const WorldContent& world,
                     PageMainGame& page) {
    World& w = ui.w;

    // A ring of light bursting from the runner as the second chance starts.
    GameObject* reborn = w.CreateObject("ParReborn");
    reborn->AddComponent<StayWithRunner>();
    ParticleSystem* ring = Burst(reborn, 60, 9, 0.7f, 0.5f, MinMaxColor(Color{0.5f, 0.9f, 1, 1}, Color{1, 1, 1, 1}));
    ring->shape.radius = 0.6f;
    page.parReborn = reborn;

    // Board pieces and sparks thrown up and falling as the board breaks.
    GameObject* crash = w.CreateObject("ParSkisCollider");
    crash->AddComponent<StayWithRunner>()->offset = {0, 0.3f, 0.5f};
    Burst(crash, 40, 7, 0.9f, 0.35f, MinMaxColor(Color{1, 0.65f, 0.2f, 1}, Color{1, 1, 0.6f, 1}), 1.2f);
    page.parSkisCollider = crash;

    // Streaks rushing past the camera while the runner flies fast. Their
    // holder leans with the screen's shape (-135 degrees upright, -110 on
    // its side); the streaks are turned back by the middle of that, so they
    // come a little from one side on a phone held upright and from the
    // other on one held sideways, crossing either screen corner to corner.
    GameObject* lean = w.CreateObject("SpeedFlyLean", &camera->transform());
    lean->transform().SetLocalPosition({0, 0, 24});
    lean->AddComponent<RotateParticleSpeed>();
    GameObject* fly = w.CreateObject("ParSpeedFly", &lean->transform());
    fly->transform().SetLocalEulerAngles({0, 122.5f, 0});
    auto* streaks = fly->AddComponent<ParticleSystem>();
    streaks->playOnAwake = false;
    streaks->loop = true;
    streaks->duration = 1;
    streaks->rateOverTime = 90;
    streaks->maxParticles = 200;
    streaks->shape.type = ParticleShapeType::Box;
    streaks->shape.boxSize = {18, 12, 1};
    streaks->startSpeed = {-70, -50};  // toward the camera
    streaks->startLifetime = {0.3f, 0.45f};
    streaks->startSize = {0.06f, 0.12f};
    streaks->startColor = MinMaxColor(Color{1, 1, 1, 0.6f}, Color{0.8f, 0.9f, 1, 0.9f});
    streaks->simulationSpace = ParticleSimulationSpace::Local;
    page.parSpeedFly = fly;

    // The cracked screen after a crash, and the bonus road's cover.
    GameObject* crack = ui.Stretch("PanelCrackGlass", canvas);
    Image* glass = crack->AddComponent<Image>();
    glass->sprite = CrackPicture().sprite;
    glass->raycastTarget = false;
    crack->SetActive(false);
    page.panelCrackGlass = crack;
    page.panelBGEffectBonus = BonusCover(ui, canvas);

    // The far city behind the normal scenery: the sky's skyline when it has
    // one (the balloon's fog fades it), else a row of towers of our own.
    Transform* skyline = rig->transform().Find("BGFakeCity");
    page.panelFakeCity = skyline ? skyline->gameObject() : FakeCity(w, rig, world);
}

}  // namespace td
