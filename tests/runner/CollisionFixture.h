// A short straight of track for the contact tests: a headless engine, flat
// ground on the terrain layer, the game's first character and its chaser
// built from the content, and obstacles built the way the segment builder
// makes them (an obstacle object with its controller, unit-box colliders on
// the barrier layer carrying the description). A segment object slides
// obstacles toward the runner after each frame, as the track does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/CharacterContent.h"
#include "content/WorldColliders.h"
#include "content/WorldContent.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "runner/EnemyController.h"
#include "runner/HeroController.h"
#include "ui/MessageSaveMe.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/ItemInformation.h"

namespace td::test {

// Slides its object toward the runner after every frame, as the track
// slides its segments.
class TrackSlide : public Component {
    TD_COMPONENT(TrackSlide)
public:
    float speed = 25;  // units per second, the start of a run
    void LateUpdate() override {
        Vec3 p = transform().position();
        p.z -= speed * Time::deltaTime();
        transform().SetPosition(p);
    }
};

// What the runner asked of the systems around it.
struct ContactLog {
    int gameOver = 0;
    std::vector<TypeItems> removedProgress;
    std::vector<int> downBonusRoad;
    int openedOffers = 0;
    std::vector<std::string> itemsReset;
};

struct CollisionTest : ::testing::Test {
    static inline std::unique_ptr<CharacterContent> content;

    Engine engine;
    World& world = engine.world();
    int terrainLayer = 0;
    int barrierLayer = 0;
    GameObject* ground = nullptr;
    GameObject* segment = nullptr;  // the obstacles' moving parent
    TrackSlide* slide = nullptr;
    GameObject* heroObject = nullptr;
    HeroController* hero = nullptr;
    GameObject* chaserObject = nullptr;
    EnemyController* chaser = nullptr;
    GameObject* saveMeBox = nullptr;
    ContactLog log;
    std::vector<AudioSource*> sources;

    static void SetUpTestSuite() {
        if (!content) content = std::make_unique<CharacterContent>();
    }

    void SetUp() override {
        Modules::ResetToDefaults();
        StateDump::ClearSections();
        Links::Clear();
        Links::handleGameOver = [this] { ++log.gameOver; };
        Links::removeProgress = [this](HeroController&, TypeItems code) { log.removedProgress.push_back(code); };
        Links::setDownBonusRoad = [this](HeroController&, int t) { log.downBonusRoad.push_back(t); };
        Links::openSaveMeBox = [this] {
            const bool opened = OpenSaveMeBox();
            log.openedOffers += opened;
            return opened;
        };
        Links::resetItem = [this](ItemInformation& item) { log.itemsReset.push_back(item.gameObject()->name()); };
        Modules::gameGuide = "NO";

        terrainLayer = world.NameToLayer(kLayerTerrain);
        barrierLayer = world.NameToLayer(kLayerBarrier);
        ground = world.CreateObject("Ground");
        ground->SetLayer(terrainLayer);
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {30, 1, 400};
        segment = world.CreateObject("Segment");
        slide = segment->AddComponent<TrackSlide>();
        slide->speed = 0;

        GameObject* sounds = world.CreateObject("Sounds");
        for (int i = 0; i < 6; ++i) {
            sources.push_back(sounds->AddComponent<AudioSource>());
            Modules::audioSource.push_back(sources.back());
        }
        saveMeBox = world.CreateObject("SaveMe");
        saveMeBox->AddComponent<MessageSaveMe>();
        saveMeBox->SetActive(false);
        Modules::mesSaveMeBox = saveMeBox;

        ASSERT_FALSE(content->data().characters.empty());
        heroObject = content->BuildRunner(world, content->data().characters.front().id);
        ASSERT_NE(heroObject, nullptr);
        hero = heroObject->GetComponent<HeroController>();
        Modules::mainCharacter = heroObject;
        chaserObject = content->BuildChaser(world);
        chaser = chaserObject->GetComponent<EnemyController>();

        Modules::statusGame = StatusGame::play;
        Frames(1);
        hero->ReStart();
        chaser->ReStart(false);
        Frames(10);  // settles on the ground
    }

    void TearDown() override {
        Links::Clear();
        StateDump::ClearSections();
        Modules::ResetToDefaults();
    }

    // ---- building

    // An obstacle as the segment builder makes one: centred on lane `lane`
    // with its near end at zNear, one box collider of `size` standing on the
    // ground, described by `d`.
    GameObject* Obstacle(const std::string& name, int lane, float zNear, Vec3 size,
                         const worldbuild::ObstacleDescription& d = {}, float y = 0) {
        GameObject* ob = world.CreateObject(name, &segment->transform());
        ob->transform().SetPosition({5.0f * static_cast<float>(lane), 0, zNear + size.z * 0.5f});
        auto* bc = ob->AddComponent<BarrierController>();
        bc->lengthBarrier = size.z;
        GameObject* col = worldbuild::AddBoxCollider(world, &ob->transform(), "Collider", {0, y + size.y * 0.5f, 0},
                                                     size, {}, barrierLayer);
        worldbuild::Describe(col, ob, d);
        bc->CallStart();
        return ob;
    }
    static GameObject* ColliderOf(GameObject* obstacle) { return obstacle->transform().GetChild(0)->gameObject(); }
    // A pick-up with its trigger, on the segment.
    GameObject* Item(const std::string& name, TypeItems kind, Vec3 at) {
        GameObject* it = world.CreateObject(name, &segment->transform());
        it->transform().SetPosition(at);
        it->AddComponent<ItemInformation>()->typeItem = kind;
        worldbuild::AddTrigger(it, {1.6f, 1.6f, 1.6f});
        return it;
    }

    // ---- running

    void Frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / fps);
    }
    // Frames until cond holds or seconds pass; the game time it took (-1: never).
    template <class F>
    double RunUntil(F cond, double seconds, double fps = 60) {
        const int limit = static_cast<int>(std::ceil(seconds * fps));
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(1.0 / fps);
            if (cond()) return i / fps;
        }
        return -1;
    }
    // Runs until the runner's latest contact is of another class than
    // `before` (the classes are left as the last contact set them).
    bool UntilContact(double seconds = 2) {
        hero->typeCollider = TypeCollider::top;  // never produced by a contact
        return RunUntil([&] { return hero->typeCollider != TypeCollider::top; }, seconds) > 0;
    }

    Vec3 pos() const { return heroObject->transform().position(); }
    bool Playing(const ClipField& clip) const {
        Animation* a = hero->player();
        for (const std::string& n : clip.names)
            if (a && a->IsPlaying(n)) return true;
        return false;
    }
    bool OfferOpen() const { return saveMeBox->activeSelf(); }

    static AudioClipRef Sound(const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->samples.assign(44100, 0.0f);  // one second
        return c;
    }
    int CountSounding(const std::string& name) const {
        int n = 0;
        for (const AudioSource* s : sources) n += s->isPlaying() && s->clip && s->clip->name == name;
        return n;
    }
};

}  // namespace td::test
