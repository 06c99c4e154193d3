// The state dump: one JSON object made of named sections.
//
// Whoever owns some state worth checking from outside (the shared record,
// the clock, later the runner, chaser and track) adds a section; a front
// door collects them all into one object when a dump is asked for. A
// section returns an object whose keys are merged into the dump; anything
// else is stored under the section's name. Sections are kept in the order
// they were first added.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace td {

class StateDump {
public:
    using Section = std::function<nlohmann::json()>;

    // Adds the section, or replaces the one of the same name in its place.
    static void AddSection(const std::string& name, Section fn);
    static void RemoveSection(const std::string& name);
    static bool HasSection(const std::string& name);
    static void ClearSections();

    // Every section merged into one object. A key already given by an
    // earlier section keeps the earlier value (and logs a warning).
    static nlohmann::json Collect();
};

}  // namespace td
