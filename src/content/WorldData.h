// The authored world as data: scenery sets with their look and palette,
// their segment code lists, and the segment layouts (obstacles, coin rows,
// pick-ups, the alternatives that may stand in for them). Read from
// assets/world; WorldContent turns it into segment templates.
//
// Layout coordinates inside a segment: lane -1, 0, 1 (x = -5, 0, 5), z
// from the segment's near end (0) to its far end (length), y up from the
// track surface. Obstacle z is the obstacle's near end.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderSettings.h"

namespace td {

// How a scenery set lights and tints the scene while it is on the track.
struct SceneryLook {
    Color skyTop = Color::Hex(0x4f7fd0);
    Color skyHorizon = Color::Hex(0xffc89a);  // also the fog colour
    Color ambient = Color::Hex(0x8a7a9a);
    Color light = Color::Hex(0xfff1dc);
    float lightIntensity = 1;
    Vec3 lightAngles{48, -35, 0};  // the sun's Euler angles, degrees
    float fogStart = 70, fogEnd = 150;
    WorldBend bend;
};

// A coin row: `count` coins along z from z, `spacing` apart, at height y
// rising to y2 at the last coin, plus a jump arc of height `arc`.
struct CoinRowData {
    std::string id;  // for coin rows that stand in for something
    int lane = 0;
    float z = 0;
    int count = 5;
    float spacing = 2.5f;
    float y = 1.0f;
    float y2 = -1;  // < 0: same as y
    float arc = 0;
    int percentShow = 100;
};

// An obstacle or a pick-up placed in a lane.
//   kind: barrierLow, barrierHigh, block, train, ramp, boxes (a soft pile
//         that only trips the runner), fence (roadworks: any touch is a
//         crash), or item
//   item: the pick-up kind for kind "item" (a TypeItems name)
struct ObjectData {
    std::string id;  // for objects that stand in for something
    std::string kind;
    std::string item;
    int lane = 0;
    float z = 0;
    float length = 0;  // 0: the kind's own length
    float y = 0;       // items: height above the surface (0: the usual 1.2)
    int percentShow = 100;
    std::string other;  // id of the alternative shown when the roll fails
    // Trains only: z per physics step per unit of world speed; < 0 drives
    // toward the runner, sounding its horn and lighting up when close.
    float speed = 0;
};

// A piece of the bonus road's surface that dips under the runner and then
// drops away: lane, z of its near end, length.
struct TrapData {
    int lane = 0;
    float z = 0;
    float length = 10;
};

struct SegmentData {
    std::string code;
    float length = 40;
    bool supportMenu = true;
    int percentRan = 0;
    std::vector<std::string> alternatives;
    // Decoration kinds along both sides (lamps, trees, fence, ...).
    std::vector<std::string> props;
    // A structure across the track (bridge, gantry, arch), or "".
    std::string landmark;
    std::vector<ObjectData> objects;   // default obstacles and pick-ups
    std::vector<ObjectData> insteads;  // alternatives, hidden until asked for
    std::vector<CoinRowData> coins;
    std::vector<CoinRowData> coinInsteads;
    // Lanes with tram rails let into the road (a street's train lanes).
    std::vector<int> rails;
    // A tunnel over the track from tunnelZ for tunnelLength (0: none); its
    // ends carry the markers that lock and free the item buttons.
    float tunnelZ = 0, tunnelLength = 0;
    // A gate across the track at gateZ (< 0: none): running through it
    // swings the camera round for a moment.
    float gateZ = -1;
    std::vector<TrapData> traps;
};

struct ScenerySetData {
    std::string name;
    bool bonus = false;
    std::string track;  // road, rails, boardwalk, gold
    std::string side;   // houses, warehouses, beach, clouds
    SceneryLook look;
    std::map<std::string, Color> colors;
    std::vector<Color> buildings;  // facade colours, picked per building
    std::vector<std::string> codes;
    std::vector<SegmentData> segments;

    // A named palette colour, or the fallback when the set has none.
    Color Get(const std::string& key, Color fallback) const;
};

// Lengths along z of each obstacle kind when the layout gives none.
float DefaultObstacleLength(const std::string& kind);
// Obstacle kinds that stop a runner in its lane unless it changes lane or
// climbs a ramp onto them.
bool IsSolidKind(const std::string& kind);
bool IsObstacleKind(const std::string& kind);

// How a train driving at speedMove meets the runner, as seen from the track
// (where the runner runs at the track's speed): it stands still until its
// near end comes within reachStart, then drives at it. Whatever the world
// speed, both speeds scale together, so it blocks its lane as a standing
// train would that is `Shrink` times as long and stands `Reach` nearer.
struct OncomingTrain {
    float speedMove = 0;  // < 0
    float Share() const;  // the train's part of the closing speed
    // Nearest it can come before its authored near end, for a start at
    // reachStart (the usual) or nearer (a segment placed close).
    float Reach(float reachStart) const { return reachStart * Share(); }
    float Shrink() const { return 1 - Share(); }
};

struct WorldData {
    std::vector<ScenerySetData> sets;

    // The set files listed by dir/sets.json, in that order. Unreadable files
    // and bad entries are logged and skipped; false when no set could be read.
    bool Load(const std::string& dir);
    static ScenerySetData ParseSet(const nlohmann::json& j);

    // The segment of that code in any set, or nullptr.
    const SegmentData* Find(const std::string& code) const;
    int SetIndexOfCode(const std::string& code) const;

    // Everything the track and the segment reset rely on, checked on the
    // data: each problem as one line ("" none). showFront is the number of
    // segments on the track at once (one more for a bonus set).
    std::vector<std::string> Problems(int showFront) const;
    // What Load found wrong, a line each: the file, the entry and the
    // field. A segment with a wrong field is left out of its set.
    std::vector<std::string> loadFaults;
    // Why the game cannot start on what was loaded ("" when it can): it
    // needs a normal and a bonus set, each with a segment.
    std::string StartProblem() const;

    static std::string DefaultDir();
};

}  // namespace td
