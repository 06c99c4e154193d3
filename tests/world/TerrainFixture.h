// A small track world for the tests: segment templates made in code, the
// pool built from them on a headless engine, and the track controller on a
// main camera. Every test starts from a fresh record, store and engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "platform/Services.h"
#include "world/BarrierController.h"
#include "world/CreatePoolTerrains.h"
#include "world/GroundProbe.h"
#include "world/ItemInformation.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace td::test {

struct SegmentDef {
    std::string code;
    float length = 10;
    std::vector<std::string> ran = {};
    int percentRan = 0;
    bool supportMenu = true;
};

// Stands in for the runner's ground probe.
class FixedGround : public Component, public GroundProbe {
    TD_COMPONENT(FixedGround)
public:
    float height = 0;
    float GetGroundNear() override { return height; }
};

class TerrainFixture : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    GameObject* templateRoot = nullptr;
    GameObject* poolObject = nullptr;
    CreatePoolTerrains* pool = nullptr;
    GameObject* cameraObject = nullptr;
    TerrainController* track = nullptr;
    std::vector<std::string> warnings;

    void SetUp() override {
        SetLogSink([this](LogLevel level, const char* cat, const std::string& text) {
            if (level >= LogLevel::Warn) warnings.push_back(std::string(cat) + ": " + text);
        });
        NewEngine();
    }
    void TearDown() override {
        engine.reset();
        StateDump::ClearSections();
        Modules::ResetToDefaults();
        Services::Reset();
        SaveLoadData::ResetKey();
        Time::SetTimeScale(1);
        ResetLogSink();
    }

    // A clean slate: record, store and engine (a table of cases calls this
    // per row). keepStore: a restart of the program, the profile survives.
    void NewEngine(uint64_t seed = 7, bool keepStore = false) {
        engine.reset();
        Modules::ResetToDefaults();
        Modules::gameGuide = "NO";
        if (!keepStore) {
            Services::Reset();
            SaveLoadData::ResetKey();
        }
        EngineConfig config;
        config.seed = seed;
        engine = std::make_unique<Engine>(config);
        templateRoot = world().CreateObject("Templates");
        templateRoot->MarkPrefab(true);
        poolObject = nullptr;
        pool = nullptr;
        cameraObject = nullptr;
        track = nullptr;
    }
    World& world() { return engine->world(); }

    // A segment template with the two coin containers every segment has.
    GameObject* AddTemplate(const SegmentDef& def) {
        GameObject* t = world().CreateObject("Segment" + def.code, &templateRoot->transform());
        auto* info = t->AddComponent<TerrainInformation>();
        info->codeTerrain = def.code;
        info->lengthTerrain = def.length;
        info->listTerrainRan = def.ran;
        info->percentRan = def.percentRan;
        info->supportMenu = def.supportMenu;
        info->coinDisplays = world().CreateObject("CoinDisplays", &t->transform());
        info->coinInsteads = world().CreateObject("CoinInsteads", &t->transform());
        return t;
    }
    TerrainInformation* TemplateInfo(const std::string& code) {
        GameObject* t = templateRoot->transform().Find("Segment" + code)->gameObject();
        return t->GetComponent<TerrainInformation>();
    }

    // Templates for every code not made yet (length 10, menu allowed), then
    // the pool for these sets, built to the end.
    void BuildPool(const std::vector<std::vector<std::string>>& sets, bool makeMissing = true) {
        for (const auto& set : sets)
            if (makeMissing)
                for (const auto& code : set)
                    if (!templateRoot->transform().Find("Segment" + code)) AddTemplate({code});
        poolObject = world().CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        for (int i = 0; i < templateRoot->transform().childCount(); ++i)
            pool->listTypeTerrain.push_back(templateRoot->transform().GetChild(i)->gameObject());
        for (const auto& set : sets) pool->listSceneTerrain.emplace_back(set);
        Modules::poolTerrains = poolObject;
        pool->CallStart();
        for (int guard = 0; pool->GetPercent() < 1.0f && guard < 10000; ++guard) engine->Frame(0.02);
    }

    void MakeTrack(std::vector<int> normal, std::vector<int> bonus = {}, int front = 4, int back = 4) {
        cameraObject = world().CreateObject("MainCamera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        track = cameraObject->AddComponent<TerrainController>();
        track->listIndexScenesNormal = std::move(normal);
        track->listIndexScenesBonus = std::move(bonus);
        track->maxShowTerrainFront = front;
        track->maxShowTerrainBack = back;
        engine->Frame(0);  // starts the controller
    }

    // A runner whose ground probe answers `height`.
    void MakeHero(float height) {
        GameObject* hero = world().CreateObject("Hero");
        hero->AddComponent<FixedGround>()->height = height;
        Modules::mainCharacter = hero;
    }

    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }

    std::vector<std::string> Codes() const {
        std::vector<std::string> out;
        for (ObjectHandle h : track->listShowTerrain) out.push_back(TerrainController::Info(h)->codeTerrain);
        return out;
    }
    std::vector<float> Zs() const {
        std::vector<float> out;
        for (ObjectHandle h : track->listShowTerrain) out.push_back(h.Get()->transform().position().z);
        return out;
    }
    // Consecutive segments touch: centre distance = half of each length.
    void ExpectContiguous() const {
        const auto& list = track->listShowTerrain;
        for (size_t k = 1; k < list.size(); ++k) {
            const float a = list[k - 1].Get()->transform().position().z;
            const float b = list[k].Get()->transform().position().z;
            const float gap = 0.5f * TerrainController::Info(list[k - 1])->lengthTerrain +
                              0.5f * TerrainController::Info(list[k])->lengthTerrain;
            EXPECT_NEAR(std::abs(b - a), gap, 1e-3f) << "between segments " << k - 1 << " and " << k;
        }
    }
    // Instance position in the pool of the set in use (-1 when not there).
    int PoolIndexOf(ObjectHandle h) const {
        const auto* set = pool->UseTerrain(track->indexScenesNow);
        for (size_t k = 0; k < set->listTerrain.size(); ++k)
            if (set->listTerrain[k] == h) return static_cast<int>(k);
        return -1;
    }
    int ShownCount(int indexScene) const {
        int n = 0;
        for (ObjectHandle h : pool->UseTerrain(indexScene)->listTerrain)
            if (h.Get() && h.Get()->activeSelf()) ++n;
        return n;
    }
};

}  // namespace td::test
