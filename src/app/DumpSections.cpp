#include "app/DumpSections.h"

#include <cstdio>

#include "core/Modules.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "platform/Services.h"

namespace td {

void AddFrontDoorDumpSections() {
    StateDump::AddSection("clock", [] {
        nlohmann::json j = nlohmann::json::object();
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
}

void RemoveFrontDoorDumpSections() {
    StateDump::RemoveSection("clock");
    StateDump::RemoveSection("modules");
}

}  // namespace td
