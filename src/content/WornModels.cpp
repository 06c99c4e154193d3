// Worn power-up models, blocked out of boxes and cylinders like the bodies,
// each merged into one flat-shaded mesh. Placements follow each body's
// proportions: a shoe sits over that body's foot, the jet pack clears its
// backpack, the magnet fills its hand.
#include "content/WornModels.h"

#include <iterator>
#include <memory>

#include "content/MeshKit.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "runner/ItemAddHero.h"
#include "runner/PlaySparksSkis.h"
#include "runner/SkisController.h"
#include "world/MagnetController.h"

namespace td {

const std::vector<std::string> kBoardCodes = {"001", "002", "003", "004", "005", "006", "007", "008", "009", "010"};

namespace {

constexpr const char* kBoardPrefix = "Board_";

using Blocks = meshkit::MergedMesh;

const MaterialPtr& WornMaterial() {
    static const MaterialPtr kMaterial = [] {
        auto m = std::make_shared<Material>();
        m->name = "WornItem";
        return m;
    }();
    return kMaterial;
}

GameObject* Template(World& w, Transform* root, const std::string& name, const Blocks& blocks) {
    GameObject* o = w.CreateObject(name, root);
    blocks.Attach(o, WornMaterial());
    o->AddComponent<ItemAddHero>();
    return o;
}

void Place(GameObject* o, const std::string& body, const char* bone, Vec3 point, Vec3 angle = {}) {
    o->GetComponent<ItemAddHero>()->setupItem.emplace_back(body, bone, point, angle, Vec3::One());
}

const Color kDark = Color::Hex(0x1b1b1e);
const Color kSteel = Color::Hex(0xc9d1d9);

// The shape of one board: the deck's size, how far nose and tail turn up,
// and what it carries besides the stripes.
struct BoardShape {
    float width = 0.95f, length = 1.9f, kick = 18;
    bool fins = false, wings = false, ears = false, neck = false, twinDeck = false, rails = false;
};

// A board along z, its deck top at y = 0.14, its underside glowing.
Blocks Board(Color deck, Color stripe, Color glow, const BoardShape& s) {
    Blocks b;
    const float hw = s.width * 0.5f, hl = s.length * 0.5f;
    if (s.neck) {
        // A guitar: the round body behind, the neck and head ahead.
        b.Box({0, 0.09f, -0.35f}, {s.width, 0.12f, 1.1f}, deck);
        b.Box({0, 0.09f, -0.35f}, {s.width * 1.15f, 0.11f, 0.6f}, deck);
        b.Box({0, 0.09f, 0.6f}, {0.3f, 0.1f, 1.0f}, Color::Hex(0x6b3e26));
        b.Box({0, 0.11f, 1.2f}, {0.42f, 0.1f, 0.3f}, stripe, {-10, 0, 0});
        for (float z : {0.2f, 0.45f, 0.7f, 0.95f}) b.Box({0, 0.15f, z}, {0.3f, 0.02f, 0.03f}, kSteel);
        b.Box({0, 0.155f, -0.35f}, {0.28f, 0.02f, 0.28f}, kDark);
    } else {
        b.Box({0, 0.09f, 0}, {s.width, 0.12f, s.length}, deck);
        // Nose and tail turned up a little.
        b.Box({0, 0.14f, hl + 0.1f}, {s.width * 0.9f, 0.1f, 0.38f}, deck, {-s.kick, 0, 0});
        b.Box({0, 0.14f, -hl - 0.1f}, {s.width * 0.9f, 0.1f, 0.38f}, deck, {s.kick, 0, 0});
        b.Box({0, 0.155f, 0}, {s.width * 0.27f, 0.02f, s.length * 0.95f}, stripe);
        b.Box({0, 0.155f, 0.6f}, {s.width * 0.9f, 0.02f, 0.12f}, stripe);
        b.Box({0, 0.155f, -0.6f}, {s.width * 0.9f, 0.02f, 0.12f}, stripe);
    }
    if (s.twinDeck) b.Box({0, 0.2f, 0}, {s.width * 0.7f, 0.06f, s.length * 0.6f}, stripe);
    if (s.rails)
        for (float x : {-hw, hw}) b.Box({x, 0.12f, 0}, {0.08f, 0.1f, s.length * 0.9f}, kSteel);
    // The hover pads underneath.
    for (float z : {-0.55f, 0.55f}) {
        b.Box({0, 0.03f, z}, {0.5f, 0.04f, 0.3f}, kDark);
        b.Box({0, 0.005f, z}, {0.4f, 0.02f, 0.22f}, glow);
    }
    if (s.fins)
        for (float x : {-0.3f, 0.3f}) b.Box({x, 0.24f, -hl + 0.1f}, {0.04f, 0.2f, 0.26f}, stripe, {-20, 0, 0});
    if (s.wings)
        for (float side : {-1.0f, 1.0f}) {
            b.Box({side * (hw + 0.35f), 0.12f, -0.1f}, {0.7f, 0.05f, 0.5f}, stripe, {0, side * 20, side * -8});
            b.Box({side * (hw + 0.6f), 0.14f, -0.35f}, {0.5f, 0.04f, 0.35f}, stripe, {0, side * 35, side * -12});
        }
    if (s.ears)
        for (float x : {-0.18f, 0.18f}) {
            b.Box({x, 0.34f, hl + 0.05f}, {0.14f, 0.42f, 0.06f}, stripe, {-15, 0, x > 0 ? -10.0f : 10.0f});
            b.Box({x, 0.34f, hl + 0.08f}, {0.07f, 0.3f, 0.02f}, glow, {-15, 0, x > 0 ? -10.0f : 10.0f});
        }
    return b;
}

}  // namespace

namespace {

// Sparks off either edge of the board while it scrapes along a wall: a
// short burst of hot orange bits thrown back and out, falling as they go.
void AddBoardSparks(World& w, GameObject* board) {
    auto* sparks = board->AddComponent<PlaySparksSkis>();
    for (float side : {-1.0f, 1.0f}) {
        GameObject* o = w.CreateObject(side < 0 ? "SparksLeft" : "SparksRight", &board->transform());
        o->transform().SetLocalPosition({side * 0.45f, 0.08f, -0.4f});
        o->transform().SetLocalEulerAngles({-20, side * 60, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = false;
        ps->duration = 0.35f;
        ps->rateOverTime = 60;
        ps->bursts.push_back({0, 14, 1, 0.01f});
        ps->startLifetime = {0.2f, 0.45f};
        ps->startSpeed = {4, 9};
        ps->startSize = {0.08f, 0.18f};
        ps->startColor = {Color::Hex(0xffd166), Color::Hex(0xff7b00)};
        ps->gravityModifier = 0.6f;
        ps->simulationSpace = ParticleSimulationSpace::World;
        ps->maxParticles = 64;
        ps->shape.type = ParticleShapeType::Cone;
        ps->shape.angle = 30;
        ps->shape.radius = 0.05f;
        ps->sizeOverLifetime = true;
        (side < 0 ? sparks->parLeft : sparks->parRight) = o;
    }
}

}  // namespace

std::string BoardCodeOf(const GameObject& board) {
    const std::string& name = board.name();
    const std::string prefix = kBoardPrefix;
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : std::string();
}

WornModelTemplates BuildWornModels(World& w, const std::vector<CharacterData>& bodies) {
    GameObject* root = w.CreateObject("WornModels");
    root->MarkPrefab(true);
    root->SetActive(false);
    WornModelTemplates out;

    // Boards: one look per code. The first is the plain starter board.
    // Each with its price in coins and its line of the board descriptions.
    struct BoardLook {
        uint32_t deck, stripe, glow;
        BoardShape shape;
        float cost;
    };
    BoardShape fins, wide, longer, bunny, guitar, wings, shell, sport;
    fins.fins = true;
    fins.width = 0.85f;
    wide.width = 1.1f;
    wide.rails = true;
    longer.length = 2.2f;
    longer.kick = 10;
    longer.fins = true;
    bunny.ears = true;
    guitar.neck = true;
    guitar.width = 0.9f;
    wings.wings = true;
    shell.width = 1.35f;
    shell.length = 1.7f;
    shell.twinDeck = true;
    shell.kick = 28;
    sport.width = 1.45f;
    sport.rails = true;
    sport.fins = true;
    const BoardLook looks[] = {
        {0xffb703, 0xe63946, 0x4cc9f0, {}, 0},         {0x2ec4b6, 0xff006e, 0xfff3b0, {}, 1500},
        {0x7b2cbf, 0x80ed99, 0xf72585, fins, 3000},    {0xef233c, 0xf8f9fa, 0xffd60a, longer, 4500},
        {0x264653, 0xe9c46a, 0x2a9d8f, wide, 6000},    {0xffc8dd, 0xffffff, 0xff69b4, bunny, 8000},
        {0xc1121f, 0xfdf0d5, 0xff9f1c, guitar, 10000}, {0xd4a017, 0x1d3557, 0xfff3b0, wings, 14000},
        {0x3a5a40, 0xa3b18a, 0xdad7cd, shell, 18000},  {0x111111, 0xff5400, 0x00f5d4, sport, 24000}};
    for (size_t i = 0; i < kBoardCodes.size(); ++i) {
        const BoardLook& l = looks[i % std::size(looks)];
        GameObject* board = Template(w, &root->transform(), kBoardPrefix + kBoardCodes[i],
                                     Board(Color::Hex(l.deck), Color::Hex(l.stripe), Color::Hex(l.glow), l.shape));
        auto* entry = board->AddComponent<SkisController>();
        entry->idSkis = kBoardCodes[i];
        entry->costSkis = l.cost;
        entry->noteSkis = static_cast<int>(i);
        // Picks up the coins the board glides over in its lane.
        board->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::hoverboard;
        AddBoardSparks(w, board);
        out.boards.push_back(board);
    }

    // Sneakers: a bright boot over the shoe with a spring under the heel.
    Blocks shoe;
    shoe.Box({0, 0.02f, 0.06f}, {1.2f, 1.0f, 1.05f}, Color::Hex(0x80ed99));
    shoe.Box({0, 0.04f, 0.56f}, {1.0f, 0.7f, 0.12f}, Color::Hex(0xfff8ec));
    shoe.Box({0, 0.46f, -0.2f}, {1.22f, 0.16f, 0.6f}, Color::Hex(0xffd166));
    shoe.Box({0.62f, 0.2f, -0.15f}, {0.06f, 0.4f, 0.5f}, Color::Hex(0xffd166), {0, 0, 0});
    shoe.Cyl({0, -0.7f, -0.3f}, 0.22f, 0.3f, 6, kSteel);
    GameObject* shoeLeft = Template(w, &root->transform(), "ShoeModelLeft", shoe);
    GameObject* shoeRight = Template(w, &root->transform(), "ShoeModelRight", shoe);
    // One shoe is enough to pick up the coins jumped over.
    shoeLeft->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::sneaker;

    // Magnet: a red horseshoe with steel tips, pointing ahead.
    Blocks magnet;
    const Color red = Color::Hex(0xe63946);
    magnet.Box({0, 0, -0.12f}, {0.5f, 0.14f, 0.14f}, red);
    for (float x : {-0.18f, 0.18f}) {
        magnet.Box({x, 0, 0.08f}, {0.14f, 0.14f, 0.34f}, red);
        magnet.Box({x, 0, 0.31f}, {0.15f, 0.15f, 0.14f}, kSteel);
    }
    GameObject* magnetModel = Template(w, &root->transform(), "MagnetModel", magnet);
    magnetModel->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::magnet;

    // Jet pack: two tanks on a back plate, nozzles and flames below.
    Blocks rocket;
    rocket.Box({0, 0, 0.02f}, {0.7f, 0.8f, 0.08f}, kDark);
    for (float x : {-0.2f, 0.2f}) {
        rocket.Cyl({x, -0.45f, -0.14f}, 0.17f, 0.9f, 8, Color::Hex(0xd62828));
        rocket.Cyl({x, 0.45f, -0.14f}, 0.1f, 0.12f, 8, kSteel);
        rocket.Cyl({x, -0.62f, -0.14f}, 0.12f, 0.17f, 8, kSteel);
        rocket.Box({x, -0.82f, -0.14f}, {0.16f, 0.3f, 0.16f}, Color::Hex(0xffb703), {0, 45, 0});
        rocket.Box({x, -1.02f, -0.14f}, {0.08f, 0.2f, 0.08f}, Color::Hex(0xfff3b0), {0, 45, 0});
    }
    rocket.Box({0, 0.1f, -0.14f}, {0.42f, 0.12f, 0.2f}, Color::Hex(0xffd166));
    out.rocket = Template(w, &root->transform(), "RocketModel", rocket);

    // Cable rig: a trolley on the wire overhead and the bar the runner holds.
    Blocks cable;
    cable.Cyl({0.08f, 0.6f, 0}, 0.2f, 0.16f, 10, kSteel, {0, 0, 90});
    cable.Box({0, 0.42f, 0}, {0.14f, 0.36f, 0.5f}, Color::Hex(0x2a9d8f));
    cable.Box({0, 0.24f, 0}, {0.08f, 0.2f, 0.08f}, kDark);
    cable.Box({0, 0.12f, 0}, {1.5f, 0.1f, 0.1f}, Color::Hex(0xffb703));
    for (float x : {-0.6f, 0.6f}) cable.Box({x, 0.12f, 0}, {0.22f, 0.14f, 0.14f}, kDark);
    out.cable = Template(w, &root->transform(), "CableModel", cable);

    for (const CharacterData& c : bodies) {
        const BodyShape& s = c.look.shape;
        for (ObjectHandle b : out.boards) Place(b.Get(), c.codeBody, "Model", {0, 0, 0});
        // Scaled to the body's foot, whose sole is at -legLength.
        const float lw = s.legWidth;
        const Vec3 foot{0, -s.legLength + 0.1f, 0.07f};
        for (GameObject* o : {shoeLeft, shoeRight}) {
            o->GetComponent<ItemAddHero>()->setupItem.emplace_back(c.codeBody, o == shoeLeft ? "LegL" : "LegR", foot,
                                                                   Vec3{}, Vec3{lw * 1.05f, 0.2f, lw * 1.8f});
        }
        Place(magnetModel, c.codeBody, "ArmR", {0, -s.armLength - 0.06f, 0.12f});
        const float back = s.torso.z * 0.5f + (meshkit::HasTag(c.look.accessories, "backpack") ? 0.42f : 0.02f);
        Place(out.rocket.Get(), c.codeBody, "Torso", {0, s.torso.y * 0.55f, -back});
        Place(out.cable.Get(), c.codeBody, "Torso", {0, s.torso.y + s.head + 0.35f, 0});
    }
    out.shoeLeft = shoeLeft;
    out.shoeRight = shoeRight;
    out.magnet = magnetModel;
    return out;
}

}  // namespace td
