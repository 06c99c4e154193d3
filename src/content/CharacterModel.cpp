// Chunky low-poly bodies: big head, blocky torso, limbs that hang from
// their joints. Accessories give each character its silhouette.
#include "content/CharacterModel.h"

#include <memory>

#include "content/MeshKit.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace td::charbuild {

namespace {

using PartMesh = meshkit::MergedMesh;

// The name is part of the rig path the clips look up, so renaming a joint cuts it off from its
// keyframes. The layer is set on each object here, so every part and prop has to be made through
// this call.
GameObject* Joint(World& w, Transform* parent, const char* name, Vec3 p, int layer) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform().SetLocalPosition(p);
    o->SetLayer(layer);
    return o;
}

using meshkit::HasTag;

}  // namespace

// All joints are placed first, then each gets one merged mesh measured from its own origin, with y
// up and the face towards +z. The sizes come from the shape, while small overlaps and thicknesses
// are fixed numbers.
RigParts BuildBody(World& w, Transform* root, const BodyLook& look, int layer) {
    // Made on the first call and shared by every body after that. The colours go in with the
    // boxes, so a change to this material shows on all characters at once.
    static const MaterialPtr kMaterial = [] {
        auto m = std::make_shared<Material>();
        m->name = "Character";
        return m;
    }();
    const BodyShape& s = look.shape;
    const Color skin = look.Get("skin", 0xf2c6a0), hair = look.Get("hair", 0x3b2314),
                shirt = look.Get("shirt", 0xff7b00), pants = look.Get("pants", 0x2b59c3),
                shoes = look.Get("shoes", 0xfff8ec), accent = look.Get("accent", 0xffd166);
    const Color dark = Color::Hex(0x1b1b1e), white = Color::Hex(0xfff8ec);
    const auto& acc = look.accessories;

    RigParts r;
    r.model = Joint(w, root, "Model", {}, layer);
    r.hips = Joint(w, &r.model->transform(), "Hips", {0, s.legLength, 0}, layer);
    // Torso and legs are siblings under the hips: turning the hips moves the whole body, turning
    // the torso carries only the head, the arms and what hangs on them.
    r.torso = Joint(w, &r.hips->transform(), "Torso", {}, layer);
    const float th = s.torso.y, tw = s.torso.x, td = s.torso.z;
    r.head = Joint(w, &r.torso->transform(), "Head", {0, th, 0}, layer);
    // Half the torso, half an arm and a gap of 0.02, so the arm clears the shirt: 0.475 + 0.13 +
    // 0.02 = 0.625 with the default shape.
    const float ax = tw * 0.5f + s.armWidth * 0.5f + 0.02f;
    r.armL = Joint(w, &r.torso->transform(), "ArmL", {-ax, th - 0.12f, 0}, layer);
    r.armR = Joint(w, &r.torso->transform(), "ArmR", {ax, th - 0.12f, 0}, layer);
    // Puts the leg's outer side 0.04 inside the torso's: 0.475 - 0.16 - 0.04 = 0.275 by default.
    // The torso must be wider than legWidth + 0.08, or this reaches zero or below and the legs
    // merge or swap sides.
    const float lx = tw * 0.5f - s.legWidth * 0.5f - 0.04f;
    r.legL = Joint(w, &r.hips->transform(), "LegL", {-lx, 0.02f, 0}, layer);
    r.legR = Joint(w, &r.hips->transform(), "LegR", {lx, 0.02f, 0}, layer);

    // Torso: shirt, belt, a stripe; a backpack or badge on top.
    PartMesh torso;
    // The shirt starts a tenth of the torso's height up, 0.095 by default, and the trouser box
    // below reaches 0.14 to close that gap. A torso taller than 1.4 would open it again.
    torso.Box({0, th * 0.55f, 0}, {tw, th * 0.9f, td}, shirt);
    torso.Box({0, 0.06f, 0}, {tw * 0.96f, 0.16f, td * 0.96f}, pants);
    // Centred 0.01 ahead of the chest and 0.04 deep, the stripe stands 0.03 proud. Coinciding
    // faces would flicker, which is why other trim is offset in the same way.
    torso.Box({0, th * 0.62f, td * 0.5f + 0.01f}, {tw * 0.8f, 0.14f, 0.04f}, accent);
    // Each accessory is tested on its own, so several can be combined, and a tag that no test
    // names adds nothing.
    if (HasTag(acc, "backpack")) {
        torso.Box({0, th * 0.55f, -td * 0.5f - 0.2f}, {tw * 0.8f, th * 0.75f, 0.4f}, accent);
        torso.Box({0, th * 0.75f, -td * 0.5f - 0.41f}, {tw * 0.6f, 0.18f, 0.04f}, shirt);
    }
    if (HasTag(acc, "scarf")) {
        torso.Box({0, th - 0.02f, 0}, {tw * 0.75f, 0.2f, td + 0.08f}, accent);
        torso.Box({tw * 0.2f, th * 0.6f, -td * 0.5f - 0.05f}, {0.2f, th * 0.6f, 0.06f}, accent, {0, 0, 8});
    }
    if (HasTag(acc, "belt")) torso.Box({0, 0.2f, 0}, {tw * 1.02f, 0.14f, td * 1.02f}, accent);
    if (HasTag(acc, "collar")) {
        torso.Box({0, th - 0.06f, 0}, {tw * 0.9f, 0.16f, td + 0.1f}, accent);
        torso.Box({0, th - 0.2f, td * 0.5f + 0.03f}, {tw * 0.6f, 0.14f, 0.04f}, shirt);
    }
    if (HasTag(acc, "badge")) torso.Box({-tw * 0.25f, th * 0.7f, td * 0.5f + 0.02f}, {0.18f, 0.22f, 0.04f}, accent);
    torso.Attach(r.torso, kMaterial);

    // Head: neck, face, eyes, hair and the character's headgear.
    PartMesh head;
    const float hs = s.head;
    head.Box({0, 0.05f, 0}, {0.26f, 0.12f, 0.26f}, skin);
    // The depth is 0.92 of the head size, so the face lies at z = hs * 0.46, the base for the
    // features' offsets below. The neck overlaps both this box and the torso's top.
    head.Box({0, hs * 0.5f + 0.08f, 0}, {hs, hs, hs * 0.92f}, skin);
    for (float ex : {-hs * 0.2f, hs * 0.2f}) {
        head.Box({ex, hs * 0.58f, hs * 0.46f + 0.01f}, {hs * 0.14f, hs * 0.2f, 0.04f}, dark);
        // The glint is shifted the same way on both eyes instead of being mirrored, as if lit by
        // one light.
        head.Box({ex + hs * 0.03f, hs * 0.62f, hs * 0.46f + 0.03f}, {hs * 0.05f, hs * 0.06f, 0.02f}, white);
    }
    head.Box({0, hs * 0.3f, hs * 0.46f + 0.01f}, {hs * 0.3f, hs * 0.06f, 0.03f}, Color::Hex(0xb5533c));
    head.Box({0, hs + 0.1f, -0.02f}, {hs * 1.04f, hs * 0.2f, hs * 0.96f}, hair);
    head.Box({0, hs * 0.62f, -hs * 0.46f - 0.02f}, {hs * 1.04f, hs * 0.8f, 0.06f}, hair);
    if (HasTag(acc, "cap")) {
        // Wider than the hair (1.08 against 1.04) and higher, so the hair's top stays inside the
        // crown. With a head of 0.72 the hair ends at 0.892 and the cap at about 1.006.
        head.Box({0, hs + 0.2f, 0}, {hs * 1.08f, hs * 0.24f, hs * 1.0f}, accent);
        head.Box({0, hs + 0.1f, hs * 0.62f}, {hs * 1.0f, 0.07f, hs * 0.45f}, accent);
    }
    if (HasTag(acc, "inspectorCap")) {
        head.Box({0, hs + 0.22f, 0}, {hs * 1.25f, hs * 0.22f, hs * 1.2f}, look.Get("shirt", 0x1d3557));
        head.Box({0, hs + 0.1f, hs * 0.62f}, {hs * 1.0f, 0.07f, hs * 0.45f}, dark);
        head.Box({0, hs + 0.22f, hs * 0.61f}, {0.2f, 0.16f, 0.04f}, accent);
    }
    if (HasTag(acc, "ponytail")) {
        head.Box({0, hs + 0.05f, -hs * 0.55f}, {0.24f, 0.24f, 0.3f}, accent);
        head.Box({0, hs * 0.55f, -hs * 0.68f}, {0.22f, hs * 0.8f, 0.22f}, hair, {-15, 0, 0});
    }
    // The base is at hs + 0.14 and the hair's top at hs * 1.1 + 0.1, so the crest is rooted in the
    // hair only for heads larger than 0.4.
    if (HasTag(acc, "mohawk")) head.Box({0, hs + 0.35f, -0.05f}, {0.16f, 0.42f, hs * 0.9f}, accent);
    if (HasTag(acc, "goggles")) {
        head.Box({0, hs * 0.82f, 0}, {hs * 1.06f, 0.12f, hs * 0.98f}, dark);
        // The lenses start at hs * 0.72, just above the eyes' top at hs * 0.68, so the goggles
        // rest on the forehead and leave the eyes in view.
        for (float ex : {-hs * 0.22f, hs * 0.22f})
            head.Box({ex, hs * 0.82f, hs * 0.48f + 0.02f}, {hs * 0.3f, hs * 0.2f, 0.06f}, Color::Hex(0x4cc9f0));
    }
    if (HasTag(acc, "headband")) {
        head.Box({0, hs * 0.86f, 0}, {hs * 1.06f, 0.1f, hs * 0.98f}, accent);
        head.Box({0.1f, hs * 0.75f, -hs * 0.5f - 0.05f}, {0.08f, 0.3f, 0.05f}, accent, {0, 0, 20});
    }
    if (HasTag(acc, "jackal")) {
        // A tall pointed mask over the head: ears up, a snout ahead.
        for (float ex : {-hs * 0.3f, hs * 0.3f}) {
            // The tilt changes sign with the side, so the ears mirror each other and their tips
            // lean outwards.
            head.Box({ex, hs + 0.35f, -0.05f}, {0.16f, 0.55f, 0.12f}, hair, {0, 0, ex > 0 ? -8.0f : 8.0f});
            head.Box({ex, hs + 0.32f, 0.02f}, {0.08f, 0.38f, 0.04f}, accent, {0, 0, ex > 0 ? -8.0f : 8.0f});
        }
        head.Box({0, hs * 0.42f, hs * 0.55f}, {hs * 0.36f, hs * 0.26f, 0.3f}, hair);
        head.Box({0, hs + 0.12f, 0}, {hs * 1.1f, 0.08f, hs}, look.Get("shirt", 0xe9c46a));
    }
    if (HasTag(acc, "longHair")) {
        head.Box({0, hs * 0.45f, -hs * 0.5f}, {hs * 1.15f, hs * 1.1f, 0.2f}, hair);
        for (float ex : {-hs * 0.56f, hs * 0.56f})
            head.Box({ex, hs * 0.4f, -0.05f}, {0.1f, hs * 0.95f, hs * 0.7f}, hair);
    }
    if (HasTag(acc, "shades")) {
        // The front face must lie ahead of the eye glints, which end at hs * 0.46 + 0.04: about
        // 0.393 against 0.371 for a head of 0.72.
        head.Box({0, hs * 0.6f, hs * 0.47f + 0.03f}, {hs * 0.8f, hs * 0.18f, 0.05f}, dark);
        head.Box({0, hs * 0.66f, hs * 0.47f + 0.06f}, {hs * 0.7f, 0.03f, 0.02f}, accent);
    }
    // Large enough to swallow the crown of a "cap", leaving little but its brim, so the two tags
    // do not combine well.
    if (HasTag(acc, "afro")) head.Box({0, hs + 0.22f, -0.04f}, {hs * 1.35f, hs * 0.65f, hs * 1.2f}, hair);
    if (HasTag(acc, "moustache")) head.Box({0, hs * 0.4f, hs * 0.47f + 0.02f}, {hs * 0.55f, hs * 0.1f, 0.05f}, hair);
    head.Attach(r.head, kMaterial);

    // Arms: sleeve, forearm, hand.
    for (GameObject* arm : {r.armL, r.armR}) {
        PartMesh m;
        const float aw = s.armWidth, al = s.armLength;
        // The boxes run down from the joint's origin, so a rotation swings the arm from the
        // shoulder. There is no elbow: sleeve, forearm and hand are one rigid mesh, overlapping
        // slightly to hide the seams.
        m.Box({0, -al * 0.22f, 0}, {aw, al * 0.46f, aw}, shirt);
        m.Box({0, -al * 0.68f, 0}, {aw * 0.85f, al * 0.48f, aw * 0.85f}, skin);
        m.Box({0, -al + 0.04f, 0}, {aw, aw * 0.9f, aw}, skin);
        m.Attach(arm, kMaterial);
    }
    // Legs: trousers and big shoes.
    for (GameObject* leg : {r.legL, r.legR}) {
        PartMesh m;
        const float lw = s.legWidth, ll = s.legLength;
        // Runs from 0.01 above the joint to 0.15 above the leg's end, which tucks it 0.03 into the
        // shoe.
        m.Box({0, -(ll - 0.16f) * 0.5f, 0}, {lw, ll - 0.14f, lw}, pants);
        m.Box({0, -ll + 0.09f, 0.07f}, {lw * 1.15f, 0.18f, lw * 1.8f}, shoes);
        // The sole ends 0.005 below legLength, but the leg joint sits 0.02 above the hips, so at
        // rest the feet are 0.015 above the root's origin whatever the leg length.
        m.Box({0, -ll + 0.02f, 0.07f}, {lw * 1.18f, 0.05f, lw * 1.85f}, dark);
        m.Attach(leg, kMaterial);
    }

    // Menu props: on the body in the menu, hidden when the run starts.
    for (const std::string& p : look.menuProps) {
        if (p == "headphones") {
            GameObject* o = Joint(w, &r.head->transform(), "Headphones", {}, layer);
            PartMesh m;
            m.Box({0, hs + 0.24f, 0}, {hs * 1.15f, 0.1f, 0.14f}, dark);
            for (float ex : {-hs * 0.55f, hs * 0.55f}) m.Box({ex, hs * 0.6f, 0}, {0.14f, 0.32f, 0.32f}, accent);
            m.Attach(o, kMaterial);
            r.menuProps.push_back(o);
        } else if (p == "skateboard") {
            // Hung at hand height by armLength, so the board follows the right hand for any arm.
            // It stands on end, its long side along the arm.
            GameObject* o = Joint(w, &r.armR->transform(), "Skateboard", {0.15f, -s.armLength + 0.1f, 0}, layer);
            PartMesh m;
            m.Box({0.1f, 0, 0}, {0.1f, 1.3f, 0.45f}, accent, {0, 0, 0});
            for (float y : {-0.45f, 0.45f}) m.Box({0.2f, y, 0}, {0.12f, 0.12f, 0.5f}, dark);
            m.Attach(o, kMaterial);
            r.menuProps.push_back(o);
        } else if (p == "staff") {
            GameObject* o = Joint(w, &r.armR->transform(), "Staff", {0.05f, -s.armLength, 0.05f}, layer);
            PartMesh m;
            // The length is fixed. With the default shape the foot comes to 0.9 + 0.83 - 0.8 - 0.9
            // = 0.03 above the ground at rest; other proportions lift or sink it.
            m.Box({0, 0.2f, 0}, {0.09f, 2.2f, 0.09f}, Color::Hex(0x8b5e34));
            for (float y : {-0.75f, 1.15f}) m.Box({0, y, 0}, {0.12f, 0.12f, 0.12f}, accent);
            m.Attach(o, kMaterial);
            r.menuProps.push_back(o);
        } else if (p == "ankh") {
            GameObject* o = Joint(w, &r.armR->transform(), "Ankh", {0.1f, -s.armLength - 0.1f, 0.1f}, layer);
            PartMesh m;
            m.Box({0, -0.25f, 0}, {0.08f, 0.5f, 0.08f}, Color::Hex(0xffc21a));
            m.Box({0, -0.12f, 0}, {0.34f, 0.07f, 0.08f}, Color::Hex(0xffc21a));
            m.Box({0, 0.08f, 0}, {0.22f, 0.26f, 0.08f}, Color::Hex(0xffc21a));
            m.Attach(o, kMaterial);
            r.menuProps.push_back(o);
        } else if (p == "guitar") {
            // Hangs on the torso, not a hand, so arm swings leave it in place; the offset from td
            // keeps it ahead of the chest stripe.
            GameObject* o = Joint(w, &r.torso->transform(), "Guitar", {0, th * 0.45f, td * 0.5f + 0.18f}, layer);
            PartMesh m;
            m.Box({-0.1f, -0.1f, 0}, {0.62f, 0.5f, 0.14f}, accent, {0, 0, 30});
            m.Box({0.38f, 0.32f, 0}, {0.12f, 0.8f, 0.08f}, Color::Hex(0x6b3e26), {0, 0, 30});
            m.Box({0, th * 0.2f, -0.05f}, {0.06f, th * 0.9f, 0.04f}, dark, {0, 0, -35});
            m.Attach(o, kMaterial);
            r.menuProps.push_back(o);
        } else if (p == "ball") {
            GameObject* o = Joint(w, &r.armR->transform(), "Ball", {0.1f, -s.armLength - 0.1f, 0.1f}, layer);
            PartMesh m;
            m.Cyl({0, -0.25f, 0}, 0.3f, 0.5f, 8, Color::Hex(0xff6b35));
            m.Box({0, 0, 0}, {0.62f, 0.05f, 0.62f}, dark);
            m.Attach(o, kMaterial);
            r.menuProps.push_back(o);
        }
    }
    return r;
}

}  // namespace td::charbuild
