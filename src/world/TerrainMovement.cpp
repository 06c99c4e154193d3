// The track after each frame: movement toward the runner, one recycle,
// distance score and its HUD label; the timed speed steps; the short drift
// of the track when a run ends.
#include <cmath>
#include <string>

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace td {

namespace {

// The bonus road's background effect holds the track still, unless the
// runner has already come down onto the road.
bool BonusBackgroundHolds() {
    GameObject* panel = Modules::panelBGEffectBonus.Get();
    return panel && panel->activeInHierarchy() && !Modules::runAffterDownBonus;
}

void MoveAlongZ(ObjectHandle h, float dz) {
    if (GameObject* o = h.Get()) o->transform().Translate({0, 0, dz});
}

}  // namespace

std::string FormatScoreLabel(float score) {
    // nearbyint in the default rounding mode sends halves to the even side.
    const long long rounded = static_cast<long long>(std::nearbyint(static_cast<double>(score)));
    std::string digits = std::to_string(rounded < 0 ? -rounded : rounded);
    if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
    return rounded < 0 ? "-" + digits : digits;
}

void TerrainController::LateUpdate() {
    const StatusGame status = Modules::statusGame;
    if ((status == StatusGame::play || status == StatusGame::bonusEffect) && !listShowTerrain.empty() &&
        !BonusBackgroundHolds())
        MoveTrack();
    if (status == StatusGame::over && !Modules::runGameOverEffect) RunGameOverEffect();
    // The rival panel (opponent view) updates here too once it exists.
}

void TerrainController::MoveTrack() {
    const float amount = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * Time::deltaTime();
    // The score goes by the way the track moved this frame, even when the
    // recycle below turns the bonus road round.
    const int movedFront = runFront;
    for (ObjectHandle h : listShowTerrain) MoveAlongZ(h, -amount * static_cast<float>(movedFront));

    bool recycle = false;
    if (runFront > 0) {
        GameObject* first = listShowTerrain.front().Get();
        const TerrainInformation* info = Info(listShowTerrain.front());
        if (first && info) recycle = first->transform().position().z <= -0.5f * info->lengthTerrain - destanShowMore;
    } else {
        GameObject* last = listShowTerrain.back().Get();
        if (last) recycle = last->transform().position().z >= -destanShowMore;
    }
    if (recycle) {
        if (GameObject* first = listShowTerrain.front().Get()) first->SetActive(false);
        listShowTerrain.erase(listShowTerrain.begin());
        AddNewTerrain(true);
    }

    if (Modules::gameGuide != "YES" && movedFront >= 0) {
        Modules::scorePlayer += amount * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
        ShowScore();
    }
}

void TerrainController::ShowScore() {
    if (Label* label = Modules::textScorePlay.Get()) label->SetText(FormatScoreLabel(Modules::scorePlayer));
}

void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame == StatusGame::play) {
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            return;  // at the ceiling: no more steps until the next menu reset
        }
        Modules::speedGame += stepSpeedMove;
    }
    Invoke("UpdateSpeedMap", timeChangeSpeed, [this] { UpdateSpeedMap(); });
}

void TerrainController::UpdateSpeedBack() {
    Modules::speedGame += 0.75f;
    if (Modules::speedGame < 10) Invoke("UpdateSpeedBack", 0.25f, [this] { UpdateSpeedBack(); });
}

void TerrainController::RunGameOverEffect() {
    if (listShowTerrain.empty()) return;
    GameObject* first = listShowTerrain.front().Get();
    if (!first) return;
    if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst = first->transform().position().z;
    }
    // A fixed step per frame, not per second: the drift is a beat of frames.
    for (ObjectHandle h : listShowTerrain) MoveAlongZ(h, speedEffect);
    if (first->transform().position().z > pointFirst + distanEffect) Modules::runGameOverEffect = true;
}

}  // namespace td
