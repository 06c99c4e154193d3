// Connects the run lifecycle to the systems that call into it (the runner's
// end of a run). The game scene calls it once; tests call it on their own
// small scenes.
#pragma once

namespace td {

void ConnectRunLifecycle();

}  // namespace td
