/*
 * Drives the loading screen as a chain of delayed calls: CallStart registers the pools, CallRun
 * begins the build, CheckProgress schedules itself again until the fill reaches 1, and NextScene
 * ends the chain. CallStart is meant to run once, since each call schedules a chain of its own.
 */
#include "ui/LoadController.h"

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/RunEffectPanel.h"
#include "world/CreatePoolTerrains.h"

namespace td {

namespace {

CreatePoolTerrains* Pool(ObjectHandle h) {
    GameObject* o = h.Get();
    return o ? o->GetComponent<CreatePoolTerrains>() : nullptr;
}

}  // namespace

void LoadController::VisitReferences(ReferenceVisitor& v) {
    v(poolTerrains);
    v(poolOthers);
    v(imgProgress.object);
    v(effectPanel);
}

void LoadController::CallStart() {
    Modules::poolTerrains = poolTerrains;
    Modules::poolOthers = poolOthers;
    Invoke("CallRun", kDelayRun, [this] { CallRun(); });
}

void LoadController::CallRun() {
    if (CreatePoolTerrains* pool = Pool(poolTerrains))
        pool->CallStart();
    else
        TD_LOG_WARN("loading", "no segment pool to build; going on without one");
    // Scheduled without a pool as well: Progress then returns 1 and the first check goes straight
    // to the closing.
    Invoke("CheckProgress", kCheckEvery, [this] { CheckProgress(); });
}

float LoadController::Progress() const {
    const CreatePoolTerrains* pool = Pool(poolTerrains);
    return pool ? Clamp01(pool->GetPercent()) : 1.0f;
}

void LoadController::ShowProgress(float fill) {
    Image* bar = imgProgress.Get();
    if (!bar) return;
    // At 0.5 the bar is half full and its colour lies midway between colorStart and colorEnd.
    bar->fillAmount = fill;
    bar->color = Lerp(colorStart, colorEnd, fill);
}

void LoadController::CheckProgress() {
    const float fill = Progress();
    ShowProgress(fill);
    if (fill >= 1.0f) {
        if (GameObject* panel = effectPanel.Get()) {
            panel->SetActive(true);
            if (auto* effect = panel->GetComponent<RunEffectPanel>()) effect->CallClose();
        }
        // The delay gives the closing panel 1.2 seconds before the scene changes.
        Invoke("NextScene", kDelayNextScene, [this] { NextScene(); });
    } else {
        Invoke("CheckProgress", kCheckEvery, [this] { CheckProgress(); });
    }
}

void LoadController::NextScene() {
    // Drops the calls still pending on this component before the scene is requested.
    CancelInvoke();
    if (Engine* e = Engine::Current()) e->LoadScene(nameSceneLoad);
}

}  // namespace td
