/*
 * Registers two callbacks with the state dump that read the engine's clock and the shared record
 * when they are called, not when they are added.
 */
#include "app/DumpSections.h"

#include "core/Modules.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"

namespace td {

void AddFrontDoorDumpSections() {
    StateDump::AddSection("clock", [] {
        nlohmann::json j = nlohmann::json::object();
        // Without a running engine the section is an empty object.
        if (const Engine* e = Engine::Current()) {
            j["time"] = e->clock().realTime;
            j["frame"] = e->clock().frame;
            j["gameTime"] = e->clock().gameTime;
        }
        return j;
    });
    StateDump::AddSection("modules", [] { return Modules::DumpJson(); });
}

void RemoveFrontDoorDumpSections() {
    StateDump::RemoveSection("clock");
    StateDump::RemoveSection("modules");
}

}  // namespace td
