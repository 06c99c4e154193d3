// The chaser's side of the runner's UpdateFarEnemy, its links to the runner
// and the run lifecycle, and its state-dump section.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/core/DumpValue.h"
#include "engine/core/StateDump.h"
#include "engine/scene/GameObject.h"
#include "runner/EnemyController.h"
#include "runner/HeroController.h"

namespace td {

// The cap keeps the counter at far: 0 becomes 1, 1 becomes 2, and 2 stays 2.
void UpdateFarEnemy() { Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2); }

// Repeating the call is harmless because each link is overwritten by an equal one and the dump
// section is added only if absent.
void ConnectChaser() {
    Links::updateFarEnemy = [] { UpdateFarEnemy(); };
    Links::chaserIdle = [](GameObject& chaser) {
        if (auto* e = chaser.GetComponent<EnemyController>())
            e->CallAniNew(e->aniIdleStart, StatusHero::idle, true, 1, 0, -1);
    };
    // Starts the run clip and returns where the chaser should stand: across at pointX, at its
    // present height, at the near depth. An object without an EnemyController gives nullopt.
    Links::chaserStartRun = [](GameObject& chaser) -> std::optional<Vec3> {
        auto* e = chaser.GetComponent<EnemyController>();
        if (!e) return std::nullopt;
        e->CallAniMenu(e->aniRun, 1);
        return Vec3{e->pointX, chaser.transform().position().y, e->pointZNear};
    };
    Links::chaserReStart = [](GameObject& chaser) {
        if (auto* e = chaser.GetComponent<EnemyController>()) e->ReStart(false);
    };
    AddEnemyDumpSection();
}

// ---------------------------------------------------------------- state dump

namespace {

using nlohmann::json;

// The chaser's names are null until it has one.
template <class T>
json EnemyValue(const T& v) {
    return DumpValue(v);
}
// Overload resolution prefers this non-template version for std::string fields, so an unset clip
// name is dumped as null, not as an empty string.
json EnemyValue(const std::string& s) { return s.empty() ? json(nullptr) : json(s); }

}  // namespace

// The fields come from TD_ENEMY_FIELDS, so one added there is dumped too, provided DumpValue
// accepts its type.
json EnemyJson(const EnemyController& e) {
    json j = json::object();
#define TD_ENEMY_DUMP(type, name, ...) j[#name] = EnemyValue(e.name);
    TD_ENEMY_FIELDS(TD_ENEMY_DUMP)
#undef TD_ENEMY_DUMP
    j["position"] = e.gameObject() ? DumpValue(e.gameObject()->transform().position()) : json(nullptr);
    return j;
}

void AddEnemyDumpSection() {
    if (StateDump::HasSection("enemy")) return;
    StateDump::AddSection("enemy", [] {
        // Looked up anew for each dump, since a menu reset replaces the chaser; a pointer kept
        // from registration could dangle.
        const EnemyController* e = EnemyController::Main();
        return json{{"enemy", e ? EnemyJson(*e) : json(nullptr)}};
    });
}

void RemoveEnemyDumpSection() { StateDump::RemoveSection("enemy"); }

}  // namespace td
