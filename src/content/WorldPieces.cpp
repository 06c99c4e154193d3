// Obstacles and pick-ups. Their looks are fixed across the scenery sets
// (only the big blocks and train cars take the set's colours), so the
// player learns them once: red and white at knee height means jump, a blue
// board with a yellow fringe means roll, a yellow ramp means climb.
#include <cmath>

#include "content/WorldBuild.h"
#include "engine/math/Math.h"

namespace td::worldbuild {

namespace {

constexpr Color kRed = Color::Hex(0xe63946);
constexpr Color kWhite = Color::Hex(0xfff8ec);
constexpr Color kBlue = Color::Hex(0x1d6fb8);
constexpr Color kYellow = Color::Hex(0xffc43d);
constexpr Color kDark = Color::Hex(0x2b2d42);
constexpr Color kSteel = Color::Hex(0xb8c0c8);
constexpr Color kGlass = Color::Hex(0x9bd4f0);
constexpr Color kLampGlow = Color::Hex(0xfff2b0);

// Degrees per radian. Angles from atan2 are multiplied by it before they go to the builder, which
// is given degrees; angles for sin and cos are divided by it.
constexpr float kRadToDeg = 57.29578f;

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Obstacle models stand on y 0 with their origin at the middle of their length, and their front
// faces negative z. The red board spans y 0.52 to 1.0, flush with the post tops, which is also the
// top of the collider for this kind.
void BarrierLow(PropBuilder& b) {
    const float top = 1.0f;  // knee high: tuning::kLowBarrierHeight
    for (float x : {-1.5f, 1.5f}) {
        b.Box({x, top * 0.5f, 0}, {0.22f, top, 0.22f}, kWhite);
        b.Box({x, 0.06f, 0}, {0.5f, 0.12f, 0.6f}, kDark);
    }
    b.Box({0, 0.76f, 0}, {3.4f, 0.48f, 0.24f}, kRed);
    // The stripes reach 0.03 in front of the board, whose face is at z -0.12. Set level with it,
    // the two colours would flicker through each other.
    for (float x : {-1.05f, 0.0f, 1.05f}) b.Box({x, 0.76f, -0.13f}, {0.42f, 0.48f, 0.04f}, kWhite);
    b.Box({0, 0.32f, 0}, {3.0f, 0.12f, 0.14f}, kWhite);
}

// The gap to roll through is set by the fringe, whose lower edge is at y 1.4, and the top beam
// ends at 3.6. ObstacleColliders uses the same two heights, so a change here needs one there.
void BarrierHigh(PropBuilder& b) {
    for (float x : {-1.6f, 1.6f}) {
        b.Box({x, 1.8f, 0}, {0.28f, 3.6f, 0.28f}, kWhite);
        b.Box({x, 0.06f, 0}, {0.6f, 0.12f, 0.7f}, kDark);
    }
    b.Box({0, 2.0f, 0}, {3.4f, 1.0f, 0.3f}, kBlue);
    // The fringe along the bottom edge says "under here".
    for (int i = 0; i < 8; ++i) {
        // Eight pieces 0.42 wide at a step of 0.425 run from x -1.70 to 1.695, the width of the
        // board above them.
        const float x = -1.49f + 0.425f * static_cast<float>(i);
        b.Box({x, 1.5f, 0}, {0.42f, 0.2f, 0.32f}, i % 2 ? kDark : kYellow);
    }
    b.Box({0, 2.0f, -0.17f}, {2.6f, 0.14f, 0.04f}, kWhite);
    b.Box({0, 3.45f, 0}, {3.6f, 0.3f, 0.34f}, kBlue);
    // 32 is scaled to 9.6 degrees. A bar 3.1 long then rises and falls about 0.26 around y 2.97,
    // which keeps the cross between the board's top at 2.5 and the beam's underside at 3.3.
    for (float a : {-32.0f, 32.0f}) b.Box({0, 2.97f, 0}, {3.1f, 0.12f, 0.12f}, kWhite, {0, 0, a * 0.3f});
}

// The slope climbs from the ground at the near end, z -length/2, to full height at the far end.
// Height is fixed, so a shorter ramp is a steeper one: length 8 gives about 24 degrees.
void Ramp(PropBuilder& b, float length) {
    const float h = 3.6f;  // level with a train roof
    b.Piece(meshkit::Wedge(kObstacleWidth, h, length, kYellow), {0, 0, 0}, {}, "Wedge");
    const float slope = std::atan2(h, length) * kRadToDeg;
    const float along = std::sqrt(h * h + length * length);
    // Unit vector square to the slope, pointing up and back towards the runner. It is used to lift
    // the strips off the face.
    const Vec3 n{0, length / along, -h / along};
    // Places eight strips, at 0.08 to 0.92 of the way up. Each centre is lifted 0.04 along the
    // normal, and a strip is 0.06 thick, so its underside clears the yellow face by 0.01.
    for (float t = 0.08f; t < 0.98f; t += 0.12f) {
        const Vec3 p{0, h * t, -length * 0.5f + length * t};
        b.Box(p + n * 0.04f, {3.0f, 0.06f, 0.32f}, kDark, {-slope, 0, 0});
    }
    for (float x : {-1.72f, 1.72f}) b.Box({x, 0.3f, 0}, {0.06f, 0.6f, length * 0.9f}, kDark);
}

// The roof's upper side is at y 3.6, the same as the ramp's high end and the collider's top; all
// three must change together. Details are placed from the two ends, so they follow whatever length
// the layout asks for.
void Train(const SetStyle& s, PropBuilder& b, float length) {
    const Color body = s.C("train", 0x3d5a80), band = s.C("trainBand", 0xffc43d), roof = s.C("trainRoof", 0xe0e1dd);
    b.Box({0, 1.9f, 0}, {3.4f, 3.2f, length}, body);
    b.Box({0, 3.45f, 0}, {3.1f, 0.3f, length - 0.4f}, roof);
    // Roof detail, seen from above when running on top.
    for (float z = -length * 0.5f + 2.0f; z < length * 0.5f - 1.5f; z += 4.0f)
        b.Box({0, 3.62f, z}, {1.4f, 0.06f, 1.6f}, body);
    for (float x : {-1.3f, 1.3f}) b.Box({x, 3.62f, 0}, {0.14f, 0.06f, length - 0.8f}, band);
    // Slightly wider than the 3.4 body, so the stripe shows 0.03 proud on both sides without a
    // piece for each.
    b.Box({0, 1.25f, 0}, {3.46f, 0.35f, length - 0.3f}, band);
    // Windows along both sides, and the driver's face at the front.
    for (float z = -length * 0.5f + 1.6f; z < length * 0.5f - 1.2f; z += 2.4f)
        for (float x : {-1.72f, 1.72f}) b.Box({x, 2.35f, z}, {0.05f, 0.9f, 1.6f}, kGlass);
    // Front pieces are centred just beyond -length/2. Each cuts a little way into the body and
    // stands out in front of it, which leaves neither a gap nor a shared plane.
    b.Box({0, 2.4f, -length * 0.5f - 0.02f}, {2.6f, 1.0f, 0.05f}, kGlass);
    b.Box({0, 1.25f, -length * 0.5f - 0.03f}, {3.0f, 0.35f, 0.05f}, band);
    b.With(s.glow, true).Box({-1.1f, 0.75f, -length * 0.5f - 0.04f}, {0.5f, 0.3f, 0.05f}, kLampGlow);
    b.With(s.glow, true).Box({1.1f, 0.75f, -length * 0.5f - 0.04f}, {0.5f, 0.3f, 0.05f}, kLampGlow);
    for (float z : {-length * 0.5f + 2.5f, length * 0.5f - 2.5f}) b.Box({0, 0.18f, z}, {2.8f, 0.36f, 3.0f}, kDark);
}

// A pile of cardboard boxes: the runner can plough through it, slowed.
// Brown and soft-edged, nothing like the hard red-and-white barrier.
void Boxes(PropBuilder& b) {
    const Color card = Color::Hex(0xc68b59), tape = Color::Hex(0xf1dca7), dark = Color::Hex(0x8a5a36);
    const struct {
        Vec3 at, size;
        float yaw;
    } pile[] = {{{-1.0f, 0.35f, 0}, {1.2f, 0.7f, 1.0f}, 8},
                {{0.3f, 0.4f, 0.1f}, {1.3f, 0.8f, 1.1f}, -6},
                {{1.3f, 0.3f, -0.1f}, {0.9f, 0.6f, 0.9f}, 14},
                {{-0.4f, 1.0f, 0}, {1.0f, 0.6f, 0.9f}, -12},
                {{0.8f, 1.05f, 0.05f}, {0.8f, 0.5f, 0.7f}, 20}};
    for (const auto& p : pile) {
        b.Box(p.at, p.size, card, {0, p.yaw, 0});
        b.Box(p.at + Vec3{0, p.size.y * 0.5f, 0}, {0.2f, 0.03f, p.size.z + 0.02f}, tape, {0, p.yaw, 0});
        b.Box(p.at - Vec3{0, p.size.y * 0.5f - 0.03f, 0}, {p.size.x + 0.02f, 0.06f, p.size.z + 0.02f}, dark,
              {0, p.yaw, 0});
    }
}

// A roadworks fence: orange and white boards on black feet, a lamp on each
// end. Any touch brings the runner down, so it is striped like a warning.
void RoadworksFence(const SetStyle& s, PropBuilder& b) {
    const Color orange = Color::Hex(0xff7b00);
    for (float x : {-1.55f, 1.55f}) {
        b.Box({x, 0.08f, 0}, {0.4f, 0.16f, 0.9f}, kDark);
        b.Box({x, 0.65f, 0}, {0.12f, 1.2f, 0.12f}, kDark);
        b.With(s.glow, true).Box({x, 1.35f, 0}, {0.26f, 0.22f, 0.26f}, Color::Hex(0xffb000));
    }
    for (float y : {0.55f, 1.0f}) {
        b.Box({0, y, 0}, {3.3f, 0.3f, 0.08f}, kWhite);
        for (int i = 0; i < 5; ++i)
            b.Box({-1.32f + 0.66f * static_cast<float>(i), y, -0.05f}, {0.33f, 0.3f, 0.02f}, orange, {0, 0, 0});
    }
}

// The shape follows the set's track kind, while the collider is the same for all of them. Each
// variant therefore keeps its main body to the same 3.4 width and 3.6 height, with only thin trim
// or the bow going above. A track name without a branch gets the van.
void Block(const SetStyle& s, PropBuilder& b, float length) {
    const Color body = s.C("block", 0xf4a259), band = s.C("blockBand", 0xfff8ec);
    const std::string& track = s.set.track;
    if (track == "rails") {  // a shipping container, ribbed
        b.Box({0, 1.8f, 0}, {3.4f, 3.6f, length}, body);
        for (float z = -length * 0.5f + 0.4f; z < length * 0.5f; z += 0.7f)
            for (float x : {-1.72f, 1.72f}) b.Box({x, 1.8f, z}, {0.06f, 3.3f, 0.18f}, band);
        b.Box({0, 1.8f, -length * 0.5f - 0.03f}, {3.2f, 3.3f, 0.06f}, band);
        for (float x : {-0.5f, 0.5f}) b.Box({x, 1.8f, -length * 0.5f - 0.08f}, {0.08f, 3.0f, 0.06f}, kDark);
    } else if (track == "boardwalk") {  // stacked crates
        const Color crate = body, slat = band;
        b.Box({0, 1.0f, 0}, {3.4f, 2.0f, length}, crate);
        // The upper crate starts at y 2.0, where the lower one ends, and reaches 3.6. Its small
        // shift and shorter length make the stack look uneven.
        b.Box({0.2f, 2.8f, 0.1f}, {3.0f, 1.6f, length - 0.4f}, crate);
        for (float y : {0.5f, 1.5f, 2.4f, 3.2f}) b.Box({0, y, -length * 0.5f - 0.02f}, {3.0f, 0.12f, 0.06f}, slat);
        b.Box({0, 3.62f, 0.1f}, {2.8f, 0.04f, length - 0.6f}, slat);
    } else if (track == "gold") {  // a giant present
        b.Box({0, 1.8f, 0}, {3.4f, 3.6f, length}, body);
        // The ribbons are 0.04 larger than the box in the directions where they wrap it, so they
        // lie 0.02 above its faces.
        b.Box({0, 1.8f, 0}, {0.6f, 3.64f, length + 0.04f}, band);
        b.Box({0, 1.8f, 0}, {3.44f, 3.64f, 0.6f}, band);
        b.Box({-0.5f, 3.9f, 0}, {0.9f, 0.5f, 0.35f}, band, {0, 0, 30});
        b.Box({0.5f, 3.9f, 0}, {0.9f, 0.5f, 0.35f}, band, {0, 0, -30});
    } else {  // a delivery van, front to the runner
        // The cargo part leaves out the front 0.8, and the lower cab below fills the first 1.0. At
        // length 4 they cover z -1.2 to 2 and -2 to -1, overlapping by 0.2 so that no slit opens
        // between them.
        b.Box({0, 2.0f, 0.4f}, {3.4f, 3.2f, length - 0.8f}, body);
        b.Box({0, 1.3f, -length * 0.5f + 0.5f}, {3.4f, 1.8f, 1.0f}, body);
        b.Box({0, 2.8f, -length * 0.5f + 0.85f}, {3.0f, 1.0f, 0.3f}, kGlass, {-20, 0, 0});
        b.Box({0, 1.0f, -length * 0.5f - 0.01f}, {3.0f, 0.3f, 0.04f}, band);
        b.Box({0, 2.4f, 0.4f}, {3.46f, 0.5f, length - 1.2f}, band);
        b.With(s.glow, true).Box({-1.2f, 1.55f, -length * 0.5f - 0.02f}, {0.5f, 0.3f, 0.05f}, kLampGlow);
        b.With(s.glow, true).Box({1.2f, 1.55f, -length * 0.5f - 0.02f}, {0.5f, 0.3f, 0.05f}, kLampGlow);
        // Centre height equals the radius, so the wheels touch the ground. The 90 degree turn lays
        // the upright cylinder along x as an axle.
        for (float z : {-length * 0.5f + 0.9f, length * 0.5f - 0.9f})
            for (float x : {-1.5f, 1.5f}) b.Cylinder({x, 0.45f, z}, 0.45f, 0.4f, 8, kDark, {0, 0, 90});
        b.Box({0, 0.35f, 0}, {3.0f, 0.3f, length - 0.5f}, kDark);
    }
}

}  // namespace

// The same text gives the same number on each run and platform, which std::hash does not promise.
// Changing a constant or the order of xor and multiply changes the results, and empty text returns
// the start value.
uint64_t SeedOf(const std::string& text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Reading the bytes as unsigned matters: a signed char above 127 would extend its sign and
    // flip the upper bits of h. The multiplication is meant to wrap at 64 bits, which is well
    // defined for an unsigned type.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

void BuildObstacleModel(const SetStyle& s, const std::string& kind, float length, PropBuilder& b) {
    if (kind == "barrierLow")
        BarrierLow(b);
    else if (kind == "barrierHigh")
        BarrierHigh(b);
    else if (kind == "ramp")
        Ramp(b, length);
    else if (kind == "train")
        Train(s, b, length);
    else if (kind == "block")
        Block(s, b, length);
    else if (kind == "boxes")
        Boxes(b);
    else if (kind == "fence")
        RoadworksFence(s, b);
}

void BuildGateArch(PropBuilder& b) {
    const Color post = Color::Hex(0x3d405b), banner = Color::Hex(0xffc43d);
    for (float x : {-8.6f, 8.6f}) {
        b.Box({x, 4.0f, 0}, {0.9f, 8.0f, 0.9f}, post);
        b.Box({x, 0.2f, 0}, {1.4f, 0.4f, 1.4f}, kDark);
    }
    b.Box({0, 8.2f, 0}, {18.2f, 1.0f, 1.0f}, post);
    // A chequered banner under the beam: the finish line of a street race.
    for (int i = 0; i < 16; ++i)
        for (int row = 0; row < 2; ++row)
            b.Box({-7.5f + static_cast<float>(i), 7.45f - 0.5f * static_cast<float>(row), -0.5f}, {1.0f, 0.5f, 0.05f},
                  (i + row) % 2 ? kWhite : kDark);
    b.Box({0, 9.0f, -0.2f}, {6.0f, 0.8f, 0.3f}, banner);
}

void BuildTunnel(const SetStyle& s, PropBuilder& b, float length) {
    // A covered way of walls and roof ribs, open between the ribs: from a
    // flight overhead the track still shows through, and the runner coming
    // down between them lands on the road, not on a roof.
    const Color wall = s.C("tunnel", 0x6d597a), inner = Shade(wall, 0.55f), rim = s.C("tunnelRim", 0xffc43d);
    const float h = 12.5f, L = length;  // room for the camera over a runner on a train roof
    for (float side : {-1.0f, 1.0f}) {
        b.Box({side * 8.6f, h * 0.5f, L * 0.5f}, {0.8f, h, L}, wall);
        b.Box({side * 8.15f, h * 0.5f, L * 0.5f}, {0.1f, h, L}, inner);
    }
    for (float z = 2.5f; z < L - 1; z += 5.0f) {
        b.Box({0, h + 0.3f, z}, {18.0f, 0.6f, 0.9f}, wall);
        b.With(s.glow, true).Box({0, h - 0.1f, z}, {2.4f, 0.12f, 0.5f}, kLampGlow);
    }
    // The mouth, framed so it reads from far down the track.
    b.Box({0, h + 1.4f, -0.3f}, {19.4f, 1.2f, 0.7f}, rim);
    for (float side : {-1.0f, 1.0f}) b.Box({side * 9.2f, h * 0.5f + 0.3f, -0.3f}, {1.0f, h + 1.8f, 0.7f}, rim);
}

void BuildDrivingTrainLook(PropBuilder& b, float length) {
    // Always on: a yellow-and-black nose, so a train that drives at the
    // runner reads as one from far away, whatever the set's colours.
    const float front = -length * 0.5f - 0.06f;
    b.Box({0, 3.25f, front}, {3.3f, 0.3f, 0.05f}, kYellow);
    b.Box({0, 0.5f, front}, {3.3f, 0.5f, 0.05f}, kYellow);
    for (int i = 0; i < 5; ++i)
        b.Box({-1.3f + 0.65f * static_cast<float>(i), 0.5f, front - 0.02f}, {0.25f, 0.5f, 0.03f}, kDark, {0, 0, 35});
    for (float x : {-1.5f, 1.5f}) b.Box({x, 1.9f, front}, {0.3f, 2.9f, 0.05f}, kYellow);
}

void BuildTrainLights(PropBuilder& b, float length) {
    // Switched on with the horn: head lamps and their beams down the lane.
    const float front = -length * 0.5f - 0.1f;
    const Color beam = Color(1.0f, 0.95f, 0.6f, 0.35f);
    for (float x : {-1.1f, 1.1f}) {
        b.Box({x, 0.75f, front}, {0.8f, 0.55f, 0.08f}, Color::Hex(0xffffff));
        b.Box({x, 0.02f, front - 9.0f}, {1.4f, 0.02f, 18.0f}, beam);
    }
    b.Box({0, 3.0f, front}, {0.7f, 0.45f, 0.08f}, Color::Hex(0xffffff));
}

int ObstacleColliders(const std::string& kind, float length, ColliderBox out[2]) {
    if (kind == "barrierLow") {
        out[0] = {{0, 0.5f, 0}, {kObstacleWidth, 1.0f, 0.4f}, {}};
        return 1;
    }
    if (kind == "barrierHigh") {
        // From the fringe up past the top beam: rolling clears it, a jump does not.
        out[0] = {{0, 2.5f, 0}, {kObstacleWidth, 2.2f, 0.6f}, {}};
        return 1;
    }
    if (kind == "ramp") {
        const float h = 3.6f, thick = 0.6f;
        const float along = std::sqrt(h * h + length * length);
        const Vec3 n{0, length / along, -h / along};
        const float slope = std::atan2(h, length) * kRadToDeg;
        // The slope itself, its top face on the wedge's face ...
        out[0] = {Vec3{0, h * 0.5f, 0} - n * (thick * 0.5f), {kObstacleWidth, thick, along}, {-slope, 0, 0}};
        // ... and the solid under its high end, below the face everywhere.
        out[1] = {{0, 1.3f, length * 0.375f}, {kObstacleWidth, 2.6f, length * 0.25f}, {}};
        return 2;
    }
    if (kind == "boxes") {
        out[0] = {{0, 0.6f, 0}, {kObstacleWidth, 1.2f, length}, {}};
        return 1;
    }
    if (kind == "fence") {
        out[0] = {{0, 0.6f, 0}, {kObstacleWidth, 1.2f, 0.4f}, {}};
        return 1;
    }
    if (kind == "train" || kind == "block") {
        out[0] = {{0, 1.8f, 0}, {kObstacleWidth, 3.6f, length}, {}};
        return 1;
    }
    return 0;
}

// The quarter turn about x makes the discs face along the track. Each starts half its thickness
// before z 0 and so is centred there, and the inner one, 0.06 thicker, shows 0.03 on both faces.
void BuildCoinModel(PropBuilder& b) {
    b.Cylinder({0, 0, -0.08f}, 0.55f, 0.16f, 14, Color::Hex(0xf2a900), {90, 0, 0});
    b.Cylinder({0, 0, -0.11f}, 0.36f, 0.22f, 10, Color::Hex(0xffd54a), {90, 0, 0});
}

void BuildItemModel(const std::string& item, PropBuilder& b) {
    if (item == "magnet") {
        const Color red = Color::Hex(0xe53935);
        for (float x : {-0.36f, 0.36f}) {
            b.Box({x, 0.1f, 0}, {0.3f, 0.8f, 0.3f}, red);
            b.Box({x, 0.62f, 0}, {0.32f, 0.26f, 0.32f}, kSteel);
        }
        b.Box({0, -0.38f, 0}, {1.02f, 0.3f, 0.3f}, red);
    } else if (item == "sneaker") {
        const Color green = Color::Hex(0x43d17a);
        b.Box({0, -0.3f, 0}, {0.52f, 0.16f, 1.05f}, kWhite);
        b.Box({0, 0.0f, -0.1f}, {0.48f, 0.45f, 0.7f}, green);
        b.Box({0, -0.08f, 0.38f}, {0.46f, 0.3f, 0.35f}, green);
        b.Box({0, 0.1f, -0.46f}, {0.5f, 0.2f, 0.12f}, kYellow);
        b.Cylinder({0, -0.6f, 0}, 0.16f, 0.22f, 6, kYellow);
    } else if (item == "jetpack") {
        const Color tank = Color::Hex(0xff6b35);
        for (float x : {-0.27f, 0.27f}) {
            b.Cylinder({x, -0.45f, 0}, 0.22f, 0.9f, 8, tank);
            b.Cylinder({x, -0.7f, 0}, 0.14f, 0.25f, 6, kYellow);
        }
        b.Box({0, 0, 0.12f}, {0.5f, 0.8f, 0.3f}, kSteel);
    } else if (item == "trampoline") {
        b.Cylinder({0, -0.1f, 0}, 0.65f, 0.12f, 10, Color::Hex(0x3a86ff));
        b.Cylinder({0, -0.06f, 0}, 0.5f, 0.12f, 10, kDark);
        for (float a = 0; a < 360; a += 90) {
            const float r = a / kRadToDeg;
            b.Box({std::cos(r) * 0.5f, -0.4f, std::sin(r) * 0.5f}, {0.1f, 0.6f, 0.1f}, kSteel);
        }
    } else if (item == "xpoint" || item == "scoreBooster") {
        b.Cylinder({0, 0, -0.09f}, 0.58f, 0.18f, 8, Color::Hex(0x9b5de5), {90, 0, 0});
        b.Box({0, 0, -0.12f}, {0.6f, 0.14f, 0.06f}, kWhite, {0, 0, 45});
        b.Box({0, 0, -0.12f}, {0.6f, 0.14f, 0.06f}, kWhite, {0, 0, -45});
    } else if (item == "key") {
        const Color cyan = Color::Hex(0x4cc9f0);
        b.Cylinder({0, 0.35f, -0.06f}, 0.28f, 0.12f, 8, cyan, {90, 0, 0});
        b.Box({0, -0.15f, 0}, {0.14f, 0.8f, 0.12f}, cyan);
        b.Box({0.14f, -0.45f, 0}, {0.18f, 0.1f, 0.12f}, cyan);
        b.Box({0.14f, -0.3f, 0}, {0.14f, 0.1f, 0.12f}, cyan);
    } else if (item == "mysteryBox" || item == "boxBonus") {
        const Color box = item == "boxBonus" ? Color::Hex(0xf7b801) : Color::Hex(0x7b2cbf);
        const Color ribbon = item == "boxBonus" ? Color::Hex(0xe63946) : Color::Hex(0xffd54a);
        b.Box({0, 0, 0}, {0.9f, 0.9f, 0.9f}, box);
        b.Box({0, 0, 0}, {0.2f, 0.94f, 0.94f}, ribbon);
        b.Box({0, 0, 0}, {0.94f, 0.94f, 0.2f}, ribbon);
    } else if (item == "hoverboard" || item == "headStart" || item == "hoverbike") {
        b.Box({0, 0, 0}, {0.5f, 0.1f, 1.3f}, Color::Hex(0xff006e));
        b.Box({0, 0.06f, 0}, {0.3f, 0.04f, 1.0f}, kYellow);
    } else if (item == "roadBonus") {
        const Color bands[] = {Color::Hex(0xe63946), Color::Hex(0xffc43d), Color::Hex(0x43d17a), Color::Hex(0x3a86ff)};
        for (int i = 0; i < 4; ++i)
            b.Cylinder({0, 0, -0.05f}, 0.7f - 0.12f * static_cast<float>(i), 0.1f + 0.03f * static_cast<float>(i), 12,
                       bands[i], {90, 0, 0});
    } else if (item == "balloon") {
        // A hot-air balloon: striped envelope high over a basket, so that
        // when the runner takes it the envelope floats above its head.
        const Color red = Color::Hex(0xe63946), gold = Color::Hex(0xffc43d);
        const struct {
            float y, r, h;
        } rings[] = {{2.6f, 0.45f, 0.3f},  {2.9f, 0.9f, 0.35f}, {3.25f, 1.2f, 0.5f}, {3.75f, 1.3f, 0.6f},
                     {4.35f, 1.2f, 0.45f}, {4.8f, 0.9f, 0.3f},  {5.1f, 0.5f, 0.2f}};
        int i = 0;
        for (const auto& r : rings) b.Cylinder({0, r.y, 0}, r.r, r.h, 10, i++ % 2 ? gold : red);
        for (float x : {-0.35f, 0.35f})
            for (float z : {-0.35f, 0.35f}) b.Box({x, 1.05f, z}, {0.04f, 3.1f, 0.04f}, kDark);
        b.Box({0, -0.75f, 0}, {0.9f, 0.5f, 0.9f}, Color::Hex(0x8d5524));
        b.Box({0, -0.48f, 0}, {0.96f, 0.08f, 0.96f}, Color::Hex(0x5a3416));
    }
    // Track markers (gates, tunnel ends, mission and challenge tokens) get
    // their models elsewhere or have none.
}

}  // namespace td::worldbuild
