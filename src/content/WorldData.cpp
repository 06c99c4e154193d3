/*
 * Turns the JSON scenery files of a world folder into ScenerySetData and then judges whether the
 * result can be played. Load reads sets.json, then the set files it names; small typed readers
 * fetch the fields, fall back on a wrong value and report it through the thread's current Check. A
 * segment that gathered a fault is dropped, while the rest of its set is kept. StartProblem and
 * Problems work on what Load left in sets and loadFaults, so they come after it: the first asks
 * only whether a track is possible, the second checks layout rules such as an open lane past the
 * obstacles.
 */
#include "content/WorldData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/Tuning.h"
#include "core/GameEnums.h"
#include "engine/core/Log.h"

namespace td {

namespace {

using nlohmann::json;

// Largest size of a data file read, and the bounds of what a segment may
// hold: far past anything authored, small enough that a wrong number can
// never make the world take the memory or the time of a million coins.
constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
// Applies to both signs, inclusive. It also keeps the double to int conversion in Int within what
// an int can hold.
constexpr double kMaxMagnitude = 10000;  // any position, length or height
// A row outside 1..200 is a fault, so the segment holding it is left out.
constexpr int kMaxCoinsInRow = 200;
// Longer lists are refused whole rather than cut off, so a partly read list never passes for a
// complete one.
constexpr size_t kMaxEntriesInList = 1000;
// Both ends are allowed: 30 and 60 pass, 29.9 and 60.1 are faults.
constexpr float kMinSegmentLength = 30, kMaxSegmentLength = 60;

// Where a value is being read from, for the messages of a wrong one: the
// file, the entry (a segment, the set's look), and every fault found.
struct Check {
    std::string file;
    // Changes as parsing moves on, so a message names the part being read at that moment.
    std::string entry;
    // ParseSegments keeps a segment only while this list is empty, so anything added here during a
    // segment drops that segment.
    std::vector<std::string> faults;
};
// Points at a Check on the stack of the function that is parsing and does not own it. It must be
// put back before that Check goes out of scope. Being per thread, it keeps the faults of loads on
// different threads apart.
thread_local Check* gCheck = nullptr;

// Logs a fault and records it in the current Check, giving a line like: sets/a.json: segment "A1":
// "z" must be a number, is a string. With no current Check the line has no prefix and is only
// logged.
void Fault(const char* key, const std::string& what) {
    std::string line = gCheck ? gCheck->file + ": " + gCheck->entry + ": " : std::string();
    line += std::string("\"") + key + "\" " + what;
    TD_LOG_WARN("world", "%s", line.c_str());
    if (gCheck) gCheck->faults.push_back(std::move(line));
}

const char* TypeName(const json& j) { return j.type_name(); }

// A null value means the key was absent (see Member) and gives the fallback silently; any other
// wrong value gives the fallback and a fault. "#f4d35e" and "f4d35e" both become 0xf4d35e.
Color ParseColor(const json& j, Color fallback, const char* key = "colour") {
    if (j.is_null()) return fallback;
    if (!j.is_string()) {
        Fault(key, std::string("must be a colour text, is a ") + TypeName(j));
        return fallback;
    }
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    // Exactly six hex digits must be left before stoul runs: it throws on text with no digits and
    // would quietly stop at the first bad character of "12zz56".
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        Fault(key, "is not a colour \"#rrggbb\"");
        return fallback;
    }
    return Color::Hex(static_cast<uint32_t>(std::stoul(s, nullptr, 16)));
}

// A missing key is normal and returns the fallback without a fault. A key that is present with the
// wrong type, an explicit null included, is a fault.
float Num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) {
        Fault(key, std::string("must be a number, is a ") + TypeName(*it));
        return fallback;
    }
    // The range is tested on the double, before narrowing to float, so the limit applies to the
    // number as it was written.
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) {
        Fault(key, "is out of range (-" + std::to_string(int(kMaxMagnitude)) + ".." +
                       std::to_string(int(kMaxMagnitude)) + ")");
        return fallback;
    }
    return static_cast<float>(v);
}

// Accepts a whole number however it is written: 3 and 3.0 both give 3, while 3.5 is a fault. That
// is why it reads a double and compares it with its floor.
int Int(const json& j, const char* key, int fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) {
        Fault(key, std::string("must be a whole number, is a ") + TypeName(*it));
        return fallback;
    }
    const double v = it->get<double>();
    // The range test has to come before the cast, because converting a double that does not fit an
    // int is undefined.
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude || v != std::floor(v)) {
        Fault(key, "must be a whole number within -" + std::to_string(int(kMaxMagnitude)) + ".." +
                       std::to_string(int(kMaxMagnitude)));
        return fallback;
    }
    return static_cast<int>(v);
}

// Only the JSON words true and false count; 0, 1 or "true" in quotes is a fault and gives the
// fallback.
bool Bool(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) {
        Fault(key, std::string("must be true or false, is a ") + TypeName(*it));
        return fallback;
    }
    return it->get<bool>();
}

std::string Str(const json& j, const char* key, const std::string& fallback = {}) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) {
        Fault(key, std::string("must be a text, is a ") + TypeName(*it));
        return fallback;
    }
    return it->get<std::string>();
}

// Reads a list of texts in order, leaving out entries of another type but keeping their
// neighbours. Inside a segment that still costs the whole segment, since each such entry is also a
// fault.
std::vector<std::string> StrList(const json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) {
        Fault(key, std::string("must be a list of texts, is a ") + TypeName(*it));
        return out;
    }
    if (it->size() > kMaxEntriesInList) {
        Fault(key, "has more than " + std::to_string(kMaxEntriesInList) + " entries");
        return out;
    }
    for (const json& e : *it) {
        if (e.is_string())
            out.push_back(e.get<std::string>());
        else
            Fault(key, std::string("holds a ") + TypeName(e) + " where a text belongs");
    }
    return out;
}

// All or nothing: one bad component rejects the vector, so the result is never a mix of read and
// fallback numbers. Null means absent, as in ParseColor.
Vec3 ParseVec3(const json& j, Vec3 fallback, const char* key) {
    if (j.is_null()) return fallback;
    if (!j.is_array() || j.size() != 3) {
        Fault(key, "must be a list of three numbers");
        return fallback;
    }
    for (const json& e : j)
        if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > kMaxMagnitude) {
            Fault(key, "must be a list of three numbers in range");
            return fallback;
        }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Returns a reference, so a missing key needs an object that outlives the call: the shared static
// null. ParseColor and ParseVec3 read that null as "use the fallback".
const json& Member(const json& j, const char* key) {
    static const json none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// Starts from the defaults of SceneryLook and passes each one as its own fallback, so a look may
// name just the fields it changes. A look that is absent or not an object gives the defaults.
SceneryLook ParseLook(const json& j) {
    SceneryLook l;
    if (!j.is_object()) return l;
    l.skyTop = ParseColor(Member(j, "skyTop"), l.skyTop, "skyTop");
    l.skyHorizon = ParseColor(Member(j, "skyHorizon"), l.skyHorizon, "skyHorizon");
    l.ambient = ParseColor(Member(j, "ambient"), l.ambient, "ambient");
    l.light = ParseColor(Member(j, "light"), l.light, "light");
    l.lightIntensity = Num(j, "lightIntensity", l.lightIntensity);
    l.lightAngles = ParseVec3(Member(j, "lightAngles"), l.lightAngles, "lightAngles");
    l.fogStart = Num(j, "fogStart", l.fogStart);
    l.fogEnd = Num(j, "fogEnd", l.fogEnd);
    if (auto b = j.find("bend"); b != j.end() && b->is_object()) {
        // Once a bend object is present, the parts it leaves out become 0 and not the defaults;
        // without a bend object the defaults stay.
        l.bend.xBend = Num(*b, "xBend", 0);
        l.bend.yBend = Num(*b, "yBend", 0);
        l.bend.xBias = Num(*b, "xBias", 0);
        l.bend.yBias = Num(*b, "yBias", 0);
    }
    return l;
}

// Builds a coin row, taking count, spacing and y from the struct's defaults when absent. Lane and
// fit are not judged here but in Problems, which knows the segment's length.
CoinRowData ParseCoins(const json& j) {
    CoinRowData c;
    c.id = Str(j, "id");
    c.lane = Int(j, "lane", 0);
    c.z = Num(j, "z", 0);
    c.count = Int(j, "count", c.count);
    if (c.count < 1 || c.count > kMaxCoinsInRow) {
        Fault("count", "must lie within 1.." + std::to_string(kMaxCoinsInRow));
        // Keeps the row's size within bounds even after the fault, so whatever handles the value
        // next sees a usable count.
        c.count = 1;
    }
    c.spacing = Num(j, "spacing", c.spacing);
    c.y = Num(j, "y", c.y);
    c.y2 = Num(j, "y2", -1);
    c.arc = Num(j, "arc", 0);
    c.percentShow = Int(j, "percentShow", 100);
    return c;
}

// Reads an obstacle or pick-up as it is written. Kind, item and other stay plain texts here;
// Problems checks them against the known kinds, the pick-up names and the segment's alternative
// ids.
ObjectData ParseObject(const json& j) {
    ObjectData o;
    o.id = Str(j, "id");
    o.kind = Str(j, "kind");
    o.item = Str(j, "item");
    o.lane = Int(j, "lane", 0);
    o.z = Num(j, "z", 0);
    // 0 stands for "not given": EndOf then uses the default length of the kind.
    o.length = Num(j, "length", 0);
    o.y = Num(j, "y", 0);
    o.percentShow = Int(j, "percentShow", 100);
    o.other = Str(j, "other");
    o.speed = Num(j, "speed", 0);
    return o;
}

// Unlike an object, a trap has no length by kind; one that gives none keeps the default of
// TrapData.
TrapData ParseTrap(const json& j) {
    TrapData t;
    t.lane = Int(j, "lane", 0);
    t.z = Num(j, "z", 0);
    t.length = Num(j, "length", t.length);
    return t;
}

// Reads a list of objects with the given parser, which is called only for entries that are JSON
// objects and so can look up keys at once. Other entries are reported and passed over, and the
// rest keep their order.
template <class T, class F>
std::vector<T> ParseList(const json& j, const char* key, F parse) {
    std::vector<T> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) {
        Fault(key, std::string("must be a list, is a ") + TypeName(*it));
        return out;
    }
    if (it->size() > kMaxEntriesInList) {
        Fault(key, "has more than " + std::to_string(kMaxEntriesInList) + " entries");
        return out;
    }
    for (const json& e : *it) {
        if (!e.is_object()) {
            Fault(key, std::string("holds a ") + TypeName(e) + " where an object belongs");
            continue;
        }
        out.push_back(parse(e));
    }
    return out;
}

// Returns the segment even when fields were wrong, with fallbacks in their place. The caller
// decides from the faults in the current Check whether to keep it.
SegmentData ParseSegment(const json& j) {
    SegmentData s;
    s.code = Str(j, "code");
    // The code is read first so that faults in later fields name the segment by it. A fault in the
    // code itself still carries the position, such as "segment 3".
    if (gCheck) gCheck->entry = "segment \"" + s.code + "\"";
    s.length = Num(j, "length", s.length);
    if (s.length < kMinSegmentLength || s.length > kMaxSegmentLength)
        Fault("length", "must lie within " + std::to_string(int(kMinSegmentLength)) + ".." +
                            std::to_string(int(kMaxSegmentLength)));
    s.supportMenu = Bool(j, "supportMenu", true);
    s.percentRan = Int(j, "percentRan", 0);
    s.alternatives = StrList(j, "alternatives");
    s.props = StrList(j, "props");
    s.landmark = Str(j, "landmark");
    s.objects = ParseList<ObjectData>(j, "objects", ParseObject);
    s.insteads = ParseList<ObjectData>(j, "insteads", ParseObject);
    s.coins = ParseList<CoinRowData>(j, "coins", ParseCoins);
    s.coinInsteads = ParseList<CoinRowData>(j, "coinInsteads", ParseCoins);
    if (auto r = j.find("rails"); r != j.end() && r->is_array())
        for (const json& e : *r)
            if (e.is_number_integer()) s.rails.push_back(e.get<int>());
    if (auto t = j.find("tunnel"); t != j.end() && t->is_object()) {
        s.tunnelZ = Num(*t, "z", 0);
        s.tunnelLength = Num(*t, "length", 0);
    }
    // -1 marks a segment without a gate.
    s.gateZ = Num(j, "gate", -1);
    s.traps = ParseList<TrapData>(j, "traps", ParseTrap);
    return s;
}

// The segments of a set: one with a wrong field is left out, with the
// messages that say which field.
std::vector<SegmentData> ParseSegments(const json& j) {
    std::vector<SegmentData> out;
    auto it = j.find("segments");
    if (it == j.end()) return out;
    if (!it->is_array() || it->size() > kMaxEntriesInList) {
        Fault("segments", "must be a list of at most " + std::to_string(kMaxEntriesInList) + " segments");
        return out;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        // A fresh Check per segment makes its fault list speak for this segment alone; with a
        // shared one, a single bad segment would drop all that follow. Positions count from 1 in
        // messages.
        Check mine{gCheck ? gCheck->file : std::string(), "segment " + std::to_string(i + 1), {}};
        Check* outer = gCheck;
        gCheck = &mine;
        if (!e.is_object()) {
            Fault("segments", std::string("holds a ") + TypeName(e) + " where a segment belongs");
        } else {
            SegmentData seg = ParseSegment(e);
            if (mine.faults.empty()) out.push_back(std::move(seg));
        }
        // Restored before mine goes out of scope at the end of this pass, or gCheck would point at
        // a dead object.
        gCheck = outer;
        if (!mine.faults.empty()) {
            TD_LOG_WARN("world", "%s: %s skipped", mine.file.c_str(), mine.entry.c_str());
            // The faults are handed on to the set's Check, from where Load copies them into
            // loadFaults.
            if (outer) outer->faults.insert(outer->faults.end(), mine.faults.begin(), mine.faults.end());
        }
    }
    return out;
}

// The z range an object covers.
float EndOf(const ObjectData& o) { return o.z + (o.length > 0 ? o.length : DefaultObstacleLength(o.kind)); }

}  // namespace

// Looks up a palette entry by its JSON key; a set that does not name the colour leaves the choice
// to the caller's fallback.
Color ScenerySetData::Get(const std::string& key, Color fallback) const {
    auto it = colors.find(key);
    return it == colors.end() ? fallback : it->second;
}

// The depth along the track of an object that gives no length. A train at z 20 without one covers
// 20..38. An unknown kind also gets 1.0, so this does not tell whether a kind exists;
// IsObstacleKind does.
float DefaultObstacleLength(const std::string& kind) {
    if (kind == "barrierLow") return 0.5f;
    if (kind == "barrierHigh") return 0.6f;
    if (kind == "block") return 4.0f;
    if (kind == "train") return 18.0f;
    if (kind == "ramp") return 8.0f;
    if (kind == "boxes") return 1.2f;
    if (kind == "fence") return 0.5f;
    return 1.0f;  // pick-ups
}

// The kinds that close a lane in the open-lane check of Problems, unless a ramp leads onto them.
bool IsSolidKind(const std::string& kind) { return kind == "block" || kind == "train"; }

// Lists the same kinds that have their own length in DefaultObstacleLength. A new obstacle must be
// added to both, or Problems reports it as unknown and its length falls back to 1.0.
bool IsObstacleKind(const std::string& kind) {
    return kind == "barrierLow" || kind == "barrierHigh" || IsSolidKind(kind) || kind == "ramp" || kind == "boxes" ||
           kind == "fence";
}

// The train's part of the speed at which it and the runner close in. speedMove is negative for a
// train that drives toward the runner and is a distance per fixed step, hence the sign change and
// the division. If own equals kNumEditSpeed the share is 0.5. A train that does not drive toward
// the runner gives 0.
float OncomingTrain::Share() const {
    const float own = -speedMove / tuning::kFixedStep;  // per unit of world speed, units a second
    return own <= 0 ? 0.0f : own / (own + tuning::kNumEditSpeed);
}

// Fills one set from its file. Faults in the look or palette leave fallbacks but keep the set;
// only segments are dropped for theirs. The entry label is changed before each part so that
// messages point to it.
ScenerySetData WorldData::ParseSet(const json& j) {
    ScenerySetData s;
    s.name = Str(j, "name");
    // Only the exact text "bonus" makes a bonus set; a missing kind or any other text counts as
    // normal.
    s.bonus = Str(j, "kind", "normal") == "bonus";
    s.track = Str(j, "track", "road");
    s.side = Str(j, "side", "houses");
    if (gCheck) gCheck->entry = "set \"" + s.name + "\" look";
    s.look = ParseLook(Member(j, "look"));
    if (gCheck) gCheck->entry = "set \"" + s.name + "\"";
    if (auto p = j.find("palette"); p != j.end() && p->is_object()) {
        for (auto it = p->begin(); it != p->end(); ++it) {
            if (it.key() == "buildings" && it->is_array()) {
                // A bad colour is replaced and not left out, so the list keeps its length and the
                // other buildings their positions.
                for (const json& c : *it) s.buildings.push_back(ParseColor(c, Color::Hex(0xf4d35e), "buildings"));
            } else if (it->is_string()) {
                s.colors[it.key()] = ParseColor(*it, Color{}, it.key().c_str());
            } else {
                Fault(it.key().c_str(), std::string("must be a colour text, is a ") + TypeName(*it));
            }
        }
    }
    // After parsing there is at least one building colour, even when the palette is missing.
    if (s.buildings.empty()) s.buildings.push_back(Color::Hex(0xf4d35e));
    s.codes = StrList(j, "codes");
    s.segments = ParseSegments(j);
    return s;
}

// Replaces whatever was loaded before. Returns true as soon as one set file was read, even if
// others failed or the set has no usable segment left, so a caller that needs a playable world
// must also ask StartProblem.
bool WorldData::Load(const std::string& dir) {
    sets.clear();
    loadFaults.clear();
    auto readJson = [this](const std::string& path, json& out) {
        namespace fs = std::filesystem;
        // Passing an error code keeps the filesystem calls from throwing; a file that cannot be
        // examined counts as not regular.
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            loadFaults.push_back(path + ": cannot open (missing, or not a regular file)");
        } else if (fs::file_size(path, ec) > kMaxFileBytes) {
            // file_size returns the largest possible value when it fails, so a file whose size
            // cannot be read ends up here too.
            loadFaults.push_back(path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes");
        } else if (std::ifstream in(path, std::ios::binary); !in) {
            loadFaults.push_back(path + ": cannot open");
        } else {
            // With exceptions turned off, a syntax error yields a "discarded" value, which must be
            // tested before the content is used.
            out = json::parse(in, nullptr, false);
            if (!out.is_discarded() && out.is_object()) return true;
            loadFaults.push_back(path + (out.is_discarded() ? ": not valid JSON" : ": not a JSON object"));
        }
        TD_LOG_WARN("world", "%s", loadFaults.back().c_str());
        return false;
    };
    json index;
    if (!readJson(dir + "/sets.json", index)) return false;
    Check indexCheck{dir + "/sets.json", "index", {}};
    gCheck = &indexCheck;
    const std::vector<std::string> files = StrList(index, "sets");
    // Cleared before the set files are read, since each of them brings its own Check.
    gCheck = nullptr;
    loadFaults.insert(loadFaults.end(), indexCheck.faults.begin(), indexCheck.faults.end());
    for (const std::string& file : files) {
        // Set files are plain names inside the world folder.
        if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos) {
            loadFaults.push_back(dir + "/sets.json: skipping set file \"" + file + "\"");
            TD_LOG_WARN("world", "%s", loadFaults.back().c_str());
            continue;
        }
        json j;
        // One unreadable file does not stop the load; readJson has already logged and recorded the
        // reason.
        if (!readJson(dir + "/" + file, j)) continue;
        Check check{dir + "/" + file, "set", {}};
        gCheck = &check;
        ScenerySetData set = ParseSet(j);
        gCheck = nullptr;
        loadFaults.insert(loadFaults.end(), check.faults.begin(), check.faults.end());
        // Indices follow the order of sets.json but count only files that were read: if the second
        // of three fails, the third gets index 1.
        sets.push_back(std::move(set));
    }
    return !sets.empty();
}

// Returns an empty text when a track can be made: at least one normal and one bonus set must have
// a segment that survived parsing. Otherwise it gives one sentence, with the first load fault as
// the likely cause.
std::string WorldData::StartProblem() const {
    int normal = 0, bonus = 0;
    for (const ScenerySetData& set : sets)
        if (!set.segments.empty()) (set.bonus ? bonus : normal) += 1;
    if (normal >= 1 && bonus >= 1) return {};
    std::string why = "the world data cannot make a track: ";
    // If both kinds are missing, only the normal one is named.
    why += normal < 1 ? "no normal scenery set with a usable segment" : "no bonus scenery set with a usable segment";
    if (!loadFaults.empty()) why += " (" + loadFaults.front() + ")";
    return why;
}

// The first match in set order wins. The pointer leads into sets, so it is no longer valid after
// another Load or a change to those lists.
const SegmentData* WorldData::Find(const std::string& code) const {
    for (const ScenerySetData& s : sets)
        for (const SegmentData& seg : s.segments)
            if (seg.code == code) return &seg;
    return nullptr;
}

// Searches in the same order as Find, so both agree on which segment a code means; -1 when no set
// has it.
int WorldData::SetIndexOfCode(const std::string& code) const {
    for (size_t i = 0; i < sets.size(); ++i)
        for (const SegmentData& seg : sets[i].segments)
            if (seg.code == code) return static_cast<int>(i);
    return -1;
}

// Gathers all the problems it finds instead of stopping at the first, and returns an empty list
// when there are none. It changes nothing, and segments dropped by Load are not seen here except
// through codes that no longer have one.
std::vector<std::string> WorldData::Problems(int showFront) const {
    std::vector<std::string> out;
    auto problem = [&out](std::string s) { out.push_back(std::move(s)); };

    int normal = 0, bonus = 0;
    std::set<std::string> seenCodes;
    for (const ScenerySetData& set : sets) {
        (set.bonus ? bonus : normal) += 1;
        const std::string& sn = set.name;
        // The code list must be longer than this number: with showFront 3, a normal set needs at
        // least 4 codes and a bonus set at least 5.
        const size_t need = static_cast<size_t>(showFront + (set.bonus ? 1 : 0));
        if (set.codes.size() <= need)
            problem(sn + ": code list has " + std::to_string(set.codes.size()) + " entries, needs more than " +
                    std::to_string(need));
        for (const std::string& c : set.codes)
            if (!Find(c)) problem(sn + ": code " + c + " has no segment");
        if (!set.bonus && !set.codes.empty()) {
            // A first code without a segment gives null here and was already reported by the loop
            // above.
            const SegmentData* first = Find(set.codes.front());
            if (first && !first->supportMenu) problem(sn + ": the first segment must allow the menu");
        }

        for (const SegmentData& seg : set.segments) {
            const std::string where = sn + "/" + seg.code;
            // Kept across all sets, because Find looks through all of them and would never reach
            // the second segment with the same code.
            if (!seenCodes.insert(seg.code).second) problem(where + ": code used by two segments");
            if (std::find(set.codes.begin(), set.codes.end(), seg.code) == set.codes.end())
                problem(where + ": segment not in its set's code list");
            if (seg.length < 30 || seg.length > 60) problem(where + ": length outside 30..60");
            if (seg.percentRan < 0 || seg.percentRan > 100) problem(where + ": percentRan outside 0..100");
            for (const std::string& a : seg.alternatives) {
                if (a == seg.code) problem(where + ": names itself as an alternative");
                if (std::find(set.codes.begin(), set.codes.end(), a) == set.codes.end())
                    problem(where + ": alternative " + a + " is not in the set's code list");
            }
            if (seg.coins.empty()) problem(where + ": no coin row");

            // Ids of object and coin alternatives share one space, as the duplicate test runs over
            // both. The set must be filled before checkObject runs, which looks up each object's
            // other in it.
            std::set<std::string> ids;
            for (const auto& o : seg.insteads)
                if (!o.id.empty() && !ids.insert(o.id).second) problem(where + ": id " + o.id + " used twice");
            for (const auto& c : seg.coinInsteads)
                if (!c.id.empty() && !ids.insert(c.id).second) problem(where + ": id " + c.id + " used twice");

            auto checkObject = [&](const ObjectData& o, bool instead) {
                const std::string what = where + ": " + o.kind + " at z " + std::to_string(o.z);
                if (o.lane < -1 || o.lane > 1) problem(what + " outside the lanes");
                if (o.kind == "item") {
                    TypeItems t;
                    if (!FromString(o.item, t)) problem(what + ": unknown pick-up \"" + o.item + "\"");
                } else if (!IsObstacleKind(o.kind)) {
                    problem(what + ": unknown kind");
                }
                // The small tolerance absorbs float rounding, so a train at z 22 with length 18
                // may end exactly at the end of a segment of 40.
                if (o.z < 0 || EndOf(o) > seg.length + 1e-3f) problem(what + " does not fit in the segment");
                if (o.percentShow < 0 || o.percentShow > 100) problem(what + ": percentShow outside 0..100");
                if (!o.other.empty() && !ids.count(o.other))
                    problem(what + ": alternative \"" + o.other + "\" is not among the segment's alternatives");
                if (instead && o.id.empty()) problem(what + ": an alternative needs an id");
                if (o.speed > 0 || (o.speed < 0 && o.kind != "train"))
                    problem(what + ": only trains drive, and only toward the runner");
                // The meeting point is z minus Reach. If Reach were 15, a train at z 10 would meet
                // the runner at -5, before its segment begins, and would be reported.
                if (o.speed < 0) {
                    // It must meet the runner on its own segment, where this
                    // check can see what else stands beside it.
                    if (o.z < OncomingTrain{o.speed}.Reach(tuning::kRangeRunObj))
                        problem(what + ": drives out of its segment before it meets the runner");
                    for (const auto& r : seg.objects)
                        if (r.kind == "ramp" && r.lane == o.lane) problem(what + ": drives away from a ramp");
                }
            };
            for (const auto& o : seg.objects) checkObject(o, false);
            for (const auto& o : seg.insteads) checkObject(o, true);
            auto checkRow = [&](const CoinRowData& c, bool instead) {
                const std::string what = where + ": coin row at z " + std::to_string(c.z);
                if (c.lane < -1 || c.lane > 1) problem(what + " outside the lanes");
                if (c.count < 1) problem(what + " has no coins");
                // Measures to the last coin, so there is one gap fewer than coins: 6 coins from z
                // 10 with spacing 2 end at 20.
                if (c.z < 0 || c.z + c.spacing * static_cast<float>(c.count - 1) > seg.length + 1e-3f)
                    problem(what + " does not fit in the segment");
                if (instead && c.id.empty()) problem(what + ": an alternative needs an id");
            };
            for (const auto& c : seg.coins) checkRow(c, false);
            for (const auto& c : seg.coinInsteads) checkRow(c, true);
            for (int lane : seg.rails)
                if (lane < -1 || lane > 1) problem(where + ": rails outside the lanes");
            // A length of 0 means no tunnel, and its z is then ignored.
            if (seg.tunnelLength < 0 ||
                (seg.tunnelLength > 0 && (seg.tunnelZ < 0 || seg.tunnelZ + seg.tunnelLength > seg.length)))
                problem(where + ": tunnel does not fit in the segment");
            // Only the far end is tested, because -1 stands for no gate.
            if (seg.gateZ > seg.length) problem(where + ": gate beyond the segment");
            for (const TrapData& t : seg.traps) {
                if (!set.bonus) problem(where + ": trap pieces belong to the bonus road");
                if (t.lane < -1 || t.lane > 1 || t.z < 0 || t.length <= 0 || t.z + t.length > seg.length)
                    problem(where + ": trap piece does not fit in the segment");
            }

            // With every obstacle shown (alternatives included, as they take
            // the same places), some lane must stay open at every depth: a
            // solid block is open only when a ramp in its lane leads onto it.
            // A driving train counts where it meets the runner: nearer and
            // shorter than it stands (see OncomingTrain).
            std::vector<const ObjectData*> all;
            // Holds pointers into the segment's own lists, which stay unchanged while the checks
            // run. Alternatives are included at their own places.
            for (const auto& o : seg.objects) all.push_back(&o);
            for (const auto& o : seg.insteads) all.push_back(&o);
            // Where an object begins for the runner: its z when it stands, the meeting point when
            // it drives. A train at z 40 with a Reach of 15 begins at 25.
            auto nearOf = [](const ObjectData& o) {
                return o.speed < 0 ? o.z - OncomingTrain{o.speed}.Reach(tuning::kRangeRunObj) : o.z;
            };
            // The far edge to match nearOf. The length of a driving train is scaled by Shrink, as
            // it keeps moving while the runner passes: 18 long with a factor of 0.6 counts as
            // 10.8, so the train above covers 25..35.8.
            auto farOf = [&](const ObjectData& o) {
                const float length = EndOf(o) - o.z;
                return o.speed < 0 ? nearOf(o) + length * OncomingTrain{o.speed}.Shrink() : EndOf(o);
            };
            // Whether a lane is closed at a depth, both edges of each piece included. Only traps
            // and solid kinds close a lane here; barriers, boxes, fences and ramps leave it open.
            auto blocked = [&](int lane, float z) {
                // A trap piece gives way under the runner: no way through.
                for (const TrapData& t : seg.traps)
                    if (t.lane == lane && z >= t.z && z <= t.z + t.length) return true;
                for (const ObjectData* o : all) {
                    if (o->lane != lane || !IsSolidKind(o->kind) || z < nearOf(*o) || z > farOf(*o)) continue;
                    if (o->speed < 0) return true;  // nothing leads onto a moving roof
                    // A ramp counts when its end lies less than 0.5 from the start of the solid:
                    // one at z 10 with length 8 serves a car at 18.2 but not one at 18.5. The
                    // second search looks one car back, so a car at 37 is open too if the one in
                    // front covers 18.2..36.2.
                    bool ramped = false;
                    for (const ObjectData* r : all)
                        if (r->kind == "ramp" && r->lane == lane && std::fabs(EndOf(*r) - o->z) < 0.5f) ramped = true;
                    // A chain of cars behind a ramped one counts as ramped too.
                    for (const ObjectData* prev : all)
                        if (prev != o && IsSolidKind(prev->kind) && prev->lane == lane &&
                            std::fabs(EndOf(*prev) - o->z) < 1.5f)
                            for (const ObjectData* r : all)
                                if (r->kind == "ramp" && r->lane == lane && std::fabs(EndOf(*r) - prev->z) < 0.5f)
                                    ramped = true;
                    // One solid without a ramp closes the lane, whatever else stands at the same
                    // depth.
                    if (!ramped) return true;
                }
                return false;
            };
            // Samples the segment every half unit, both ends included; 0.5 adds up exactly in a
            // float, so the last step is not lost to rounding.
            for (float z = 0; z <= seg.length; z += 0.5f)
                if (blocked(-1, z) && blocked(0, z) && blocked(1, z)) {
                    problem(where + ": all three lanes blocked at z " + std::to_string(z));
                    // One message per segment is enough, since the neighbouring depths of the same
                    // wall would repeat it.
                    break;
                }

            // A driving train is seen late and closes fast: a runner in its
            // lane, or changing into it, must find a lane beside it with
            // nothing at all in it from a lane change before the meeting
            // until the train has gone by, and its own lane must be empty
            // where it drives.
            for (const ObjectData* t : all) {
                if (t->speed >= 0) continue;
                const std::string what = where + ": driving train at z " + std::to_string(t->z);
                // The stretch that must be free starts a lane change before the meeting. With the
                // meeting at 25 and a room of 6 it runs from 19 to the train's far edge.
                const float from = nearOf(*t) - tuning::kLaneChangeRoom, to = farOf(*t);
                // Stricter than blocked: obstacles of any kind count, ramps and low barriers
                // included, while pick-ups do not. Pieces that only touch the stretch at an end
                // are allowed. A lane off the road is never clear, so a train in an outer lane
                // depends on the middle one.
                auto clear = [&](int lane, float a, float b, const ObjectData* except) {
                    if (lane < -1 || lane > 1) return false;
                    for (const ObjectData* o : all)
                        if (o != except && o->lane == lane && IsObstacleKind(o->kind) && EndOf(*o) > a && o->z < b)
                            return false;
                    return true;
                };
                // Looks from the lane change room up to where the train stands, leaving out the
                // train itself; what stands behind it does not matter.
                if (!clear(t->lane, from, t->z, t)) problem(what + ": something stands in the lane it drives down");
                // One free neighbour is enough. Nothing is excepted here, so a second train beside
                // this one counts as an obstacle.
                if (!clear(t->lane - 1, from, to, nullptr) && !clear(t->lane + 1, from, to, nullptr))
                    problem(what + ": no open lane beside it to dodge into");
            }
        }
    }
    // Counts sets of each kind even if they have no segments left, and asks for two normal ones,
    // where StartProblem is content with one.
    if (normal < 2) problem("fewer than two normal scenery sets");
    if (bonus < 1) problem("no bonus scenery set");
    return out;
}

// TD_ASSETS_DIR is a macro that must be defined as a text when this is compiled, so the default
// folder is fixed in the build.
std::string WorldData::DefaultDir() { return std::string(TD_ASSETS_DIR) + "/world"; }

}  // namespace td
