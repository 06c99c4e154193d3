// The state-dump sections every front door provides: the clock of the
// running engine and the shared record. Game systems add their own.
#pragma once

namespace td {

// Adds the sections "clock" ("time": seconds since start, "frame",
// "gameTime": scaled seconds) and "modules" (every field of Modules).
void AddFrontDoorDumpSections();
void RemoveFrontDoorDumpSections();

}  // namespace td
