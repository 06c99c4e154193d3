// Pets, bosses and the boss's shot, blocked out of boxes and cylinders like
// the runners: each moving part (a wing, a rotor, a saucer's disc) is its
// own merged mesh on its own object, so it can flap or spin.
#include "content/FlyerModels.h"

#include <cmath>
#include <functional>
#include <memory>

#include "content/MeshKit.h"
#include "content/Sounds.h"
#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "runner/GunShooterControl.h"
#include "runner/PetController.h"
#include "runner/ProjectileFire.h"
#include "world/DestroyParticle.h"

namespace td {

namespace {

using Blocks = meshkit::MergedMesh;

// A part that flaps (swings `amplitude` degrees either side of its rest
// angles about `axis`, `rate` times a second) or, with no amplitude, spins
// about `axis` at `rate` degrees a second. Game time: frozen in a pause.
class FlyerPartMotion : public Component {
    TD_COMPONENT(FlyerPartMotion)
public:
    Vec3 axis{0, 0, 1};
    float amplitude = 0;
    float rate = 1;
    float phase = 0;
    Vec3 rest{};

    void Start() override { rest = transform().localEulerAngles(); }
    void Update() override {
        const float dt = Time::deltaTime();
        if (amplitude == 0) {
            transform().SetLocalRotation(transform().localRotation() * Quat::AngleAxis(rate * dt, axis));
            return;
        }
        phase += dt * rate * 6.2831853f;
        transform().SetLocalEulerAngles(rest + axis * (amplitude * std::sin(phase)));
    }
};

// The pet in the run rides its model up and to the right of the point it
// flies to, so that from the follow camera it hovers over the runner's
// shoulder, clear of the lane ahead and of a boss coming in, and the model
// glides after that point (a fifth of a second behind) so the pet's
// restless steps read as a flutter, not a shiver. Anywhere else (a
// thumbnail on the characters page) the model sits on its point.
class PetModelPlace : public Component {
    TD_COMPONENT(PetModelPlace)
public:
    ObjectHandle model;
    Vec3 inRun{};
    float glide = 0.2f;  // seconds
    bool placed = false;

    void VisitReferences(ReferenceVisitor& v) override { v(model); }
    void LateUpdate() override {
        GameObject* m = model.Get();
        if (!m) return;
        if (Modules::petFlyGame.Get() != gameObject()) {
            m->transform().SetLocalPosition({});
            placed = false;
            return;
        }
        const Vec3 target = transform().position() + inRun;
        const float k = placed ? 1.0f - std::exp(-Time::deltaTime() / glide) : 1.0f;
        const Vec3 now = m->transform().position();
        m->transform().SetPosition(now + (target - now) * k);
        placed = true;
    }
};

MaterialPtr MakeMaterial(const char* name, bool unlit) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->unlit = unlit;
    return m;
}

const MaterialPtr& Solid() {
    static const MaterialPtr kMaterial = MakeMaterial("Flyer", false);
    return kMaterial;
}

// Lamps, glass and the shot: bright whatever the light.
const MaterialPtr& Glow() {
    static const MaterialPtr kMaterial = [] {
        MaterialPtr m = MakeMaterial("FlyerGlow", true);
        m->SetFloat(kMaterialGlow, 1);
        return m;
    }();
    return kMaterial;
}

// The pets are modelled about a unit across and shown smaller.
constexpr float kPetScale = 0.6f;
const Vec3 kPetModelOffset{1.5f, 1.0f, 0};

Color Hex(uint32_t rgb) { return Color::Hex(rgb); }
const Color kEye = Color::Hex(0x1b1b1e);
const Color kWhite = Color::Hex(0xfff8ec);

GameObject* Part(World& w, Transform* parent, const char* name, Vec3 at, const Blocks& solid, const Blocks& glow = {}) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    if (!solid.empty()) solid.Attach(o, Solid());
    if (!glow.empty()) {
        GameObject* g = w.CreateObject("Glow", &o->transform());
        glow.Attach(g, Glow());
    }
    return o;
}

void Flap(GameObject* o, Vec3 axis, float amplitude, float rate, float phase = 0) {
    auto* m = o->AddComponent<FlyerPartMotion>();
    m->axis = axis;
    m->amplitude = amplitude;
    m->rate = rate;
    m->phase = phase;
}

void Spin(GameObject* o, float degreesPerSecond) { Flap(o, {0, 1, 0}, 0, degreesPerSecond); }

// A pair of wings hinged at x = ±hinge, each built by `wing` for the right
// side (x > 0) and mirrored for the left.
void Wings(World& w, Transform* body, float hinge, float y, float amplitude, float rate,
           const std::function<Blocks(float side)>& wing) {
    for (float side : {-1.0f, 1.0f}) {
        GameObject* o = Part(w, body, side < 0 ? "WingL" : "WingR", {side * hinge, y, 0}, wing(side));
        // The two wings swing opposite ways about z, so both beat down together.
        Flap(o, {0, 0, side}, amplitude, rate);
    }
}

void Chick(World& w, Transform* root) {
    const Color body = Hex(0xffd23f), beak = Hex(0xff7b00), wing = Hex(0xf4a259);
    Blocks b;
    b.Box({0, 0, 0}, {0.7f, 0.6f, 0.7f}, body);
    b.Box({0, 0.42f, 0.18f}, {0.5f, 0.45f, 0.45f}, body);
    b.Box({0, 0.38f, 0.47f}, {0.18f, 0.1f, 0.2f}, beak);
    for (float x : {-0.14f, 0.14f}) b.Box({x, 0.5f, 0.41f}, {0.08f, 0.1f, 0.04f}, kEye);
    b.Box({0, 0.68f, 0.15f}, {0.06f, 0.16f, 0.18f}, beak, {-15, 0, 0});  // crest
    b.Box({0, 0.12f, -0.42f}, {0.34f, 0.1f, 0.26f}, wing, {20, 0, 0});   // tail
    for (float x : {-0.15f, 0.15f}) b.Box({x, -0.36f, 0.05f}, {0.06f, 0.14f, 0.06f}, beak);
    Part(w, root, "Body", {}, b);
    Wings(w, root, 0.34f, 0.06f, 35, 4.0f, [&](float side) {
        Blocks m;
        m.Box({side * 0.24f, 0, 0}, {0.48f, 0.08f, 0.38f}, wing);
        m.Box({side * 0.5f, 0, -0.06f}, {0.14f, 0.06f, 0.26f}, body);
        return m;
    });
}

void Bat(World& w, Transform* root) {
    const Color fur = Hex(0x5a189a), membrane = Hex(0x3c096c), bone = Hex(0x9d4edd);
    Blocks b, eyes;
    b.Box({0, 0, 0}, {0.4f, 0.48f, 0.42f}, fur);
    b.Box({0, 0.36f, 0.08f}, {0.36f, 0.32f, 0.32f}, fur);
    for (float x : {-0.11f, 0.11f}) {
        b.Box({x, 0.6f, 0.06f}, {0.1f, 0.24f, 0.06f}, fur, {0, 0, x < 0 ? 12.0f : -12.0f});
        eyes.Box({x, 0.4f, 0.25f}, {0.08f, 0.07f, 0.02f}, Hex(0xffea00));
    }
    b.Box({0, 0.26f, 0.25f}, {0.12f, 0.05f, 0.02f}, kWhite);  // fangs
    Part(w, root, "Body", {}, b, eyes);
    Wings(w, root, 0.18f, 0.1f, 45, 5.0f, [&](float side) {
        Blocks m;
        m.Box({side * 0.3f, 0, 0}, {0.6f, 0.04f, 0.46f}, membrane);
        m.Box({side * 0.72f, 0, -0.08f}, {0.34f, 0.04f, 0.34f}, membrane, {0, side * 20, 0});
        m.Box({side * 0.45f, 0.03f, 0.2f}, {0.9f, 0.05f, 0.05f}, bone);
        for (float x : {0.3f, 0.6f}) m.Box({side * x, 0.03f, -0.02f}, {0.04f, 0.05f, 0.42f}, bone);
        return m;
    });
}

void Drone(World& w, Transform* root) {
    const Color shell = Hex(0xe9ecef), trim = Hex(0x4361ee), blade = Hex(0xef233c);
    Blocks b, lamps;
    b.Box({0, 0, 0}, {0.56f, 0.2f, 0.56f}, shell);
    b.Box({0, 0.14f, 0}, {0.36f, 0.1f, 0.36f}, trim);
    b.Box({0, -0.16f, 0.2f}, {0.2f, 0.16f, 0.16f}, kEye);  // the camera
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.45f, 0.45f}) {
            b.Box({x * 0.5f, 0, z * 0.5f}, {0.1f, 0.06f, 0.66f}, shell, {0, x * z > 0 ? 45.0f : -45.0f, 0});
            b.Cyl({x, -0.02f, z}, 0.07f, 0.14f, 6, kEye);
        }
    for (float x : {-0.18f, 0.18f}) b.Box({x, -0.2f, 0}, {0.04f, 0.12f, 0.5f}, kEye);  // skids
    lamps.Box({0, -0.16f, 0.29f}, {0.1f, 0.08f, 0.02f}, Hex(0x4cc9f0));
    lamps.Box({0, 0.05f, -0.29f}, {0.12f, 0.05f, 0.02f}, Hex(0xff006e));
    Part(w, root, "Body", {}, b, lamps);
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.45f, 0.45f}) {
            Blocks r;
            r.Box({0, 0, 0}, {0.46f, 0.02f, 0.07f}, blade);
            r.Box({0, 0, 0}, {0.07f, 0.02f, 0.46f}, blade);
            Spin(Part(w, root, "Rotor", {x, 0.14f, z}, r), x * z > 0 ? 1500.0f : -1500.0f);
        }
}

void Dragon(World& w, Transform* root) {
    const Color scale = Hex(0x2d6a4f), belly = Hex(0xffd166), wing = Hex(0xd62828), horn = Hex(0xfff3b0);
    Blocks b, eyes;
    b.Box({0, 0, 0}, {0.42f, 0.38f, 0.8f}, scale);
    b.Box({0, -0.12f, 0.05f}, {0.3f, 0.16f, 0.6f}, belly);
    b.Box({0, 0.2f, 0.45f}, {0.2f, 0.2f, 0.3f}, scale, {-30, 0, 0});  // neck
    b.Box({0, 0.36f, 0.66f}, {0.36f, 0.3f, 0.36f}, scale);
    b.Box({0, 0.3f, 0.9f}, {0.24f, 0.16f, 0.2f}, scale);  // snout
    for (float x : {-0.1f, 0.1f}) {
        b.Box({x, 0.56f, 0.58f}, {0.06f, 0.2f, 0.06f}, horn, {-30, 0, 0});
        eyes.Box({x * 1.4f, 0.42f, 0.84f}, {0.06f, 0.06f, 0.02f}, Hex(0xffea00));
    }
    b.Box({0, 0.04f, -0.56f}, {0.26f, 0.24f, 0.4f}, scale, {10, 0, 0});
    b.Box({0, 0.12f, -0.86f}, {0.16f, 0.14f, 0.34f}, scale, {20, 0, 0});
    b.Box({0, 0.22f, -1.06f}, {0.26f, 0.04f, 0.18f}, wing, {20, 0, 0});              // tail tip
    for (float z : {-0.2f, 0.1f}) b.Box({0, 0.22f, z}, {0.04f, 0.1f, 0.14f}, wing);  // back spines
    Part(w, root, "Body", {}, b, eyes);
    Wings(w, root, 0.2f, 0.14f, 30, 2.5f, [&](float side) {
        Blocks m;
        m.Box({side * 0.3f, 0, 0.04f}, {0.6f, 0.04f, 0.44f}, wing);
        m.Box({side * 0.7f, 0, -0.06f}, {0.3f, 0.04f, 0.3f}, wing, {0, side * 25, 0});
        m.Box({side * 0.45f, 0.03f, 0.25f}, {0.9f, 0.06f, 0.06f}, scale);
        return m;
    });
}

// Where a boss flies, from the runner's feet (its hover height and its
// distance ahead, as the runner's template sets them), how high its model
// rides above that point (clear of a train's roof), and the chest height
// its shots are aimed at.
constexpr float kBossHeight = 2.0f, kBossAhead = 20.0f;
constexpr float kBossLift = 3.4f;
// Bosses are modelled some three units across and shown half as big again,
// so they read from thirty units off.
constexpr float kBossScale = 1.5f;
constexpr float kChest = 1.2f;
// Both bosses' muzzles sit this far under and ahead of their model's middle.
constexpr float kMuzzleDrop = 0.7f, kMuzzleAhead = 2.4f;

// The gun's muzzle under a boss's nose, in the boss's own space.
GameObject* Muzzle(World& w, Transform* boss, Vec3 at) {
    GameObject* m = w.CreateObject("PositionFire", boss);
    m->transform().SetLocalPosition(at);
    return m;
}

// A heavy red gunship: cockpit glass, side pods with warning lamps, a main
// rotor, and one big cannon under the nose.
Vec3 Gunship(World& w, Transform* root) {
    const Color hull = Hex(0x9d0208), dark = Hex(0x2b2d42), steel = Hex(0xadb5bd), stripe = Hex(0xffba08);
    Blocks b, lamps;
    b.Box({0, 0, 0}, {2.2f, 1.0f, 2.8f}, hull);
    b.Box({0, -0.45f, -0.6f}, {1.6f, 0.3f, 1.8f}, dark);
    b.Box({0, 0.2f, 1.9f}, {0.5f, 0.5f, 1.6f}, hull);  // tail boom
    b.Box({0, 0.6f, 2.6f}, {0.1f, 0.9f, 0.5f}, dark);  // tail fin
    b.Box({0, 0.62f, 0}, {0.3f, 0.3f, 0.3f}, dark);    // rotor mast
    for (float x : {-1.45f, 1.45f}) {
        b.Box({x, -0.1f, -0.1f}, {0.6f, 0.6f, 1.8f}, steel);
        b.Box({x, -0.1f, -0.7f}, {0.64f, 0.2f, 0.2f}, stripe);
        lamps.Box({x, -0.1f, -1.02f}, {0.3f, 0.3f, 0.04f}, Hex(0xff0054));
    }
    // The cannon, its dark muzzle and a hot ring round it.
    b.Box({0, -0.7f, -1.5f}, {0.44f, 0.44f, 1.3f}, steel);
    b.Box({0, -0.7f, -2.2f}, {0.56f, 0.56f, 0.2f}, dark);
    lamps.Box({0, -0.7f, -2.31f}, {0.3f, 0.3f, 0.02f}, Hex(0xff9e00));
    lamps.Box({0, 0.35f, -1.42f}, {1.3f, 0.5f, 0.04f}, Hex(0x90e0ef));  // cockpit glass
    Part(w, root, "Hull", {}, b, lamps);
    Blocks r;
    r.Box({0, 0, 0}, {4.6f, 0.06f, 0.3f}, dark);
    r.Box({0, 0, 0}, {0.3f, 0.06f, 4.6f}, dark);
    Spin(Part(w, root, "Rotor", {0, 0.8f, 0}, r), 900);
    return {0, -kMuzzleDrop, -kMuzzleAhead};
}

// A silver saucer with a glass dome, a ring of blinking-coloured lamps and a
// cannon slung under its front edge; the disc turns slowly.
Vec3 Saucer(World& w, Transform* root) {
    const Color silver = Hex(0xced4da), dark = Hex(0x343a40), steel = Hex(0x6c757d);
    Blocks disc, lamps;
    disc.Cyl({0, -0.2f, 0}, 1.9f, 0.35f, 16, silver);
    disc.Cyl({0, -0.28f, 0}, 2.0f, 0.12f, 16, dark);
    disc.Cyl({0, -0.45f, 0}, 1.0f, 0.25f, 12, steel);
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 10;
        lamps.Box({std::sin(a) * 1.98f, -0.22f, std::cos(a) * 1.98f}, {0.24f, 0.16f, 0.24f},
                  i % 2 ? Hex(0xf72585) : Hex(0xfee440));
    }
    GameObject* d = Part(w, root, "Disc", {}, disc, lamps);
    Spin(d, 60);
    Blocks top, glass;
    glass.Cyl({0, 0.1f, 0}, 0.85f, 0.55f, 12, Hex(0x72efdd));
    top.Cyl({0, 0.65f, 0}, 0.45f, 0.2f, 10, silver);
    top.Box({0, -0.75f, -1.3f}, {0.4f, 0.4f, 1.2f}, steel);  // the cannon
    top.Box({0, -0.75f, -1.95f}, {0.52f, 0.52f, 0.18f}, dark);
    glass.Box({0, -0.75f, -2.05f}, {0.28f, 0.28f, 0.02f}, Hex(0x80ffdb));
    Part(w, root, "Dome", {}, top, glass);
    return {0, -kMuzzleDrop, -kMuzzleAhead};
}

GameObject* BuildShot(World& w, Transform* root, GameObject* burst) {
    GameObject* shot = w.CreateObject("ProjectileFire", root);
    shot->SetLayer(w.NameToLayer(kLayerShot));
    Blocks core;
    // Hot red and pink, nothing like a gold coin.
    core.Box({0, 0, 0}, {0.6f, 0.6f, 0.6f}, Hex(0xffe5ec), {45, 45, 0});
    core.Box({0, 0, 0}, {0.8f, 0.8f, 0.8f}, Hex(0xff0a54), {0, 45, 45});
    core.Box({0, 0, -0.9f}, {0.3f, 0.3f, 1.6f}, Hex(0xff4d6d));  // the streak behind it
    core.Attach(shot, Glow());
    auto* sphere = shot->AddComponent<SphereCollider>();
    sphere->radius = 0.45f;
    sphere->isTrigger = true;
    auto* body = shot->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->mass = 0.1f;
    auto* p = shot->AddComponent<ProjectileFire>();
    p->EffectFire = burst;
    // Aimed at the runner (-z): tipped down past the upward part of its
    // flight, so that from the muzzle it comes down to the runner's chest
    // as it reaches the runner.
    const float drop = kBossHeight + kBossLift - kBossScale * kMuzzleDrop - kChest;
    const float reach = kBossAhead - kBossScale * kMuzzleAhead;
    const float tip =
        (std::atan2(ProjectileFire::kLocalVelocity.y, ProjectileFire::kLocalVelocity.z) + std::atan2(drop, reach)) *
        57.29578f;
    const Vec3 down{tip, 180, 0}, up{-tip, 180, 0};
    const float rise = (Quat::Euler(down) * ProjectileFire::kLocalVelocity).y;
    const float rise2 = (Quat::Euler(up) * ProjectileFire::kLocalVelocity).y;
    shot->transform().SetLocalEulerAngles(rise <= rise2 ? down : up);
    return shot;
}

GameObject* BuildBurst(World& w, Transform* root) {
    GameObject* o = w.CreateObject("EffectFire", root);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->startLifetime = {0.18f, 0.3f};
    ps->startSpeed = {4, 9};
    ps->startSize = {0.35f, 0.7f};
    ps->startColor = {Hex(0xff0a54), Hex(0xffccd5)};
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, 36, 1, 0.01f}};
    ps->shape.type = ParticleShapeType::Sphere;
    ps->shape.radius = 0.3f;
    ps->maxParticles = 64;
    ps->sizeOverLifetime = true;
    ps->sizeAtBirth = 1;
    ps->sizeAtDeath = 0.2f;
    // The hit is heard: the crash, as the shot bursts on the runner. The
    // shot that made the burst takes it away a moment later.
    auto* once = o->AddComponent<DestroyParticle>();
    once->sound = GameSounds::Get("ColliderDie");
    once->timeMore = -1;
    return o;
}

}  // namespace

const std::vector<PetEntry>& PetCatalogue() {
    static const std::vector<PetEntry> kPets = {
        {"0", "chick", 0, 0}, {"1", "bat", 8000, 1}, {"2", "drone", 12000, 2}, {"3", "dragon", 20000, 3}};
    return kPets;
}

FlyerTemplates BuildFlyerTemplates(World& w) {
    GameObject* rootObject = w.CreateObject("FlyerTemplates");
    rootObject->MarkPrefab(true);
    rootObject->SetActive(false);
    Transform* root = &rootObject->transform();
    FlyerTemplates out;

    for (const PetEntry& e : PetCatalogue()) {
        GameObject* pet = w.CreateObject("Pet_" + e.id, root);
        auto* entry = pet->AddComponent<PetController>();
        entry->idPet = e.id;
        entry->costPet = e.cost;
        entry->notePet = e.note;
        // Shown small enough to keep the sky behind it in sight, and to the
        // side in the run (PetModelPlace).
        GameObject* model = w.CreateObject("Model", &pet->transform());
        model->transform().SetLocalScale(Vec3{kPetScale, kPetScale, kPetScale});
        auto* place = pet->AddComponent<PetModelPlace>();
        place->model = model;
        place->inRun = kPetModelOffset;
        Transform* t = &model->transform();
        if (e.shape == "bat") {
            Bat(w, t);
        } else if (e.shape == "drone") {
            Drone(w, t);
        } else if (e.shape == "dragon") {
            Dragon(w, t);
        } else {
            Chick(w, t);
        }
        out.pets.push_back(pet);
    }

    GameObject* burst = BuildBurst(w, root);
    GameObject* shot = BuildShot(w, root, burst);
    out.burst = burst;
    out.shot = shot;

    struct BossLook {
        const char* name;
        Vec3 (*build)(World&, Transform*);
    };
    for (const BossLook& b : {BossLook{"Boss_Gunship", Gunship}, BossLook{"Boss_Saucer", Saucer}}) {
        GameObject* boss = w.CreateObject(b.name, root);
        GameObject* model = w.CreateObject("Model", &boss->transform());
        model->transform().SetLocalPosition({0, kBossLift, 0});
        model->transform().SetLocalScale({kBossScale, kBossScale, kBossScale});
        const Vec3 muzzle = b.build(w, &model->transform()) * kBossScale + Vec3{0, kBossLift, 0};
        auto* gun = boss->AddComponent<GunShooterControl>();
        gun->ProjectileGun = shot;
        gun->PositionFire = Muzzle(w, &boss->transform(), muzzle);
        out.bosses.push_back(boss);
    }
    return out;
}

}  // namespace td
