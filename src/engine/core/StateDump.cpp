/*
 * Keeps a process-wide, ordered list of named callbacks and merges their JSON results into one
 * object on request. Names are unique, because adding goes through a lookup that replaces an
 * existing entry in place. On a repeated key the earlier section wins, so the order of first
 * registration decides the result.
 */
#include "engine/core/StateDump.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace td {

namespace {
struct Entry {
    std::string name;
    StateDump::Section fn;
};
std::vector<Entry>& Sections() {
    // Built on first use, so static initialisers elsewhere can register sections.
    static std::vector<Entry> sections;
    return sections;
}
auto Find(const std::string& name) {
    auto& s = Sections();
    return std::find_if(s.begin(), s.end(), [&](const Entry& e) { return e.name == name; });
}
}  // namespace

void StateDump::AddSection(const std::string& name, Section fn) {
    // An empty function would throw when called, so adding one means removal.
    if (!fn) {
        RemoveSection(name);
        return;
    }
    auto it = Find(name);
    if (it != Sections().end())
        it->fn = std::move(fn);
    else
        Sections().push_back({name, std::move(fn)});
}

void StateDump::RemoveSection(const std::string& name) {
    auto it = Find(name);
    if (it != Sections().end()) Sections().erase(it);
}

bool StateDump::HasSection(const std::string& name) { return Find(name) != Sections().end(); }

void StateDump::ClearSections() { Sections().clear(); }

nlohmann::json StateDump::Collect() {
    nlohmann::json out = nlohmann::json::object();
    // Copy first: a section may add or remove sections while it runs.
    const std::vector<Entry> sections = Sections();
    // Changes made by a running section show up in the next Collect; one removed midway still runs
    // this time.
    for (const Entry& e : sections) {
        nlohmann::json part = e.fn();
        // A section "clock" returning 5 becomes {"clock": 5}; a null result is wrapped too.
        if (!part.is_object()) part = nlohmann::json{{e.name, std::move(part)}};
        for (auto& [key, value] : part.items()) {
            if (out.contains(key)) {
                TD_LOG_WARN("dump", "section '%s' repeats key '%s'; the earlier value is kept", e.name.c_str(),
                            key.c_str());
                continue;
            }
            out[key] = std::move(value);
        }
    }
    return out;
}

}  // namespace td
