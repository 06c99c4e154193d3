// The process-wide state a test of the game can leave behind (the record,
// the links between pages, the services, the clock's scale, the render
// look), put back as a new program start finds it. Tests call it once the
// engine is gone.
#pragma once

#include "core/Links.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Time.h"
#include "engine/render/RenderSettings.h"
#include "platform/Services.h"
#include "runner/HeroController.h"
#include "ui/AllLanguages.h"
#include "ui/MenuLinks.h"
#include "ui/MessageListLanguage.h"
#include "ui/RunDialogs.h"
#include "world/TerrainController.h"

namespace td::test {

inline void ResetGameState() {
    Links::Clear();
    RunDialogs::Clear();
    MessageListLanguage::sceneBox = {};
    AllLanguages::listSupport.assign(AllLanguages::kCount, true);
    StateDump::ClearSections();
    Modules::ResetToDefaults();
    Services::Reset();
    SaveLoadData::ResetKey();
    Time::SetTimeScale(1);
    RenderSettings::Reset();
}

}  // namespace td::test
