// State-dump sections of the track: the controller's fields by name, and the
// segments on the track with their codes and places.
#include <charconv>
#include <cmath>

#include "engine/core/DumpValue.h"
#include "engine/core/StateDump.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace td {

namespace {

using nlohmann::json;

// Floats in the shortest text that reads back as the same value (0.75, not
// 0.75000000000000000).
json Num(float f) { return DumpFloat(f); }

json Name(ObjectHandle h) { return DumpName(h); }

// The array keeps the list's order and gives each handle one entry, so an entry's index is also
// the segment's place in the list.
json Names(const std::vector<ObjectHandle>& list) {
    json a = json::array();
    for (ObjectHandle h : list) a.push_back(Name(h));
    return a;
}

// Keys repeat the field names exactly, because readers of a dump, such as the autoplay tests, look
// values up by them. Floats go through Num; a new float field written directly would lose the
// short form.
json TerrainJson(const TerrainController& t) {
    json j = json::object();
    j["indexScenesNow"] = t.indexScenesNow;
    j["listIndexScenesNormal"] = t.listIndexScenesNormal;
    j["listIndexScenesBonus"] = t.listIndexScenesBonus;
    j["maxShowTerrainFront"] = t.maxShowTerrainFront;
    j["maxShowTerrainBack"] = t.maxShowTerrainBack;
    j["originMaxShowFront"] = t.originMaxShowFront;
    j["originMaxShowBack"] = t.originMaxShowBack;
    // A factor as well as a direction: MoveTrack shifts segments by -amount * runFront. With
    // amount 0.5, a value of 1 moves them -0.5 in z, and -1 moves them +0.5 and adds no score.
    j["runFront"] = t.runFront;
    j["listShowTerrain"] = Names(t.listShowTerrain);
    j["runCodeTerrain"] = t.runCodeTerrain;
    j["pointCodeTerrain"] = Num(t.pointCodeTerrain);
    j["listCodeTerrain"] = t.listCodeTerrain;
    j["numEditSpeed"] = Num(t.numEditSpeed);
    j["pointBySpeed"] = Num(t.pointBySpeed);
    j["timeChangeSpeed"] = Num(t.timeChangeSpeed);
    j["stepSpeedMove"] = Num(t.stepSpeedMove);
    // Extra distance before a segment is recycled. Moving forward, a first segment of length 20
    // with a value of 10 here goes once its z is at or below -0.5 * 20 - 10 = -20.
    j["destanShowMore"] = Num(t.destanShowMore);
    j["effectAvatar"] = Name(t.effectAvatar);
    j["containEffectAvatar"] = Name(t.containEffectAvatar);
    j["poolTerrains"] = Name(t.poolTerrains.object);
    j["oldSpeedGame"] = Num(t.oldSpeedGame);
    j["oldIndexScenesNow"] = t.oldIndexScenesNow;
    // The first segment's z when the drift at the end of a run began. The drift stops once that z
    // passes pointFirst + distanEffect, so -3 and 2 end it above -1.
    j["pointFirst"] = Num(t.pointFirst);
    j["distanEffect"] = Num(t.distanEffect);
    j["speedEffect"] = Num(t.speedEffect);
    j["oldTimeEffect"] = Num(t.oldTimeEffect);
    j["oldTimeLoad"] = Num(t.oldTimeLoad);
    return j;
}

// Nothing is skipped here: a handle without an object or description still gets an entry with
// nulls, so entry i matches entry i of listShowTerrain in the "terrain" section.
json TrackJson(const TerrainController& t) {
    json a = json::array();
    for (ObjectHandle h : t.listShowTerrain) {
        GameObject* o = h.Get();
        const TerrainInformation* info = TerrainController::Info(h);
        // Wrapping both arms in json gives the conditional one type, so a segment without a
        // description writes a JSON null.
        a.push_back({{"code", info ? json(info->codeTerrain) : json(nullptr)},
                     {"z", o ? Num(o->transform().position().z) : json(nullptr)}});
    }
    return a;
}

// Each inner pair starts with a string, which makes the JSON library build an object and not an
// array of arrays.
json BarrierInfoJson(const BarrierInformation& b) {
    return {{"supportSkis", b.supportSkis},           {"typeBarrier", ToString(b.typeBarrier)},
            {"typeFalling", ToString(b.typeFalling)}, {"isWallLeft", b.isWallLeft},
            {"isWallRight", b.isWallRight},           {"neverDestroy", b.neverDestroy},
            {"parentBarrier", Name(b.parentBarrier)}};
}

// The obstacles shown on the placed segments, nearest segment first: every
// controller field by name, where it is, and how the runner reads it (the
// first description on it or under it).
json BarriersJson(const TerrainController& t) {
    json a = json::array();
    std::vector<BarrierController*> found;
    for (ObjectHandle h : t.listShowTerrain) {
        GameObject* segment = h.Get();
        // Skipped segments leave no gap, so entries can't be matched to the track by index; the
        // "segment" code ties them to it.
        if (!segment || !segment->activeInHierarchy()) continue;
        const TerrainInformation* info = TerrainController::Info(h);
        // One buffer serves all segments. Emptying it keeps a previous segment's obstacles from
        // being listed again under this one's code.
        found.clear();
        segment->GetComponentsInChildren<BarrierController>(found, false);
        for (const BarrierController* b : found) {
            GameObject* o = b->gameObject();
            const BarrierInformation* d = o->GetComponentInChildren<BarrierInformation>();
            // The tests pair an obstacle across two dumps by segment, name and x, then compare the
            // change in z with that of obstacles whose speedMove is 0. "lightsOn" has three
            // states: null means there is no lights object, which differs from false.
            a.push_back(
                {{"name", o->name()},
                 {"segment", info ? json(info->codeTerrain) : json(nullptr)},
                 {"position", DumpVec(o->transform().position())},
                 {"lengthBarrier", Num(b->lengthBarrier)},
                 {"percentShow", b->percentShow},
                 {"speedMove", Num(b->speedMove)},
                 {"objectOther", Name(b->objectOther)},
                 {"farMoreHide", Num(b->farMoreHide)},
                 {"listLights", Name(b->listLights)},
                 {"lightsOn", b->listLights.Get() ? json(b->listLights.Get()->activeInHierarchy()) : json(nullptr)},
                 {"audioHorn", b->audioHorn ? json(b->audioHorn->name) : json(nullptr)},
                 {"percentPlay", b->percentPlay},
                 {"distancePlay", Num(b->distancePlay)},
                 {"statusPlay", b->statusPlay},
                 {"startNow", b->startNow},
                 {"information", d ? BarrierInfoJson(*d) : json(nullptr)}});
        }
    }
    return a;
}

// The bonus road's trap pieces on the track: where each piece is, whether
// the runner set it off and whether it is falling away.
json TrapsJson(const TerrainController& t) {
    json a = json::array();
    std::vector<BonusRoadDown*> found;
    for (ObjectHandle h : t.listShowTerrain) {
        GameObject* segment = h.Get();
        if (!segment || !segment->activeInHierarchy()) continue;
        const TerrainInformation* info = TerrainController::Info(h);
        found.clear();
        segment->GetComponentsInChildren<BonusRoadDown>(found, false);
        for (const BonusRoadDown* trap : found) {
            GameObject* piece = trap->parentTran.Get();
            // The position is that of the object parentTran refers to; if there is none, the
            // trap's own object stands in.
            a.push_back({{"segment", info ? json(info->codeTerrain) : json(nullptr)},
                         {"position", DumpVec((piece ? piece : trap->gameObject())->transform().position())},
                         {"statusRun", trap->statusRun},
                         {"falling", trap->GetStatusTrap()}});
        }
    }
    return a;
}

}  // namespace

// The callbacks capture nothing and ask for Main() on every run, so no controller pointer is kept
// between dumps.
void AddTerrainDumpSections() {
    StateDump::AddSection("terrain", [] {
        const TerrainController* t = TerrainController::Main();
        // Without a controller this value is null, while the lists below become empty arrays that
        // readers can loop over unchecked.
        return json{{"terrain", t ? TerrainJson(*t) : json(nullptr)}};
    });
    StateDump::AddSection("track", [] {
        const TerrainController* t = TerrainController::Main();
        return t ? TrackJson(*t) : json::array();
    });
    StateDump::AddSection("barriers", [] {
        const TerrainController* t = TerrainController::Main();
        return json{{"barriers", t ? BarriersJson(*t) : json::array()}};
    });
    StateDump::AddSection("traps", [] {
        const TerrainController* t = TerrainController::Main();
        return json{{"traps", t ? TrapsJson(*t) : json::array()}};
    });
}

// Sections are removed by name, so a section added or renamed above needs the same change here.
void RemoveTerrainDumpSections() {
    StateDump::RemoveSection("terrain");
    StateDump::RemoveSection("track");
    StateDump::RemoveSection("barriers");
    StateDump::RemoveSection("traps");
}

}  // namespace td
