// The look of each scenery set: the surface under the lanes, what lines
// the track on both sides, and the small props along it. Everything here is
// static and merged per segment (but the signal lamps, which change); the
// set's palette colours it.
#include <algorithm>
#include <cmath>

#include "content/WorldBuild.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "world/ChangeLightFence.h"

namespace td::worldbuild {

namespace {

// Builds the scenery of one track segment by adding boxes, cylinders and prisms to a PropBuilder.
// Four entry points split the work: BuildTrackSurface lays the ground, BuildSides the rows beyond
// it, BuildLandmark at most one large structure and BuildProps the small repeated pieces. The
// first two pick a builder from the set's track and side names, the other two from names held by
// the segment. Pieces are placed about the segment's middle, so z runs from minus half its length
// to plus half, while traps are measured from its start. Random choices draw on the caller's Rng,
// so an added or reordered draw changes what later pieces get.
constexpr float kRadToDeg = 57.29578f;

// Scales the three colour channels and leaves alpha alone. Factors above 1 brighten, as with the
// 1.25 used for glints on the sea, and nothing here clamps the result.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The list needs at least one colour, and the index stays in bounds only if the integer Range
// leaves out its upper limit. The three-colour arrays further down, indexed by Range(0, 3), lean
// on the same rule.
Color Pick(const std::vector<Color>& list, Rng& rng) {
    return list[static_cast<size_t>(rng.Range(0, static_cast<int>(list.size())))];
}

// ---------------------------------------------------------------- surfaces

void Road(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng) {
    const float L = seg.length, h = L * 0.5f;
    // The slab is centred 0.3 down and is 0.6 thick, so its top lies at y = 0. The other surfaces
    // keep their running level there too, and the paint and rails are stacked upwards from it in
    // steps of a few hundredths.
    b.Box({0, -0.3f, 0}, {15.6f, 0.6f, L}, s.C("track", 0x5a5a66));
    const Color line = s.C("line", 0xfff6e0);
    for (float x : {-2.5f, 2.5f})
        for (float z = -h + 1.0f; z + 3.0f <= h; z += 6.0f) b.Box({x, 0.015f, z + 1.5f}, {0.22f, 0.05f, 3.0f}, line);
    // The stripes top out at 0.045 against 0.04 for the lane dashes, so the two don't share a
    // plane where they cross. The margin of 6 at both ends needs a segment longer than 12.
    if (rng.Value() < 0.35f) {  // a zebra crossing
        const float z = rng.Range(-h + 6, h - 6);
        // Twelve stripes, from -6.6 to 6.6 in steps of 1.2. The limit is 6.7 so that rounding in
        // the repeated additions can't drop the last one.
        for (float x = -6.6f; x <= 6.7f; x += 1.2f) b.Box({x, 0.02f, z}, {0.7f, 0.05f, 3.0f}, line);
    }
    // Tram rails let into the street where trams run: a lane with rails may
    // bring a train driving at the runner.
    const Color rail = s.C("rail", 0xd9d2c5), groove = Shade(s.C("track", 0x5a5a66), 0.7f);
    for (int lane : seg.rails)
        for (float dx : {-0.75f, 0.75f}) {
            // The groove tops out at 0.02 and the rail at 0.04, and the groove is 0.2 wider, which
            // leaves a dark strip of 0.1 showing on both sides of the rail.
            b.Box({LaneX(lane) + dx, 0.005f, 0}, {0.34f, 0.03f, L}, groove);
            b.Box({LaneX(lane) + dx, 0.02f, 0}, {0.14f, 0.04f, L}, rail);
        }
    const Color curbA = s.C("curb", 0xe63946), curbB = s.C("curbAlt", 0xfff6e0);
    for (float side : {-1.0f, 1.0f}) {
        int i = 0;
        // The small allowance in the limit stops rounding from adding one more block past the end.
        // Colours restart with curbB in each segment, so they alternate across a join only when
        // the length is a multiple of 4: at length 20 the tenth block is curbA and the next
        // segment opens with curbB.
        for (float z = -h; z < h - 0.01f; z += 2.0f, ++i)
            b.Box({side * 7.85f, 0.2f, z + 1.0f}, {0.5f, 0.4f, 2.0f}, i % 2 ? curbA : curbB);
        // The walk spans 8.1 to 12.1 from the centre line, starting where the curb ends, and its
        // top is at 0.3. That height is why lamps and hydrants start at y = 0.3.
        b.Box({side * 10.1f, 0.15f, 0}, {4.0f, 0.3f, L}, s.C("walk", 0xe9c46a));
        const Color joint = Shade(s.C("walk", 0xe9c46a), 0.85f);
        for (float z = -h + 2.0f; z < h; z += 3.0f) b.Box({side * 10.1f, 0.31f, z}, {4.0f, 0.02f, 0.08f}, joint);
    }
}

// The layers are sunk into each other rather than stacked edge to edge: the bed tops out at 0.05,
// sleepers run from 0.04 to 0.16 and rails from 0.14 to 0.30. Moving one layer up or down by more
// than those small overlaps opens a gap.
void Rails(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng&) {
    const float L = seg.length, h = L * 0.5f;
    b.Box({0, -0.3f, 0}, {15.6f, 0.6f, L}, s.C("gravel", 0x8d7b68));
    const Color bed = s.C("ballast", 0x6e6259), sleeper = s.C("sleeper", 0x6b3a2e), rail = s.C("rail", 0xd9d2c5);
    for (int lane = -1; lane <= 1; ++lane) {
        const float x = LaneX(lane);
        b.Box({x, 0.02f, 0}, {3.8f, 0.06f, L}, bed);
        for (float z = -h + 0.8f; z < h; z += 1.6f) b.Box({x, 0.1f, z}, {3.0f, 0.12f, 0.45f}, sleeper);
        for (float dx : {-0.75f, 0.75f}) b.Box({x + dx, 0.22f, 0}, {0.14f, 0.16f, L}, rail);
    }
    const Color wall = s.C("wall", 0xc9b79c), top = s.C("wallTop", 0xffc43d);
    for (float side : {-1.0f, 1.0f}) {
        b.Box({side * 8.1f, 0.6f, 0}, {0.6f, 1.2f, L}, wall);
        b.Box({side * 8.1f, 1.25f, 0}, {0.7f, 0.12f, L}, top);
        // Reaches from 8.3 to 15.7 with its top at 0.1. The ground laid by Warehouses starts at 15
        // with its top at -0.05, so the two overlap without sharing a plane.
        b.Box({side * 12.0f, -0.05f, 0}, {7.4f, 0.3f, L}, s.C("yard", 0xa68a64));
    }
}

void Boardwalk(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng&) {
    const float L = seg.length, h = L * 0.5f;
    const Color a = s.C("plank", 0xd4a373), c = s.C("plankAlt", 0xc38e5f);
    int i = 0;
    // Planks are 0.74 deep at a pitch of 0.8, so a gap of 0.06 is left between neighbours. The
    // allowance of 0.01 keeps rounding from adding a plank beyond the end.
    for (float z = -h; z < h - 0.01f; z += 0.8f, ++i) b.Box({0, -0.15f, z + 0.4f}, {15.6f, 0.3f, 0.74f}, i % 2 ? a : c);
    // The dark layer begins at -0.3, exactly where the planks end, and is what shows through the
    // gaps between them.
    b.Box({0, -0.5f, 0}, {15.4f, 0.4f, L}, Shade(c, 0.55f));
    const Color post = s.C("railing", 0xfff8ec), rope = s.C("rope", 0x2a9d8f);
    for (float side : {-1.0f, 1.0f}) {
        // Starting half a pitch in keeps the posts 2.5 apart across a join when the length is a
        // multiple of 2.5.
        for (float z = -h + 1.25f; z < h; z += 2.5f) b.Box({side * 7.95f, 0.6f, z}, {0.2f, 1.2f, 0.2f}, post);
        b.Box({side * 7.95f, 1.18f, 0}, {0.26f, 0.12f, L}, post);
        b.Box({side * 7.95f, 0.7f, 0}, {0.1f, 0.1f, L}, rope);
    }
}

// x from, x to of a lane's column of the road, out to the edge for the
// outer lanes.
std::pair<float, float> ColumnOf(int lane, float halfWidth) {
    if (lane < 0) return {-halfWidth, -2.5f};
    if (lane > 0) return {2.5f, halfWidth};
    return {-2.5f, 2.5f};
}

// Here z is measured from the start of the segment, as in TrapData, not from its middle. Both
// comparisons are strict, so merely touching doesn't count: with a trap from 20 to 28, a mark from
// 28 to 29.6 is not over it.
bool OverTrap(const SegmentData& seg, int lane, float zNear, float zFar) {
    for (const TrapData& t : seg.traps)
        if (t.lane == lane && zFar > t.z && zNear < t.z + t.length) return true;
    return false;
}

void GoldRoad(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng&) {
    const float L = seg.length, h = L * 0.5f;
    const Color gold = s.C("gold", 0xffc93c), edge = s.C("goldEdge", 0xff4fa3), lane = s.C("laneGlow", 0xfff3b0);
    // Without traps one slab across all lanes does the job of the three columns below. Both
    // branches give the same outline: a top layer 7.8 to each side and a narrower one 6.5 to each
    // side beneath it.
    if (seg.traps.empty()) {
        b.Box({0, -0.4f, 0}, {15.6f, 0.8f, L}, gold);
        b.Box({0, -1.2f, 0}, {13.0f, 0.8f, L}, Shade(edge, 0.7f));
    } else {
        // Lane by lane, with holes where the trap pieces sit (they are
        // built apart, so they can fall away).
        for (int l = -1; l <= 1; ++l)
            for (auto [zNear, zFar] : FirmSpans(seg, l)) {
                // FirmSpans counts from the segment's start, the builder from its middle, hence
                // the shift by h. In a segment 60 long, a span from 0 to 20 becomes a box 20 long
                // centred at -20.
                const float zc = (zNear + zFar) * 0.5f - h, len = zFar - zNear;
                const auto top = ColumnOf(l, 7.8f), under = ColumnOf(l, 6.5f);
                // The columns meet at 2.5 to either side, so at full width they are 5.3, 5 and 5.3
                // wide and add up to the 15.6 of the single slab.
                b.Box({(top.first + top.second) * 0.5f, -0.4f, zc}, {top.second - top.first, 0.8f, len}, gold);
                b.Box({(under.first + under.second) * 0.5f, -1.2f, zc}, {under.second - under.first, 0.8f, len},
                      Shade(edge, 0.7f));
            }
    }
    for (float x : {-2.5f, 2.5f})
        for (float z = -h + 1.0f; z < h; z += 4.0f) {
            // No lane mark hanging over a trap's hole.
            const int left = x < 0 ? -1 : 0, right = left + 1;
            // The mark is 1.6 long and centred on z. Adding h turns its two ends into distances
            // from the segment's start, which is what OverTrap expects.
            const float zn = z + h - 0.8f, zf = z + h + 0.8f;
            // A mark straddles the border of two lanes, so a hole in either one would leave half
            // of it hanging in the air. At x = -2.5 the lanes are -1 and 0, at 2.5 they are 0 and
            // 1.
            if (OverTrap(seg, left, zn, zf) || OverTrap(seg, right, zn, zf)) continue;
            b.Box({x, 0.02f, z}, {0.35f, 0.05f, 1.6f}, lane);
        }
    for (float side : {-1.0f, 1.0f}) {
        // The edges run the whole length even beside a trap, since only the lane columns are cut.
        b.Box({side * 7.95f, 0.35f, 0}, {0.5f, 0.7f, L}, edge);
        for (float z = -h + 2.0f; z < h; z += 4.0f)
            b.With(s.glow, true).Box({side * 7.95f, 0.78f, z}, {0.4f, 0.16f, 0.4f}, lane);
    }
}

}  // namespace

// Returns the solid stretches of one lane in rising order, measured from the segment's start. It
// gathers the lane's holes, sorts them and sweeps forward, with z holding the end of the ground
// already dealt with. A lane without traps yields one span of the full length, and one wholly
// covered by traps yields none. GoldRoad builds a slab for each span.
std::vector<std::pair<float, float>> FirmSpans(const SegmentData& seg, int lane) {
    std::vector<std::pair<float, float>> holes;
    // Clipping keeps a hole inside the segment when its trap runs over the end: at length 60, a
    // trap at 55 that is 10 long cuts from 55 to 60.
    for (const TrapData& t : seg.traps)
        if (t.lane == lane) holes.emplace_back(std::max(t.z, 0.0f), std::min(t.z + t.length, seg.length));
    // The sweep needs the holes by rising start, and traps may be listed in any order.
    std::sort(holes.begin(), holes.end());
    std::vector<std::pair<float, float>> firm;
    float z = 0;
    for (auto [a, b] : holes) {
        if (a > z + 1e-3f) firm.emplace_back(z, a);
        // Taking the larger end handles holes that overlap or lie inside one another. At length
        // 60, holes 10 to 18 and 15 to 25 give the firm spans 0 to 10 and 25 to 60; setting z to b
        // alone would move it backwards after a nested hole.
        z = std::max(z, b);
    }
    // The tolerance of 0.001, here and in the loop, drops slivers left by rounding where two holes
    // meet or a hole reaches the end.
    if (z < seg.length - 1e-3f) firm.emplace_back(z, seg.length);
    return firm;
}

void BuildTrapPiece(const SetStyle& s, PropBuilder& b, float length) {
    // The same gold as the road, so it reads as road until it gives; but
    // cracked across and ringed with warning light, so a player who knows
    // the bonus road steers round it.
    const Color gold = s.C("gold", 0xffc93c), edge = s.C("goldEdge", 0xff4fa3);
    const Color crack = Shade(gold, 0.45f), warn = s.C("accent", 0xff4fa3);
    const float h = length * 0.5f;
    // The piece is built about its own middle with its top at y = 0, level with the road. At 4.8
    // it is slightly narrower than the middle column's 5, and its gold is a tenth darker.
    b.Box({0, -0.4f, 0}, {4.8f, 0.8f, length}, Shade(gold, 0.9f));
    b.Box({0, -1.2f, 0}, {4.2f, 0.8f, length}, Shade(edge, 0.6f));
    for (float x : {-2.3f, 2.3f}) b.With(s.glow, true).Box({x, 0.03f, 0}, {0.22f, 0.06f, length}, warn);
    for (float z : {-h + 0.15f, h - 0.15f}) b.With(s.glow, true).Box({0, 0.03f, z}, {4.8f, 0.06f, 0.22f}, warn);
    // A zigzag crack down the middle with short branches.
    int i = 0;
    // Pieces 2.4 long at a pitch of 2.2 switch side and turn direction with i, which makes the
    // zigzag. A trap 8 long gets three, at -2.5, -0.3 and 1.9; one of 2.5 or less gets none.
    for (float z = -h + 1.5f; z < h - 1.0f; z += 2.2f, ++i) {
        const float sgn = i % 2 ? 1.0f : -1.0f;
        b.Box({sgn * 0.35f, 0.025f, z}, {0.16f, 0.04f, 2.4f}, crack, {0, sgn * 25.0f, 0});
        b.Box({sgn * 1.1f, 0.025f, z + 0.4f}, {0.12f, 0.04f, 1.2f}, crack, {0, sgn * 60.0f, 0});
    }
}

namespace {

// ---------------------------------------------------------------- sides

void Window(PropBuilder& b, float faceX, float side, float y, float z, float w, float hgt, Color c) {
    // The sign of side gives the direction towards the track, and its size sets how far the box
    // stands out. Callers pass 1 for the frame and 1.4 for the pane, which puts the pane 0.02
    // ahead of the frame so that it isn't buried in it.
    meshkit::WallDetail(b.Box({faceX - side * 0.05f, y, z}, {0.12f, hgt, w}, c), {side < 0 ? 1.0f : -1.0f, 0, 0});
}

void Houses(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng, float side) {
    const float L = seg.length, h = L * 0.5f;
    const float x0 = 12.3f;
    b.Box({side * 28, -0.1f, 0}, {32, 0.2f, L}, s.C("sideGround", 0x9c6644));
    const Color window = s.C("window", 0xfff1c1), frame = s.C("frame", 0x3d405b), roof = s.C("roof", 0x7d2e2e);
    float z = -h;
    while (z < h - 1.0f) {
        // The last lot is cut to what is left of the segment, and a remainder under 3 stays empty.
        // With 2 left, w becomes 2 and the row ends there.
        const float w = std::min(rng.Range(6.0f, 10.5f), h - z);
        if (w < 3.0f) break;
        const float depth = rng.Range(8.0f, 12.0f);
        // Rounding gives a whole number of floors, 2 to 5, each 3.2 high. The window rows start at
        // 4.6 and use the same step, so a house of 9.6 gets rows at 4.6 and 7.8, one fewer than
        // its floors, with the shop taking the street level.
        const float height = std::round(rng.Range(2.0f, 5.0f)) * 3.2f;
        const Color facade = Pick(s.set.buildings, rng);
        const float cx = side * (x0 + depth * 0.5f), cz = z + w * 0.5f;
        b.Box({cx, height * 0.5f, cz}, {depth, height, w - 0.4f}, facade);
        const float face = side * x0;
        // Windows facing the track, a floor at a time; a shop at the street.
        for (float y = 4.6f; y < height - 0.8f; y += 3.2f)
            for (float wz = cz - w * 0.5f + 1.4f; wz < cz + w * 0.5f - 0.9f; wz += 1.9f) {
                Window(b, face, side, y, wz, 1.1f, 1.5f, frame);
                Window(b, face, side * 1.4f, y, wz, 0.8f, 1.2f, window);
            }
        const Color awning = rng.Value() < 0.5f ? s.C("accent", 0x2a9d8f) : s.C("curb", 0xe63946);
        b.Box({face - side * 0.05f, 1.4f, cz}, {0.12f, 2.4f, w - 2.0f}, Shade(window, 0.92f));
        // The tilt takes the sign of side, so the awnings of the two rows mirror each other.
        b.Box({face - side * 0.7f, 3.0f, cz}, {1.4f, 0.2f, w - 1.4f}, awning, {0, 0, side * 18});
        b.Box({face - side * 0.6f, 3.25f, cz}, {0.08f, 0.5f, w - 1.4f}, awning);
        if (rng.Value() < 0.45f) {
            // Turned by 90 degrees, the prism's width lies along the track and its length across
            // the house. That is why the lot width is passed first and the depth third.
            b.Piece(meshkit::Prism(w - 0.2f, 2.6f, depth + 0.4f, roof), {cx, height, cz}, {0, 90, 0}, "Roof");
        } else {
            b.Box({cx, height + 0.2f, cz}, {depth + 0.2f, 0.4f, w - 0.2f}, Shade(facade, 0.8f));
            if (rng.Value() < 0.5f)
                b.Cylinder({cx + side * 1.5f, height + 0.4f, cz}, 1.0f, 2.2f, 8, s.C("tank", 0x8d5524));
            else
                b.Box({cx, height + 0.9f, cz - 1}, {2.0f, 1.0f, 1.6f}, Color::Hex(0xd8d8d8));
        }
        z += w;
    }
}

void Warehouses(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng, float side) {
    const float L = seg.length, h = L * 0.5f;
    const float x0 = 16.0f;
    b.Box({side * 30, -0.15f, 0}, {30, 0.2f, L}, s.C("yard", 0xa68a64));
    const Color door = s.C("door", 0x3d405b), roof = s.C("roof", 0x6d597a);
    float z = -h;
    while (z < h - 1.0f) {
        // Lots are filled as in Houses, but here a remainder under 4 is left empty.
        const float w = std::min(rng.Range(10.0f, 18.0f), h - z);
        if (w < 4.0f) break;
        const float cz = z + w * 0.5f;
        if (rng.Value() < 0.35f) {  // a stack of containers
            const std::vector<Color>& cols = s.set.buildings;
            for (int row = 0; row < 2; ++row)
                for (int level = 0; level < rng.Range(1, 4); ++level) {
                    const Color c = Pick(cols, rng);
                    const float cx = side * (x0 - 2 + row * 2.8f);
                    // Containers are 2.55 high at a pitch of 2.6, leaving a thin seam between
                    // levels. The length stops at 6.2 however wide the lot is, and in a narrow lot
                    // it shrinks to leave half a unit at either end.
                    b.Box({cx, 1.3f + level * 2.6f, cz}, {2.6f, 2.55f, std::min(w - 1, 6.2f)}, c);
                    b.Box({cx - side * 1.31f, 1.3f + level * 2.6f, cz}, {0.05f, 2.2f, std::min(w - 1, 6.2f) - 0.4f},
                          Shade(c, 0.8f));
                }
        } else {
            const float depth = rng.Range(12.0f, 18.0f), height = rng.Range(7.0f, 11.0f);
            const Color wall = Pick(s.set.buildings, rng);
            const float cx = side * (x0 + depth * 0.5f);
            b.Box({cx, height * 0.5f, cz}, {depth, height, w - 0.6f}, wall);
            // Thin ribs every 0.9 break up the wall facing the track. They stand 0.08 proud, while
            // the door and the sign reach 0.15 and 0.17, so those two cover the ribs behind them.
            for (float rz = cz - w * 0.5f + 0.6f; rz < cz + w * 0.5f - 0.6f; rz += 0.9f)
                meshkit::WallDetail(b.Box({side * x0 - side * 0.04f, height * 0.5f, rz}, {0.08f, height - 0.4f, 0.2f},
                                          Shade(wall, 0.85f)),
                                    {-side, 0, 0});
            b.Box({side * x0 - side * 0.1f, 2.4f, cz}, {0.1f, 4.8f, std::min(5.0f, w - 2)}, door);
            b.Box({side * x0 - side * 0.12f, height - 1.2f, cz}, {0.1f, 0.9f, w - 1.6f}, s.C("sign", 0xffc43d));
            // A saw-tooth roof.
            for (float rx = 1.5f; rx < depth - 1.0f; rx += 3.0f)
                b.Piece(meshkit::Prism(3.0f, 1.8f, w - 0.6f, roof), {side * (x0 + rx), height, cz}, {0, 0, 0}, "Roof");
        }
        z += w;
    }
}

void Beach(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng, float side) {
    const float L = seg.length, h = L * 0.5f;
    // The two sides differ: the left one steps down to the water, with tops at -0.5, -0.95, -1.32
    // for the foam and -1.4 for the sea, and returns before the houses. The rest of the method
    // therefore works with plain positive x.
    if (side < 0) {  // sand going down to the sea
        const Color sand = s.C("sand", 0xf6d8a8), sea = s.C("sea", 0x2ec4b6), foam = s.C("foam", 0xe8fbff);
        b.Box({-11.5f, -0.9f, 0}, {7.0f, 0.8f, L}, sand);
        b.Box({-16.5f, -1.25f, 0}, {3.0f, 0.6f, L}, Shade(sand, 0.95f));
        b.Box({-18.4f, -1.42f, 0}, {1.2f, 0.2f, L}, foam);
        b.Box({-80.0f, -1.6f, 0}, {122.0f, 0.4f, L}, sea);
        for (int i = 0; i < 3; ++i) {
            const float z = rng.Range(-h, h), x = rng.Range(-60.0f, -22.0f);
            b.Box({x, -1.38f, z}, {rng.Range(3.0f, 7.0f), 0.06f, 0.5f}, Shade(sea, 1.25f));
        }
        if (rng.Value() < 0.6f) {  // a sailboat out on the water
            const float x = rng.Range(-45.0f, -24.0f), z = rng.Range(-h + 4, h - 4);
            // The hull's underside is at -1.4, right on the sea's surface, and the mast starts at
            // -0.6, where the hull ends.
            b.Box({x, -1.0f, z}, {2.2f, 0.8f, 6.0f}, Color::Hex(0xfff8ec));
            b.Box({x, 3.0f, z}, {0.2f, 7.2f, 0.2f}, Color::Hex(0x6b3a2e));
            b.Piece(meshkit::Prism(0.2f, 5.5f, 4.0f, s.C("sail", 0xff6b6b)), {x + 0.1f, 1.0f, z + 0.4f}, {0, 0, 0},
                    "Sail");
        }
        return;
    }
    b.Box({24.0f, -0.2f, 0}, {32.0f, 0.2f, L}, s.C("promenade", 0xf4e3c1));
    const Color roof = s.C("roof", 0xe76f51), window = s.C("window", 0xfff1c1), frame = s.C("frame", 0x264653);
    float z = -h;
    while (z < h - 1.0f) {
        const float w = std::min(rng.Range(5.5f, 8.5f), h - z);
        if (w < 3.0f) break;
        // One to three floors of 3. Unlike Houses there is no shop, so windows start at 1.6 and
        // each floor gets a row.
        const float depth = rng.Range(6.0f, 8.0f), height = std::round(rng.Range(1.0f, 3.4f)) * 3.0f;
        const float cx = 12.5f + depth * 0.5f, cz = z + w * 0.5f;
        const Color wall = Pick(s.set.buildings, rng);
        b.Box({cx, height * 0.5f, cz}, {depth, height, w - 0.6f}, wall);
        b.Piece(meshkit::Prism(w - 0.2f, 2.4f, depth + 0.6f, roof), {cx, height, cz}, {0, 90, 0}, "Roof");
        for (float y = 1.6f; y < height; y += 3.0f)
            for (float wz = cz - w * 0.5f + 1.5f; wz < cz + w * 0.5f - 1.0f; wz += 2.0f) {
                Window(b, 12.5f, 1, y, wz, 1.2f, 1.4f, frame);
                Window(b, 12.5f, 1.4f, y, wz, 0.9f, 1.1f, window);
            }
        z += w;
    }
}

void Clouds(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng, float side) {
    const float L = seg.length, h = L * 0.5f;
    const Color cloud = s.C("cloud", 0xfff0f6), shadow = s.C("cloudShade", 0xf3c4fb);
    // A cloud is three overlapping drums whose sizes and sideways offsets scale with one radius r,
    // so it keeps its proportions. The bases lie well below the road, which has no ground beside
    // it in this set.
    for (int i = 0; i < 5; ++i) {
        const float x = side * rng.Range(11.0f, 38.0f), y = rng.Range(-9.0f, -3.0f), z = rng.Range(-h, h);
        const float r = rng.Range(2.5f, 5.0f);
        b.Cylinder({x, y, z}, r, r * 0.7f, 7, cloud);
        b.Cylinder({x + r * 0.8f, y - 0.4f, z + 1}, r * 0.7f, r * 0.5f, 7, shadow);
        b.Cylinder({x - r * 0.7f, y - 0.2f, z - 1}, r * 0.6f, r * 0.55f, 7, cloud);
    }
    if (rng.Value() < 0.7f) {  // a floating island with a tree
        // Here y is the island's ground level: rock and turf are stacked below it, the trunk
        // stands on it, and the leaves start 0.3 below the trunk's top so no gap shows.
        const float x = side * rng.Range(18.0f, 30.0f), y = rng.Range(1.0f, 6.0f), z = rng.Range(-h + 5, h - 5);
        b.Cylinder({x, y - 2.0f, z}, 4.0f, 2.0f, 7, s.C("island", 0x8fb339));
        b.Cylinder({x, y - 4.0f, z}, 2.6f, 2.0f, 6, s.C("rock", 0xb5838d));
        b.Cylinder({x, y, z}, 0.4f, 2.5f, 6, Color::Hex(0x7a4b2a));
        b.Cylinder({x, y + 2.2f, z}, 2.2f, 2.8f, 6, s.C("leaves", 0xff8fab));
    }
}

// ---------------------------------------------------------------- props

void Lamp(const SetStyle& s, PropBuilder& b, float x, float z, float side) {
    // Subtracting side times an offset carries the arm and its light towards the track on either
    // side. At x = 9 the light hangs at 7.45.
    const Color pole = s.C("pole", 0x3d405b);
    b.Cylinder({x, 0.3f, z}, 0.13f, 5.6f, 6, pole);
    b.Box({x - side * 0.8f, 5.8f, z}, {1.7f, 0.14f, 0.14f}, pole);
    b.With(s.glow, true).Box({x - side * 1.55f, 5.65f, z}, {0.55f, 0.25f, 0.4f}, Color::Hex(0xfff2b0));
}

void Tree(const SetStyle& s, PropBuilder& b, float x, float z, float size) {
    // Size scales the trunk and crown but not the planter, which is the same for every tree.
    b.Box({x, 0.5f, z}, {1.4f, 0.6f, 1.4f}, s.C("planter", 0x9c6644));
    b.Cylinder({x, 0.6f, z}, 0.22f * size, 2.2f * size, 6, s.C("trunk", 0x7a4b2a));
    b.Cylinder({x, 2.0f * size, z}, 1.5f * size, 1.6f * size, 6, s.C("leaves", 0x4f9d3a));
    b.Cylinder({x, 3.4f * size, z}, 1.0f * size, 1.2f * size, 6, Shade(s.C("leaves", 0x4f9d3a), 1.15f));
}

void Palm(const SetStyle& s, PropBuilder& b, float x, float z, Rng& rng) {
    const Color trunk = s.C("trunk", 0xb08968), leaf = s.C("leaves", 0x52b788);
    const float lean = rng.Range(-8.0f, 8.0f);
    // Five pieces, 1.25 high at a pitch of 1.2, overlap slightly and shift sideways in equal
    // steps. With a lean of 8 each moves 0.16 further, and the crown at lean * 0.1 = 0.8 continues
    // the same line.
    for (int i = 0; i < 5; ++i)
        b.Cylinder({x + lean * 0.02f * static_cast<float>(i), 0.2f + 1.2f * static_cast<float>(i), z},
                   0.28f - 0.03f * static_cast<float>(i), 1.25f, 6, i % 2 ? trunk : Shade(trunk, 0.85f));
    const Vec3 top{x + lean * 0.1f, 6.2f, z};
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f;
        const float r = a / kRadToDeg;
        // Each leaf is 3 long and centred 1.4 out, so its inner end reaches the trunk. At 60
        // degrees the offset is about (0.7, -0.3, 1.21). The yaw of -a points the leaf along that
        // offset, and the tilt of -20 lets its outer end droop.
        b.Box(top + Vec3{std::cos(r) * 1.4f, -0.3f, std::sin(r) * 1.4f}, {3.0f, 0.12f, 0.8f}, leaf, {0, -a, -20});
    }
}

void Bench(const SetStyle& s, PropBuilder& b, float x, float z) {
    const Color wood = s.C("bench", 0xbc6c25), leg = s.C("pole", 0x3d405b);
    b.Box({x, 0.75f, z}, {0.7f, 0.12f, 2.0f}, wood);
    b.Box({x + 0.3f, 1.15f, z}, {0.1f, 0.5f, 2.0f}, wood);
    for (float dz : {-0.8f, 0.8f}) b.Box({x, 0.5f, z + dz}, {0.6f, 0.4f, 0.1f}, leg);
}

void Hydrant(PropBuilder& b, float x, float z) {
    b.Cylinder({x, 0.3f, z}, 0.22f, 0.8f, 8, Color::Hex(0xe63946));
    b.Cylinder({x, 1.1f, z}, 0.16f, 0.18f, 8, Color::Hex(0xffc43d));
}

void Fence(const SetStyle& s, PropBuilder& b, float x, float L) {
    const Color post = s.C("fence", 0x8d99ae);
    for (float z = -L * 0.5f + 1; z < L * 0.5f; z += 3.0f) b.Box({x, 1.5f, z}, {0.12f, 3.0f, 0.12f}, post);
    for (float y : {0.9f, 2.9f}) b.Box({x, y, 0}, {0.06f, 0.08f, L}, post);
    // The panel spans 0.9 to 2.9, the heights of the two rails, so those three numbers have to
    // change together.
    b.Box({x, 1.9f, 0}, {0.03f, 2.0f, L}, Shade(post, 1.15f));
}

// The three lamps a rail signal shows in turn, shared by every signal.
struct SignalLamps {
    MaterialPtr red, green, yellow;
};
// The materials are created on the first call and handed out again on later ones. Since all
// signals share them, altering one would recolour every lamp showing it; a single lamp changes by
// being given a different one of the three.
const SignalLamps& Lamps() {
    static const SignalLamps lamps = [] {
        auto make = [](const char* name, uint32_t hex) {
            auto m = std::make_shared<Material>(Color::Hex(hex));
            m->name = name;
            m->SetFloat(kMaterialGlow, 0.8f);
            return m;
        };
        return SignalLamps{make("SignalRed", 0xff3b30), make("SignalGreen", 0x2ee86c), make("SignalYellow", 0xffd60a)};
    }();
    return lamps;
}

void Signal(const SetStyle& s, PropBuilder& b, float x, float z, Rng&) {
    b.Cylinder({x, 0, z}, 0.12f, 4.2f, 6, s.C("pole", 0x3d405b));
    b.Box({x, 4.5f, z}, {0.6f, 1.2f, 0.5f}, Color::Hex(0x1b1b1e));
    // One lamp that changes colour, kept out of the merged mesh so that it can.
    const SignalLamps& l = Lamps();
    // Passing false gives the lamp an object of its own, which the component below can be attached
    // to. The box is white because the colour comes from the material. It stands just proud of the
    // housing on the side of lower z.
    GameObject* lamp = b.With(l.red, false).Box({x, 4.5f, z - 0.27f}, {0.36f, 0.36f, 0.05f}, Color(1, 1, 1));
    auto* change = lamp->AddComponent<ChangeLightFence>();
    change->lightRed = l.red;
    change->lightGreen = l.green;
    change->lightYellow = l.yellow;
    change->timeChange = {2, 5};
}

void Pole(const SetStyle& s, PropBuilder& b, float x, float z) {
    const Color wood = s.C("woodPole", 0x6b4f3a);
    b.Cylinder({x, 0, z}, 0.18f, 8.0f, 6, wood);
    b.Box({x, 7.5f, z}, {2.4f, 0.16f, 0.16f}, wood);
}

void Umbrella(const SetStyle& s, PropBuilder& b, float x, float z, Rng& rng) {
    const Color cols[] = {s.C("accent", 0xff6b6b), s.C("accent2", 0xffd166), s.C("accent3", 0x118ab2)};
    const Color c = cols[rng.Range(0, 3)];
    // The foot is at -0.6 because the beach sand lies at -0.5, so the pole is stuck a little way
    // in. The towel at -0.45 rests on the same sand.
    b.Cylinder({x, -0.6f, z}, 0.06f, 2.8f, 5, Color::Hex(0xfff8ec));
    b.Cylinder({x, 2.0f, z}, 1.6f, 0.25f, 8, c);
    b.Cylinder({x, 2.2f, z}, 0.9f, 0.2f, 8, Color::Hex(0xfff8ec));
    b.Box({x + 1.3f, -0.45f, z + 0.4f}, {1.8f, 0.08f, 0.9f}, Shade(c, 1.1f));
}

void Star(const SetStyle& s, PropBuilder& b, float x, float y, float z) {
    const Color c = s.C("star", 0xfff3b0);
    // Two equal squares, one turned by 45 degrees, make an eight-pointed star.
    b.With(s.glow, true).Box({x, y, z}, {0.9f, 0.9f, 0.2f}, c, {0, 0, 45});
    b.With(s.glow, true).Box({x, y, z}, {0.9f, 0.9f, 0.2f}, c);
}

void Balloons(const SetStyle& s, PropBuilder& b, float x, float z, Rng& rng) {
    const Color cols[] = {s.C("accent", 0xff4fa3), s.C("accent2", 0x7bdff2), s.C("accent3", 0xb2f7ef)};
    // The loop count has to match the three colours, as i picks both the place and the colour.
    // Each string is 3.2 long and centred 1.6 below y, so it ends at the balloon's underside.
    for (int i = 0; i < 3; ++i) {
        const float y = rng.Range(4.0f, 8.0f);
        b.Cylinder({x + i * 0.9f - 0.9f, y, z + i * 0.5f}, 0.6f, 1.2f, 7, cols[i]);
        b.Box({x + i * 0.9f - 0.9f, y - 1.6f, z + i * 0.5f}, {0.03f, 3.2f, 0.03f}, Color::Hex(0xfff8ec));
    }
}

}  // namespace

void BuildTrackSurface(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng) {
    // A name that matches none of the three falls back to Road, so a misspelt track still gets a
    // surface.
    const std::string& t = s.set.track;
    if (t == "rails")
        Rails(s, seg, b, rng);
    else if (t == "boardwalk")
        Boardwalk(s, seg, b, rng);
    else if (t == "gold")
        GoldRoad(s, seg, b, rng);
    else
        Road(s, seg, b, rng);
}

void BuildSides(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng) {
    // The left row is built in full before the right one from the same rng, so the two come out
    // different. An unknown side name gives houses.
    for (float side : {-1.0f, 1.0f}) {
        const std::string& st = s.set.side;
        if (st == "warehouses")
            Warehouses(s, seg, b, rng, side);
        else if (st == "beach")
            Beach(s, seg, b, rng, side);
        else if (st == "clouds")
            Clouds(s, seg, b, rng, side);
        else
            Houses(s, seg, b, rng, side);
    }
}

void BuildLandmark(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng) {
    const std::string& m = seg.landmark;
    // Leaves before the draw below, so a segment without a landmark takes nothing from rng. An
    // unknown name does use up that draw but builds nothing.
    if (m.empty()) return;
    // Keeps the landmark in the middle two fifths of the segment: at length 60, z falls between
    // -12 and 12.
    const float z = rng.Range(-seg.length * 0.2f, seg.length * 0.2f);
    if (m == "bridge") {  // a road bridge high over the street
        const Color concrete = s.C("bridge", 0xc9b79c), rail = s.C("accent", 0x2a9d8f);
        // The piers stand 12 to 14 from the centre line and reach 10, while the deck starts at
        // 9.9, so they join without a gap.
        for (float x : {-13.0f, 13.0f}) b.Box({x, 5.0f, z}, {2.0f, 10.0f, 3.0f}, Shade(concrete, 0.85f));
        b.Box({0, 10.6f, z}, {34.0f, 1.4f, 5.0f}, concrete);
        b.Box({0, 11.7f, z - 2.4f}, {34.0f, 0.8f, 0.2f}, rail);
        b.Box({0, 10.0f, z - 2.55f}, {34.0f, 0.3f, 0.1f}, s.C("curb", 0xe63946));
    } else if (m == "gantry") {  // a signal gantry over the lines
        const Color steel = s.C("gantry", 0x6d597a);
        for (float x : {-9.6f, 9.6f}) b.Box({x, 4.2f, z}, {0.5f, 8.4f, 0.5f}, steel);
        b.Box({0, 8.2f, z}, {19.6f, 0.6f, 0.8f}, steel);
        // These lamps are fixed, green over the middle lane and red over the outer two, so unlike
        // those of Signal they need no component.
        for (int lane = -1; lane <= 1; ++lane) {
            b.Box({LaneX(lane), 7.3f, z}, {0.7f, 1.2f, 0.5f}, Color::Hex(0x1b1b1e));
            b.With(s.glow, true)
                .Box({LaneX(lane), 7.5f, z - 0.27f}, {0.32f, 0.32f, 0.05f},
                     lane == 0 ? Color::Hex(0x2ee86c) : Color::Hex(0xff3b30));
        }
    } else if (m == "arch") {  // a welcome arch
        const Color a = s.C("arch", 0xff6b6b), c = s.C("archTop", 0xffd166);
        for (float x : {-9.5f, 9.5f}) b.Box({x, 4.5f, z}, {1.2f, 9.0f, 1.2f}, a);
        b.Box({0, 9.4f, z}, {20.6f, 1.4f, 1.4f}, c);
        for (float x = -8.0f; x <= 8.1f; x += 2.0f)
            b.With(s.glow, true).Box({x, 9.4f, z - 0.72f}, {0.4f, 0.4f, 0.05f}, a);
    } else if (m == "lighthouse") {
        const float x = 22.0f;
        // Six drums of 2.5 stack to 15, where the light begins, and their radius narrows from 2.2
        // to 1.45.
        for (int i = 0; i < 6; ++i)
            b.Cylinder({x, 2.5f * static_cast<float>(i), z}, 2.2f - 0.15f * static_cast<float>(i), 2.5f, 10,
                       i % 2 ? Color::Hex(0xfff8ec) : Color::Hex(0xe63946));
        b.With(s.glow, true).Cylinder({x, 15.0f, z}, 1.3f, 1.6f, 8, Color::Hex(0xfff2b0));
        b.Piece(meshkit::Prism(2.8f, 1.6f, 2.8f, Color::Hex(0x264653)), {x, 16.6f, z}, {}, "Cap");
    }
}

void BuildProps(const SetStyle& s, const SegmentData& seg, PropBuilder& b, Rng& rng) {
    const float L = seg.length, h = L * 0.5f;
    // Each name is handled for the left side and then the right. A name listed twice builds its
    // props twice, and an unknown one is passed over.
    for (const std::string& p : seg.props) {
        for (float side : {-1.0f, 1.0f}) {
            if (p == "lamps") {
                for (float z = -h + 4; z < h; z += 12) Lamp(s, b, side * 9.0f, z, side);
            } else if (p == "trees") {
                // The shift of up to 1 either way breaks the even spacing of 14, and the size
                // varies from tree to tree.
                for (float z = -h + 9; z < h; z += 14)
                    Tree(s, b, side * 10.8f, z + rng.Range(-1.0f, 1.0f), rng.Range(0.9f, 1.2f));
            } else if (p == "benches") {
                for (float z = -h + 6; z < h; z += 18) Bench(s, b, side * 11.3f, z);
            } else if (p == "hydrants") {
                Hydrant(b, side * 8.9f, rng.Range(-h + 2, h - 2));
            } else if (p == "fence") {
                Fence(s, b, side * 9.6f, L);
            } else if (p == "signals") {
                for (float z = -h + 8; z < h; z += 20) Signal(s, b, side * 9.0f, z, rng);
            } else if (p == "poles") {
                for (float z = -h + 3; z < h; z += 15) Pole(s, b, side * 10.5f, z);
            } else if (p == "palms") {
                for (float z = -h + 5; z < h; z += 11) {
                    // The left palms scatter between 10 and 14 out. The right ones keep a straight
                    // line at 9.6 and sit 3 further along, so the two rows don't face each other
                    // in pairs.
                    if (side < 0)
                        Palm(s, b, -10.0f - rng.Range(0.0f, 4.0f), z, rng);
                    else
                        Palm(s, b, 9.6f, z + 3, rng);
                }
            } else if (p == "umbrellas") {
                // Left side only, because that is where Beach lays its sand; the range from -15 to
                // -10.5 falls within it.
                if (side < 0)
                    for (float z = -h + 3; z < h; z += 9) Umbrella(s, b, rng.Range(-15.0f, -10.5f), z, rng);
            } else if (p == "stars") {
                for (float z = -h + 3; z < h; z += 8)
                    Star(s, b, side * rng.Range(9.5f, 14.0f), rng.Range(2.0f, 7.0f), z);
            } else if (p == "balloons") {
                Balloons(s, b, side * rng.Range(10.0f, 13.0f), rng.Range(-h + 4, h - 4), rng);
            }
        }
    }
}

}  // namespace td::worldbuild
