/*
 * Registers three named callbacks with the state dump, each building one JSON section from live
 * state: the clocks, the shared record and the table of links. One function adds them and the
 * other takes them out by name, so a session calls the two as a pair around its frames.
 */
#include "app/DumpSections.h"

#include <cstdio>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "platform/Services.h"

namespace td {

void AddFrontDoorDumpSections() {
    StateDump::AddSection("clock", [] {
        nlohmann::json j = nlohmann::json::object();
        // Without a running engine the three engine fields are left out, while deviceClock is
        // still written.
        if (const Engine* e = Engine::Current()) {
            j["time"] = e->clock().realTime;
            j["frame"] = e->clock().frame;
            j["gameTime"] = e->clock().gameTime;
        }
        // The device's local date and time, as the game reads it.
        const LocalDateTime t = Services::Device().Now();
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        j["deviceClock"] = text;
        return j;
    });
    StateDump::AddSection("modules", [] { return Modules::DumpJson(); });
    // Which of the links from lower layers to higher ones nothing connected.
    StateDump::AddSection("links", [] {
        nlohmann::json unset = nlohmann::json::array();
        const std::vector<Links::Row> table = Links::Table();
        for (const Links::Row& row : table)
            if (!row.connected) unset.push_back(row.name);
        return nlohmann::json{{"links", {{"count", table.size()}, {"unset", std::move(unset)}}}};
    });
}

void RemoveFrontDoorDumpSections() {
    // These names must match the ones given to AddSection above.
    StateDump::RemoveSection("clock");
    StateDump::RemoveSection("modules");
    StateDump::RemoveSection("links");
}

}  // namespace td
