// Reading one field of a data file, with its type and range checked: a
// field of the wrong type or out of range reads as the fallback and adds a
// line "FILE: ENTRY: "FIELD" what is wrong" to the faults, so a loader can
// skip the entry and say exactly what to fix. A field that is not there
// reads as the fallback with no fault.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

namespace td {

struct JsonFaults {
    std::string file;
    std::string entry;
    std::vector<std::string> lines;
    const char* category = "data";

    void Add(const char* field, const std::string& what) {
        std::string line = file.empty() ? std::string() : file + ": ";
        if (!entry.empty()) line += entry + ": ";
        line += std::string("\"") + field + "\" " + what;
        TD_LOG_WARN(category, "%s", line.c_str());
        lines.push_back(std::move(line));
    }
    bool Empty() const { return lines.empty(); }
};

// Numbers in data files are positions, sizes, times, prices and counts:
// none anywhere near this.
inline constexpr double kJsonMaxMagnitude = 1e7;

// T is std::string, bool, an integer type or a floating type. `faults` may
// be null (the fault is then only logged).
template <class T>
T JsonField(const nlohmann::json& j, const char* key, T fallback, JsonFaults* faults, double lo = -kJsonMaxMagnitude,
            double hi = kJsonMaxMagnitude) {
    JsonFaults local;
    JsonFaults& f = faults ? *faults : local;
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    const nlohmann::json& v = *it;
    if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
        f.Add(key, std::string("must be a text, is a ") + v.type_name());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
        f.Add(key, std::string("must be true or false, is a ") + v.type_name());
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!v.is_number()) {
            f.Add(key, std::string("must be a number, is a ") + v.type_name());
            return fallback;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            f.Add(key, "must lie within " + nlohmann::json(lo).dump() + ".." + nlohmann::json(hi).dump());
            return fallback;
        }
        if constexpr (std::is_integral_v<T>) {
            if (d != std::floor(d)) {
                f.Add(key, "must be a whole number");
                return fallback;
            }
        }
        return static_cast<T>(d);
    } else {
        static_assert(std::is_same_v<T, std::string>, "JsonField reads texts, booleans and numbers");
    }
    return fallback;
}

inline std::string JsonField(const nlohmann::json& j, const char* key, const char* fallback, JsonFaults* faults) {
    return JsonField<std::string>(j, key, std::string(fallback), faults);
}

}  // namespace td
