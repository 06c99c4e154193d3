// The accepted mission's and challenge's progress in a run, and their HUD
// panels.
#pragma once

namespace td {

// The counters of the accepted mission / challenge record; nothing when
// none is accepted. The challenge's reward is drawn again every time.
void ResetMissions();
void ResetChallenge();
// The HUD panels show the run's progress.
void UpdateValueMissions();
void UpdateValueChallenge();

}  // namespace td
