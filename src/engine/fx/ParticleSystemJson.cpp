// Particle system settings from data.
//
//   {"duration": 1, "loop": false, "startDelay": 0,
//    "startLifetime": [0.5, 1], "startSpeed": 4, "startSize": [0.1, 0.3],
//    "startColor": {"min": "#FFD000", "max": [1, 1, 1, 1]},
//    "gravityModifier": 1, "simulationSpace": "world", "simulationSpeed": 1,
//    "maxParticles": 64, "playOnAwake": true, "useUnscaledTime": false,
//    "randomSeed": 7,
//    "emission": {"enabled": true, "rateOverTime": 0,
//                 "bursts": [{"time": 0, "count": 20, "cycles": 1, "interval": 0.01}]},
//    "shape": {"type": "sphere", "radius": 0.5, "angle": 25, "box": [1, 1, 1]},
//    "sizeOverLifetime": [1, 0], "colorOverLifetime": ["#FFFFFF", [1, 1, 1, 0]]}
// A range is a number or [min, max]; a colour is [r, g, b(, a)] in 0..1 or
// "#RRGGBB(AA)"; a colour range is one colour, {"min", "max"} or [c, c].
// "randomSeed" turns the automatic seed off.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"

namespace td {

namespace {

using nlohmann::json;

// Writes out only on success, so callers can try one form and then another. The finite check runs
// after narrowing to float, so a valid JSON number such as 1e39, too large for a float, is refused
// instead of being stored as infinity.
bool ReadFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    float v = j.get<float>();
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// A plain number is tried first and becomes a range with a single value; otherwise exactly two
// numbers are needed. The locals have no initial value, which holds because each is used only
// after ReadFloat has reported success for it.
bool ReadRange(const json& j, MinMaxFloat& out) {
    float a, b;
    if (ReadFloat(j, a)) {
        out = MinMaxFloat(a);
        return true;
    }
    if (j.is_array() && j.size() == 2 && ReadFloat(j[0], a) && ReadFloat(j[1], b)) {
        out = MinMaxFloat(a, b);
        return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Alpha stays 1 when the data gives only three channels, in both the text and the array form. The
// result goes to out only once every channel has been read, so a bad last digit leaves out as it
// was.
bool ReadColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float ch[4] = {1, 1, 1, 1};
        const size_t channels = (s.size() - 1) / 2;
        for (size_t k = 0; k < channels; ++k) {
            // Channel k takes the two characters after the '#' and the earlier pairs. In
            // "#FFD000", k = 1 reads 'D' and '0', giving 13 * 16 + 0 = 208, and 208 / 255 is about
            // 0.816.
            int hi = HexDigit(s[1 + 2 * k]), lo = HexDigit(s[2 + 2 * k]);
            if (hi < 0 || lo < 0) return false;
            ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadFloat(j[i], ch[i])) return false;
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    return false;
}

// The forms can't be confused: ReadColor accepts arrays of three or four only, so an array of two
// is left for the pair form. Both keys are checked with contains first because operator[] on a
// const json must not be given a missing key.
bool ReadColorRange(const json& j, MinMaxColor& out) {
    Color a, b;
    if (ReadColor(j, a)) {
        out = MinMaxColor(a);
        return true;
    }
    if (j.is_object() && j.contains("min") && j.contains("max") && ReadColor(j["min"], a) && ReadColor(j["max"], b)) {
        out = MinMaxColor(a, b);
        return true;
    }
    if (j.is_array() && j.size() == 2 && ReadColor(j[0], a) && ReadColor(j[1], b)) {
        out = MinMaxColor(a, b);
        return true;
    }
    return false;
}

// The message carries the bare key only, so a bad "enabled" inside "emission" is reported as
// 'enabled' without its parent.
void Bad(const char* key) { TD_LOG_WARN("fx", "particle setting '%s' is not valid, default kept", key); }

// Reads one optional key into a copy and assigns the field only if the reader accepts it. The copy
// matters because readers may write before they refuse: a duration of -1 is stored in v by
// ReadFloat, then fails the o > 0 test, and the field keeps its value. A missing key is silent,
// while an explicit null counts as present and logs a warning.
template <class T, class R>
void Take(const json& j, const char* key, T& field, R read) {
    auto it = j.find(key);
    if (it == j.end()) return;
    T v = field;
    if (read(*it, v))
        field = v;
    else
        Bad(key);
}

bool ReadBool(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

// Accepts only numbers stored as integers, so 64.0 is refused although its value is whole.
bool ReadInt(const json& j, int& out) {
    if (!j.is_number_integer()) return false;
    out = j.get<int>();
    return true;
}

}  // namespace

// Lays the JSON over the current settings. Each setting stands alone: a missing or bad one keeps
// what the object already held and the rest still apply, so calling this twice merges the two
// inputs. Unknown keys are ignored without a warning.
void ParticleSystem::ApplyJson(const nlohmann::json& j) {
    if (!j.is_object()) {
        TD_LOG_WARN("fx", "particle settings are not a JSON object");
        return;
    }
    Take(j, "duration", duration, [](const json& v, float& o) { return ReadFloat(v, o) && o > 0; });
    Take(j, "loop", loop, ReadBool);
    Take(j, "startDelay", startDelay, [](const json& v, float& o) { return ReadFloat(v, o) && o >= 0; });
    Take(j, "startLifetime", startLifetime, ReadRange);
    Take(j, "startSpeed", startSpeed, ReadRange);
    Take(j, "startSize", startSize, ReadRange);
    Take(j, "startColor", startColor, ReadColorRange);
    Take(j, "gravityModifier", gravityModifier, ReadFloat);
    // Zero is allowed here, unlike for duration, and 100 is the highest value accepted.
    Take(j, "simulationSpeed", simulationSpeed,
         [](const json& v, float& o) { return ReadFloat(v, o) && o >= 0 && o <= 100; });
    Take(j, "maxParticles", maxParticles, [](const json& v, int& o) { return ReadInt(v, o) && o >= 0 && o <= 100000; });
    Take(j, "playOnAwake", playOnAwake, ReadBool);
    Take(j, "useUnscaledTime", useUnscaledTime, ReadBool);
    Take(j, "simulationSpace", simulationSpace, [](const json& v, ParticleSimulationSpace& o) {
        // Comparing a json value with text is simply false for other types, so a number here ends
        // in the refusal below and needs no type check.
        if (v == "local")
            o = ParticleSimulationSpace::Local;
        else if (v == "world")
            o = ParticleSimulationSpace::World;
        else
            return false;
        return true;
    });
    if (auto it = j.find("randomSeed"); it != j.end()) {
        // Non-negative integers parsed from text are stored as unsigned, but a json value built in
        // code from an int is stored as signed. The second test lets those in as long as they are
        // not negative.
        if (it->is_number_unsigned() || (it->is_number_integer() && it->get<long long>() >= 0)) {
            randomSeed = static_cast<uint32_t>(it->get<unsigned long long>());
            useAutoRandomSeed = false;
        } else {
            Bad("randomSeed");
        }
    }
    // The rate may stand at the top level or inside "emission". The nested one is read later and
    // wins: 10 here and 30 there gives 30, while an invalid nested value leaves the 10 in place.
    Take(j, "rateOverTime", rateOverTime, [](const json& v, float& o) { return ReadFloat(v, o) && o >= 0; });
    if (auto it = j.find("emission"); it != j.end()) {
        if (!it->is_object()) {
            Bad("emission");
        } else {
            const json& e = *it;
            Take(e, "enabled", emissionEnabled, ReadBool);
            Take(e, "rateOverTime", rateOverTime, [](const json& v, float& o) { return ReadFloat(v, o) && o >= 0; });
            if (auto b = e.find("bursts"); b != e.end()) {
                if (!b->is_array()) {
                    Bad("bursts");
                } else {
                    // A valid array replaces the earlier bursts instead of adding to them, so an
                    // empty array removes them all. A value that is not an array never gets here
                    // and leaves the list alone.
                    bursts.clear();
                    for (const json& bj : *b) {
                        ParticleBurst burst;
                        // Only "count" is required, and zero is accepted. A bad entry is skipped
                        // with a warning and the others keep their order.
                        if (!bj.is_object() || !bj.contains("count") || !ReadInt(bj["count"], burst.count) ||
                            burst.count < 0) {
                            Bad("bursts");
                            continue;
                        }
                        // An invalid optional value does not drop the burst; the field keeps the
                        // default of a new ParticleBurst.
                        Take(bj, "time", burst.time, [](const json& v, float& o) { return ReadFloat(v, o) && o >= 0; });
                        Take(bj, "cycles", burst.cycles, [](const json& v, int& o) { return ReadInt(v, o) && o >= 1; });
                        Take(bj, "interval", burst.interval,
                             [](const json& v, float& o) { return ReadFloat(v, o) && o >= 0; });
                        bursts.push_back(burst);
                    }
                }
            }
        }
    }
    if (auto it = j.find("shape"); it != j.end()) {
        if (!it->is_object()) {
            Bad("shape");
        } else {
            // The dimensions are read whatever the type is, so an angle given with a box is still
            // stored, and a later call may change the type alone.
            const json& s = *it;
            Take(s, "type", shape.type, [](const json& v, ParticleShapeType& o) {
                if (v == "point")
                    o = ParticleShapeType::Point;
                else if (v == "sphere")
                    o = ParticleShapeType::Sphere;
                else if (v == "cone")
                    o = ParticleShapeType::Cone;
                else if (v == "box")
                    o = ParticleShapeType::Box;
                else
                    return false;
                return true;
            });
            Take(s, "radius", shape.radius, [](const json& v, float& o) { return ReadFloat(v, o) && o >= 0; });
            Take(s, "angle", shape.angle, [](const json& v, float& o) { return ReadFloat(v, o) && o >= 0 && o <= 90; });
            // A failure at the second or third number has already changed o, but o is Take's copy,
            // so the box is replaced as a whole or not at all.
            Take(s, "box", shape.boxSize, [](const json& v, Vec3& o) {
                return v.is_array() && v.size() == 3 && ReadFloat(v[0], o.x) && ReadFloat(v[1], o.y) &&
                       ReadFloat(v[2], o.z);
            });
        }
    }
    if (auto it = j.find("sizeOverLifetime"); it != j.end()) {
        float a, b;
        // The flag and both ends change together, after both numbers are read. With [1, 0] the
        // size at birth is 1 and at death 0. Nothing here clears the flag, so leaving the key out
        // keeps an earlier curve active.
        if (it->is_array() && it->size() == 2 && ReadFloat((*it)[0], a) && ReadFloat((*it)[1], b)) {
            sizeOverLifetime = true;
            sizeAtBirth = a;
            sizeAtDeath = b;
        } else {
            Bad("sizeOverLifetime");
        }
    }
    if (auto it = j.find("colorOverLifetime"); it != j.end()) {
        Color a, b;
        // Needs exactly two colours, each in any form ReadColor takes. A single colour such as [1,
        // 1, 1] has three elements and is refused, as is the {"min", "max"} form of a colour
        // range.
        if (it->is_array() && it->size() == 2 && ReadColor((*it)[0], a) && ReadColor((*it)[1], b)) {
            colorOverLifetime = true;
            colorAtBirth = a;
            colorAtDeath = b;
        } else {
            Bad("colorOverLifetime");
        }
    }
}

}  // namespace td
