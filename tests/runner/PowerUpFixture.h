// The runner fixture with what power-ups need around it: worn-model
// templates hanging from a "Spine" bone, the HUD holder and the two use
// panel templates, the pick-up pools with an effect that plays the coin
// sound, a pool of sound sources, and the real power-up and panel wiring.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Links.h"
#include "core/SaveLoadData.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "runner/ItemAddHero.h"
#include "runner/RunnerFixture.h"
#include "ui/ButtonItemBuy.h"
#include "ui/PanelShowUseItem.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"
#include "world/MagnetController.h"
#include "world/MoveToMagnet.h"
#include "world/PlayParticle.h"

namespace td::test {

// One call of the reward link, with its text argument dropped. Tests compare both numbers with the
// bonus index and amount they set in Modules.
struct RewardCall {
    int kind;
    int amount;
};

// Derived tests get a runner already in play, with every template registered in Modules and one
// physics step behind them. The raw pointers here refer to objects that belong to the world, so
// they must not be deleted by a test.
struct PowerUpTest : RunnerTest {
    GameObject* templates = nullptr;
    GameObject* spine = nullptr;
    GameObject* hud = nullptr;
    GameObject* poolObject = nullptr;
    HighItemsController* pool = nullptr;
    std::vector<AudioSource*> sources;
    AudioClipRef coinClip;
    std::vector<RewardCall> rewards;

    void SetUp() override {
        // Saved values are cleared before the base fixture starts, so that one test's stock or
        // upgrades cannot reach the next.
        Services::Reset();
        SaveLoadData::ResetKey();
        RunnerTest::SetUp();
        // The order matters: the links are emptied after the base setup and then filled with the
        // real power-up and panel functions. Clearing them any later would undo that wiring.
        Links::Clear();
        ConnectPowerUps(true);
        ConnectItemPanels();
        Links::bonusMissionsChallenge = [this](int k, const std::string&, int n) { rewards.push_back({k, n}); };
        templates = world.CreateObject("Templates");
        // Everything created under this object is a template to be copied, not a live object in
        // the scene.
        templates->MarkPrefab(true);
        // The bone hangs from the runner's model and carries the name that the worn-model entries
        // refer to, so a worn item finds it by name.
        spine = world.CreateObject("Spine", &player->gameObject()->transform());
        spine->transform().SetLocalPosition({0, 1.2f, 0});

        // Both shoes share one template name. What the tests look for is ShoeLeft and ShoeRight,
        // the names given when the shoes are worn, so a template can never be mistaken for a worn
        // model.
        Modules::itemShoeLeft = Worn("ShoeModel");
        Modules::itemShoeRight = Worn("ShoeModel");
        Modules::itemMagnet = Worn("MagnetModel");
        // The pulling component sits on the template, so the worn magnet brings it along and the
        // tests can reach it there.
        Modules::itemMagnet.Get()->AddComponent<MagnetController>();
        Modules::itemRocket = Worn("RocketModel");
        Modules::itemCable = Worn("CableModel");
        hero->mySkis = Worn("BoardModel");

        hud = world.CreateObject("ContainMesItems");
        Modules::containMesItems = hud;
        Modules::containButtonBuy = world.CreateObject("ContainButtonBuy");
        Modules::panelShowEatItemsLeft = PanelTemplate("PanelLeft");
        Modules::panelShowEatItemsRight = PanelTemplate("PanelRight");
        for (int i = 0; i < 6; ++i) Modules::listIconItem.emplace_back("icon" + std::to_string(i));

        coinClip = Sound("EatCoin");
        // Two sources, so that a sound may play on either; a test has to look at both.
        for (int i = 0; i < 2; ++i) {
            sources.push_back(world.CreateObject("Source")->AddComponent<AudioSource>());
            Modules::audioSource.push_back(sources.back());
        }
        poolObject = world.CreateObject("PoolOthers");
        pool = poolObject->AddComponent<HighItemsController>();
        Modules::poolOthers = poolObject;
        GameObject* eat = world.CreateObject("EatCoin", &poolObject->transform());
        eat->AddComponent<PlayParticle>()->audioPlay = coinClip;
        pool->listParEatCoins.push_back(eat);
        GameObject* sparkle = world.CreateObject("Sparkle", &poolObject->transform());
        auto* ps = sparkle->AddComponent<ParticleSystem>();
        // Neither self-starting nor looping: if the sparkle is playing, something has started it.
        ps->playOnAwake = false;
        ps->loop = false;
        ps->duration = 0.5f;
        pool->listParCoins.push_back(sparkle);
        // One step at 50 frames a second lets the new objects start before the test body runs.
        Frames(1, 50);
    }

    void TearDown() override {
        RunnerTest::TearDown();
        Services::Reset();
        SaveLoadData::ResetKey();
    }

    static AudioClipRef Sound(const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        // Silent samples give the clip a length above zero without needing a sound file.
        c->samples.assign(4410, 0.0f);
        return c;
    }

    // A worn-model template that hangs from the spine of body "N01".
    ObjectHandle Worn(const std::string& name) {
        GameObject* t = world.CreateObject(name, &templates->transform());
        // The entry holds the body code, the bone, then position, rotation and scale relative to
        // that bone. A runner with another code finds no entry and wears nothing.
        t->AddComponent<ItemAddHero>()->setupItem.emplace_back("N01", "Spine", Vec3{0, 0.5f, -0.3f}, Vec3{0, 90, 0},
                                                               Vec3{2, 2, 2});
        return t;
    }

    ObjectHandle PanelTemplate(const std::string& name) {
        GameObject* t = world.CreateObject(name, &templates->transform());
        // The three children are told apart by name, and the tests read the count from "Number".
        world.CreateObject("Icon", &t->transform())->AddComponent<Image>();
        world.CreateObject("RunTime", &t->transform())->AddComponent<Image>();
        world.CreateObject("Number", &t->transform())->AddComponent<Label>();
        return t;
    }

    // A live pick-up: a trigger with its model as first child, rolled and
    // started as its segment would.
    ItemInformation* MakeItem(TypeItems kind, Vec3 at, bool high = false) {
        GameObject* o = world.CreateObject(std::string("Item_") + ToString(kind));
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // A cube of 1.2 reaches 0.6 each way from its centre. Placed at z = 0.5 it spans -0.1 to
        // 1.1 and so touches a runner standing at z = 0.
        box->size = {1.2f, 1.2f, 1.2f};
        GameObject* mesh = world.CreateObject("Mesh", &o->transform());
        auto* item = o->AddComponent<ItemInformation>();
        item->typeItem = kind;
        item->heightItem = high;
        item->meshShow = mesh;
        // Comes last because the kind, the height flag and the model have to be set when the
        // pick-up starts.
        item->CallStart();
        return item;
    }

    std::vector<PanelShowUseItem*> Panels() const {
        std::vector<PanelShowUseItem*> out;
        for (int i = 0; i < hud->transform().childCount(); ++i) {
            GameObject* o = hud->transform().GetChild(i)->gameObject();
            // A destroyed panel can still hang in the holder for a while, so it is skipped here
            // and does not count as shown.
            if (!o->IsDestroyed())
                if (auto* p = o->GetComponent<PanelShowUseItem>()) out.push_back(p);
        }
        return out;
    }
    PanelShowUseItem* PanelOf(TypeItems k) const {
        for (PanelShowUseItem* p : Panels())
            if (p->codeItemNow == ToInt(k)) return p;
        return nullptr;
    }
    // Worn models of that name anywhere on the runner.
    int ModelCount(const std::string& name) const {
        int n = 0;
        // Walks the whole tree below the runner with a stack of its own, because worn models hang
        // from bones at any depth. The runner itself is not counted.
        std::vector<Transform*> stack{&heroObject->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            for (int i = 0; i < t->childCount(); ++i) {
                Transform* c = t->GetChild(i);
                if (!c->gameObject()->IsDestroyed() && c->gameObject()->name() == name) ++n;
                stack.push_back(c);
            }
        }
        return n;
    }
    // Whole physics steps: one per frame at 50 frames a second.
    void Steps(int n) { Frames(n, 50); }
    // Gives the power-up directly, as if picked up at the runner's own x, without an item or a
    // collision. Tests of touch use MakeItem instead.
    void Pick(TypeItems k) { hero->RunFunctionItem(k, pos().x, false); }
};

}  // namespace td::test
