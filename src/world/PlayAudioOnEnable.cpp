/*
 * Requests the bonus text clip through Modules on each enabling, keeping no state.
 */
#include "world/PlayAudioOnEnable.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"

namespace td {

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }

}  // namespace td
