/*
 * Assembles a looping demo level from boxes and cylinders and moves it past a runner built at
 * depth zero. BuildDemoScene creates the DemoGame component before the track, because segments
 * take their speed from it and coins refer to it, then fills in its runner, sounds and HUD. After
 * that the components do the work: DemoScroll carries a segment and its child coins toward the
 * camera and wraps it, while DemoCoin watches its own depth and reports a take to DemoGame. A
 * taken coin is only deactivated, and the next wrap of its segment wakes it.
 */
#include "app/DemoScene.h"

#include <cmath>

#include "app/DemoGame.h"
#include "content/Sounds.h"
#include "core/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace td {

namespace {

// Six segments of 40 make a loop 240 units long, and both the build loop and the wrap use these
// constants. House, tree and obstacle depths in BuildSegment are plain numbers chosen for a length
// of 40, so a new length means revisiting them.
constexpr float kSegmentLength = 40;
constexpr int kSegments = 6;
constexpr float kLaneX[3] = {-5, 0, 5};

// The palette: warm, saturated, with one cool colour for contrast.
namespace palette {
constexpr Color kGround = Color::Hex(0xc8553d);
constexpr Color kLane = Color::Hex(0xe9a25f);
constexpr Color kSleeper = Color::Hex(0x6b3a2e);
constexpr Color kRail = Color::Hex(0xd9d2c5);
constexpr Color kBank = Color::Hex(0x8fb339);
constexpr Color kHouses[] = {Color::Hex(0xf4d35e), Color::Hex(0xee964b), Color::Hex(0xf95738),
                             Color::Hex(0x2a9d8f), Color::Hex(0xfaf0ca), Color::Hex(0xe76f51)};
constexpr Color kRoof = Color::Hex(0x7d2e2e);
constexpr Color kTrunk = Color::Hex(0x7a4b2a);
constexpr Color kLeaves = Color::Hex(0x4f9d3a);
constexpr Color kBarrierLow = Color::Hex(0xe63946);
constexpr Color kBarrierHigh = Color::Hex(0x1d70a2);
constexpr Color kStripe = Color::Hex(0xfffbf0);
constexpr Color kTrain = Color::Hex(0x3d5a80);
constexpr Color kTrainBand = Color::Hex(0xffc43d);
constexpr Color kCoin = Color::Hex(0xf2a900);
constexpr Color kRunner = Color::Hex(0xff7b00);
constexpr Color kSkin = Color::Hex(0xf2c6a0);
constexpr Color kCap = Color::Hex(0x2b59c3);
}  // namespace palette

// Keeps the demo alive in a window: the track scrolls toward the camera
// and wraps round, as the real track streamer will, bringing back the
// coins the runner took.
class DemoScroll : public Component {
    TD_COMPONENT(DemoScroll)
public:
    float speed = 14;
    void Update() override {
        Vec3 p = transform().position();
        p.z -= speed * Time::deltaTime();
        // The wrap waits until the segment starts below -60, so its far end is below -20, well
        // behind the camera at -9.5. Adding 240 instead of setting a fixed depth keeps the
        // overshoot: -60.2 becomes 179.8, exactly 40 beyond the segment at 139.8, and no gap
        // opens.
        if (p.z < -kSegmentLength * 1.5f) {
            p.z += kSegmentLength * kSegments;
            Transform& t = transform();
            // Coins are recognised by object name, so "Coin" here must match the name BuildSegment
            // gives the pivots.
            for (int i = 0; i < t.childCount(); ++i)
                if (GameObject* c = t.GetChild(i)->gameObject(); c->name() == "Coin") c->SetActive(true);
        }
        transform().SetPosition(p);
    }
};

// A coin the runner takes when it passes the runner's depth in its lane.
class DemoCoin : public Component {
    TD_COMPONENT(DemoCoin)
public:
    ComponentRef<DemoGame> game;
    // Crossing is measured from the depth at which the coin wakes. On a wrap that is still the old
    // place behind the runner, a negative value, so the jump to the far end cannot count as a
    // take.
    void OnEnable() override { lastZ_ = transform().position().z; }
    void Update() override {
        const Vec3 p = transform().position();
        DemoGame* g = game.Get();
        // Tests for a crossing of depth zero, not for nearness, so a long frame cannot skip a
        // coin: 0.1 last frame and -0.3 now still counts. Height is not compared, so a runner in
        // the air takes the coin too.
        if (g && lastZ_ > 0 && p.z <= 0 && std::fabs(p.x - g->runnerX()) < g->coinReach) {
            g->CollectCoin();
            gameObject()->SetActive(false);  // back when its segment comes round again
        }
        lastZ_ = p.z;
    }
    void VisitReferences(ReferenceVisitor& v) override { v(game.object); }

private:
    float lastZ_ = 0;
};

class DemoSpin : public Component {
    TD_COMPONENT(DemoSpin)
public:
    float degreesPerSecond = 180;
    void Update() override {
        Vec3 e = transform().localEulerAngles();
        // The remainder keeps the angle within one turn, so it does not grow and lose precision
        // over a long session.
        e.y = std::fmod(e.y + degreesPerSecond * Time::deltaTime(), 360.0f);
        transform().SetLocalEulerAngles(e);
    }
};

// One colour per material keeps the batches few: vertex colours carry the
// palette, the material only says how it is lit.
struct Kit {
    // Scenery and runner share the first material and coins use the second; one Kit serves the
    // whole scene.
    MaterialPtr solid = std::make_shared<Material>();
    MaterialPtr glow = std::make_shared<Material>();
    Kit() {
        solid->name = "Scenery";
        glow->name = "Glow";
        glow->SetFloat(kMaterialGlow, 0.12f);
    }
};

// Callers pass the centre of the box, as with the ground: centre -0.5 and height 1 put its top at
// 0. Static here means fixed relative to the parent, since the segments themselves scroll; parts
// of the runner pass false.
MeshRenderer* AddBox(World& w, Transform* parent, Vec3 pos, Vec3 size, Color c, const MaterialPtr& mat,
                     bool isStatic = true) {
    GameObject* o = w.CreateObject("Box", parent);
    o->transform().SetLocalPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box(size, c)), mat);
    r->isStatic = isStatic;
    return r;
}

// The position is the foot of the trunk. The crown starts at 2.0 * s while the trunk is 2.2 * s
// tall, so they overlap and no gap shows at any scale.
void AddTree(World& w, Transform* parent, Vec3 pos, float s, const Kit& kit) {
    GameObject* trunk = w.CreateObject("Trunk", parent);
    trunk->transform().SetLocalPosition(pos);
    auto* r = trunk->AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(Mesh::Cylinder(0.35f * s, 2.2f * s, 6, palette::kTrunk)), kit.solid);
    r->isStatic = true;
    GameObject* crown = w.CreateObject("Crown", parent);
    crown->transform().SetLocalPosition(pos + Vec3{0, 2.0f * s, 0});
    crown->transform().SetLocalEulerAngles({0, 45, 0});
    r = crown->AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(Mesh::Cylinder(1.6f * s, 2.6f * s, 5, palette::kLeaves)), kit.solid);
    r->isStatic = true;
}

// The segment's origin is its near edge, and its contents run from 0 to 40 in local depth. The
// index starts at -1, which is why the remainders below add a constant first: in C++ a negative
// left side would give a negative result and a bad array index.
void BuildSegment(World& w, int index, const Kit& kit, DemoGame& game) {
    GameObject* seg = w.CreateObject("Segment");
    seg->transform().SetPosition({0, 0, index * kSegmentLength});
    seg->AddComponent<DemoScroll>()->speed = game.speed;
    Transform* t = &seg->transform();
    const float half = kSegmentLength * 0.5f;

    AddBox(w, t, {0, -0.5f, half}, {16, 1, kSegmentLength}, palette::kGround, kit.solid);
    for (float x : kLaneX) {
        AddBox(w, t, {x, 0.02f, half}, {3.6f, 0.06f, kSegmentLength}, palette::kLane, kit.solid);
        // Sleepers stand at 1, 3.5 and so on to 38.5. The next would be at 41, which is the first
        // one of the following segment, so the rhythm runs on across the joint.
        for (float z = 1; z < kSegmentLength; z += 2.5f)
            AddBox(w, t, {x, 0.1f, z}, {3.2f, 0.14f, 0.5f}, palette::kSleeper, kit.solid);
        AddBox(w, t, {x - 1.1f, 0.22f, half}, {0.16f, 0.16f, kSegmentLength}, palette::kRail, kit.solid);
        AddBox(w, t, {x + 1.1f, 0.22f, half}, {0.16f, 0.16f, kSegmentLength}, palette::kRail, kit.solid);
    }
    // Banks and houses on both sides.
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        AddBox(w, t, {sx * 14, 0.2f, half}, {12, 1.4f, kSegmentLength}, palette::kBank, kit.solid);
        for (int h = 0; h < 4; ++h) {
            // Fixed arithmetic instead of random numbers gives the same street on every build. For
            // index 0, the first house on the right gets colour 61 % 6 = 1, height 4 + 43 % 7 = 5
            // and width 6.5. The 6 must match the number of entries in kHouses.
            const int pick = (index * 7 + h * 3 + (side > 0 ? 1 : 0) + 60) % 6;
            const float height = 4.0f + static_cast<float>((index * 5 + h * 11 + side * 3 + 40) % 7);
            const float z = 5.0f + h * 10.0f;
            const float width = 6.5f + static_cast<float>((h + index + 3) % 3);
            // Adding half the width keeps the wall facing the track at 12.5 whatever the width, so
            // the window strips centred at 12.45 stand just proud of it.
            AddBox(w, t, {sx * (12.5f + width * 0.5f), height * 0.5f, z}, {width, height, 7.5f}, palette::kHouses[pick],
                   kit.solid);
            AddBox(w, t, {sx * (12.5f + width * 0.5f), height + 0.3f, z}, {width + 0.6f, 0.6f, 8.1f}, palette::kRoof,
                   kit.solid);
            // Windows: light strips facing the track.
            for (float wy = 1.5f; wy < height - 0.5f; wy += 2.2f)
                AddBox(w, t, {sx * 12.45f, wy, z}, {0.1f, 0.9f, 5}, palette::kStripe, kit.solid);
        }
        // Trees stand at 0.9, the top of the bank (0.2 plus half of 1.4).
        AddTree(w, t, {sx * 9.8f, 0.9f, 8.0f + ((index + 2) % 2) * 12}, 0.9f, kit);
        AddTree(w, t, {sx * 10.2f, 0.9f, 28.0f}, 1.1f, kit);
    }

    // Obstacles with their fixed looks: a low striped barrier to jump, a
    // high frame to roll under, a long train to change lane for.
    const int lane = (index + 3) % 3;
    // Segments -1 and 0 stay clear, so the first barrier starts 52 units ahead of the runner. The
    // three obstacles take one lane each: index 1 has the low barrier in lane 1, the high frame in
    // lane 2 and the train in lane 0.
    if (index >= 1) {
        const float z = 12;
        AddBox(w, t, {kLaneX[lane], 0.9f, z}, {3.4f, 0.5f, 0.35f}, palette::kBarrierLow, kit.solid);
        // Slightly taller than the bar and set forward, so its faces do not coincide with the
        // bar's and flicker.
        AddBox(w, t, {kLaneX[lane], 0.9f, z - 0.2f}, {0.7f, 0.52f, 0.1f}, palette::kStripe, kit.solid);
        for (float dx : {-1.4f, 1.4f})
            AddBox(w, t, {kLaneX[lane] + dx, 0.45f, z}, {0.25f, 0.9f, 0.25f}, palette::kStripe, kit.solid);
        const int high = (lane + 1) % 3;
        AddBox(w, t, {kLaneX[high], 2.6f, z + 14}, {3.6f, 0.9f, 0.4f}, palette::kBarrierHigh, kit.solid);
        for (float dx : {-1.7f, 1.7f})
            AddBox(w, t, {kLaneX[high] + dx, 1.3f, z + 14}, {0.3f, 2.6f, 0.3f}, palette::kBarrierHigh, kit.solid);
        const int train = (lane + 2) % 3;
        AddBox(w, t, {kLaneX[train], 2.0f, z + 8}, {3.4f, 3.6f, 14}, palette::kTrain, kit.solid);
        AddBox(w, t, {kLaneX[train], 2.2f, z + 8}, {3.45f, 0.5f, 13.8f}, palette::kTrainBand, kit.solid);
        AddBox(w, t, {kLaneX[train], 4.0f, z + 8}, {3.0f, 0.4f, 13.0f}, palette::kStripe, kit.solid);
    }
    // Combined before the coins are added, because they spin and switch on and off individually.
    StaticBatch::Combine(seg);

    // A row of coins in the free lane: gold, glowing, spinning.
    const int coinLane = (lane + 1) % 3;
    // One mesh serves all six coins of the row. They run from depth 2 to 13 in the lane of the
    // high frame, which stands further on at 26.
    auto coinMesh = std::make_shared<Mesh>(Mesh::Cylinder(0.55f, 0.16f, 14, palette::kCoin));
    for (int i = 0; i < 6; ++i) {
        GameObject* pivot = w.CreateObject("Coin", t);
        pivot->transform().SetLocalPosition({kLaneX[coinLane], 1.1f, 2.0f + i * 2.2f});
        pivot->transform().SetLocalEulerAngles({0, static_cast<float>(i) * 25.0f, 0});
        pivot->AddComponent<DemoSpin>();
        pivot->AddComponent<DemoCoin>()->game = &game;
        // The pivot turns about the vertical axis while this child holds the 90-degree tilt that
        // stands the disc on edge, so DemoSpin never disturbs the tilt. The shift of -0.08, half
        // the thickness, centres the disc on the axis.
        GameObject* coin = w.CreateObject("CoinMesh", &pivot->transform());
        coin->transform().SetLocalEulerAngles({90, 0, 0});
        coin->transform().SetLocalPosition({0, 0, -0.08f});
        auto* r = coin->AddComponent<MeshRenderer>(coinMesh, kit.glow);
        r->castsBlobShadow = true;
    }
}

GameObject* BuildRunner(World& w, const Kit& kit) {
    GameObject* runner = w.CreateObject("Runner");
    runner->transform().SetPosition({0, 0, 0});
    Transform* t = &runner->transform();
    AddBox(w, t, {0, 1.35f, 0}, {1.1f, 1.2f, 0.7f}, palette::kRunner, kit.solid, false);      // body
    AddBox(w, t, {0, 2.3f, 0}, {0.8f, 0.75f, 0.75f}, palette::kSkin, kit.solid, false);       // head
    AddBox(w, t, {0, 2.72f, 0.05f}, {0.86f, 0.22f, 0.86f}, palette::kCap, kit.solid, false);  // cap
    // Legs and arms are offset in opposite directions, left leg forward with left arm back, for a
    // pose in mid-stride.
    AddBox(w, t, {-0.3f, 0.4f, 0.15f}, {0.38f, 0.8f, 0.4f}, palette::kCap, kit.solid, false);
    AddBox(w, t, {0.3f, 0.4f, -0.2f}, {0.38f, 0.8f, 0.4f}, palette::kCap, kit.solid, false);
    AddBox(w, t, {-0.7f, 1.4f, -0.15f}, {0.3f, 0.9f, 0.3f}, palette::kSkin, kit.solid, false);
    AddBox(w, t, {0.7f, 1.4f, 0.15f}, {0.3f, 0.9f, 0.3f}, palette::kSkin, kit.solid, false);
    GameObject* shadow = w.CreateObject("Shadow", t);
    shadow->transform().SetLocalPosition({0, 0.3f, 0});
    auto* blob = shadow->AddComponent<BlobShadow>();
    blob->size = 2.2f;
    blob->opacity = 0.55f;
    return runner;
}

// Sounds go through sources as the game's will: a small pool for effects
// (the click, the climbing coin) and a source of its own for the music.
void BuildSounds(World& w, DemoGame& game) {
    GameObject* pool = w.CreateObject("Sounds");
    // Emptied first so that building the scene again leaves just the four new sources in the pool.
    Modules::audioSource.clear();
    for (int i = 0; i < 4; ++i) {
        GameObject* o = w.CreateObject("Effect", &pool->transform());
        Modules::audioSource.push_back(o->AddComponent<AudioSource>());
    }
    Modules::audioButton = GameSounds::Get("Button");
    game.coinClip = GameSounds::Get("EatCoin");
    GameObject* music = w.CreateObject("Music");
    Modules::PlayAudioClipLoop(GameSounds::Get("MusicRun"), music);
    game.music = music;
}

}  // namespace

void BuildDemoScene(Engine& engine) {
    World& w = engine.world();
    RenderSettings& rs = RenderSettings::Current();
    // Starts from defaults so that settings of an earlier scene do not leak into this one.
    rs = RenderSettings{};
    rs.skyTopColor = Color::Hex(0x4a6fd1);
    rs.skyHorizonColor = Color::Hex(0xffbf8a);
    // Fog shares the horizon colour, so the far track melts into the sky. It is complete at 175,
    // nearer than the roughly 189 units from the camera at which a wrapped segment reappears.
    rs.fogColor = rs.skyHorizonColor;
    rs.fogStartDistance = 60;
    rs.fogEndDistance = 175;
    rs.ambientLight = Color::Hex(0x8c7394);
    // Level with the top of the rails (0.22 plus 0.08), the highest part of the track bed, so
    // shadows are not buried in it.
    rs.shadowPlaneY = 0.3f;

    GameObject* cam = w.CreateObject("MainCamera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 7.2f, -9.5f});
    cam->transform().SetEulerAngles({18, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 62;
    // Reaches past the far end of the track, which lies at most about 230 units from the camera.
    camera->farClipPlane = 260;
    camera->clearFlags = CameraClear::Sky;

    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({48, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = Color::Hex(0xfff0d8);
    light->intensity = 1.0f;

    GameObject* curved = w.CreateObject("CurvedWorld");
    auto* cw = curved->AddComponent<CurvedWorld>();
    cw->xBend = 0.6f;
    cw->yBend = -0.9f;
    cw->xBias = 20;
    cw->yBias = 12;

    GameObject* director = w.CreateObject("DemoGame");
    // Must exist before the segments: each copies the speed once while being built, so a later
    // change to it does not reach them.
    DemoGame* game = director->AddComponent<DemoGame>();

    const Kit kit;
    // One segment behind the runner so the track runs out of the bottom of the frame.
    for (int i = -1; i < kSegments - 1; ++i) BuildSegment(w, i, kit, *game);
    game->runner = BuildRunner(w, kit);
    BuildSounds(w, *game);
    BuildDemoHud(w, *game);
}

}  // namespace td
