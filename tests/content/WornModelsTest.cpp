// The worn power-up models as the game builds them: on every runner body
// each power-up's start hangs its model from the joint its settings name,
// and its end takes it off; a board exists for the starting board code and
// the code link finds it; the magnet, the sneakers and the board pull coins
// each in their own way.
#include <gtest/gtest.h>

#include <string>

#include "ContentFixture.h"
#include "content/CharacterContent.h"
#include "content/WornModels.h"
#include "core/Links.h"
#include "core/Modules.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "runner/HeroController.h"
#include "runner/PlaySparksSkis.h"
#include "runner/WornItems.h"
#include "world/MagnetController.h"

namespace td::test {
namespace {

// Puts power-ups and boards on real runner bodies and looks at which joint each worn model ends up
// hanging from, then ends the power-up and checks that the model is gone. The fixture builds the
// model templates once per test and stores them in the global Modules state, where the game code
// finds them. Because that state and the world outlive a single body, the loops destroy and flush
// each runner before building the next. The last test needs no runner and reads the coin-pulling
// components straight from the templates.
class WornModelsTest : public ContentTest<CharacterContent> {
protected:
    void SetUp() override {
        // First, because the world and the content used on the next line come from the base
        // fixture.
        ContentTest::SetUp();
        worn = BuildWornModels(world(), content.data().characters);
        Modules::itemShoeLeft = worn.shoeLeft;
        Modules::itemShoeRight = worn.shoeRight;
        Modules::itemMagnet = worn.magnet;
        Modules::itemRocket = worn.rocket;
        Modules::itemCable = worn.cable;
    }

    // The parent's name of the worn model `name` on the runner, "" if none
    // is worn (or it has no visible mesh).
    static std::string WornOn(GameObject* runner, const std::string& name) {
        GameObject* o = FindChildByName(runner, name).Get();
        // An object that is destroyed but not yet flushed, or merely switched off, counts as not
        // worn.
        if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return "";
        const auto* mesh = o->GetComponent<MeshRenderer>();
        if (!mesh || !mesh->mesh) return "";
        // The direct parent is the joint, so a model hung one level too deep gives a different
        // name and fails.
        return o->transform().parent()->gameObject()->name();
    }

    // Kept beside the Modules handles so that they can be stored again after a reset.
    WornModelTemplates worn;
};

// One row per power-up. A null second model marks a power-up with a single model, and a null end
// means that it is ended through EndPower.
struct WornCase {
    const char* name;
    TypeItems kind;
    const char* models[2];  // worn model names, and the joint each hangs from
    const char* bones[2];
    void (HeroController::*end)(bool);
};

// Gives RemovePowerItem, which takes no argument, the same call shape as the other removers; the
// flag is ignored.
void EndPower(HeroController& h, bool) { h.RemovePowerItem(); }

class StartAndEnd : public WornModelsTest, public ::testing::WithParamInterface<WornCase> {};

TEST_P(StartAndEnd, OnEveryBodyThePowerUpWearsItsModelUntilItEnds) {
    const WornCase& c = GetParam();
    for (const CharacterData& body : content.data().characters) {
        SCOPED_TRACE(body.id);
        GameObject* runner = content.BuildRunner(world(), body.id);
        ASSERT_NE(runner, nullptr);
        auto* hero = runner->GetComponent<HeroController>();
        // Set before the power-up starts, so the global main character is the body under test and
        // not one destroyed in an earlier round.
        Modules::mainCharacter = runner;
        hero->RunFunctionItem(c.kind, 0, false);
        // Stops at the first null name, so the magnet row checks one model and the sneakers row
        // two.
        for (int i = 0; i < 2 && c.models[i]; ++i) EXPECT_EQ(WornOn(runner, c.models[i]), c.bones[i]) << c.models[i];

        if (c.end) {
            (hero->*c.end)(false);
        } else {
            EndPower(*hero, false);
        }
        // Completes the removal before the runner is searched again.
        world().FlushDestroyed();
        for (int i = 0; i < 2 && c.models[i]; ++i) EXPECT_EQ(WornOn(runner, c.models[i]), "") << c.models[i];
        world().Destroy(runner);
        world().FlushDestroyed();
        // Clears what the power-up left in the global state before the next body. The template
        // handles live there too, so the five set in SetUp are stored again for the next round.
        Modules::ResetToDefaults();
        Modules::itemShoeLeft = worn.shoeLeft;
        Modules::itemShoeRight = worn.shoeRight;
        Modules::itemMagnet = worn.magnet;
        Modules::itemRocket = worn.rocket;
        Modules::itemCable = worn.cable;
    }
}

// The last argument names each test after its row, such as sneakers; these names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StartAndEnd,
    ::testing::Values(
        WornCase{"sneakers", TypeItems::sneaker, {"ShoeLeft", "ShoeRight"}, {"LegL", "LegR"}, nullptr},
        WornCase{
            "magnet", TypeItems::magnet, {"Magnet", nullptr}, {"ArmR", nullptr}, &HeroController::RemoveMagnetItem},
        WornCase{
            "jetpack", TypeItems::jetpack, {"Rocket", nullptr}, {"Torso", nullptr}, &HeroController::RemoveRocketItem},
        WornCase{
            "cable", TypeItems::hoverbike, {"Cable", nullptr}, {"Torso", nullptr}, &HeroController::RemoveCableItem}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WornModelsTest, TheBoardOfTheChosenCodeIsRiddenUnderTheFeetAndPutAway) {
    Modules::listSkisUse = worn.boards;
    // Fatal, because the loop below indexes the boards by the positions of the codes.
    ASSERT_EQ(worn.boards.size(), kBoardCodes.size());
    for (size_t i = 0; i < kBoardCodes.size(); ++i) EXPECT_EQ(BoardCodeOf(*worn.boards[i].Get()), kBoardCodes[i]);
    EXPECT_EQ(BoardCodeOf(*worn.magnet.Get()), "") << "only boards have a board code";
    // The player's first board has a model.
    bool first = false;
    for (ObjectHandle b : worn.boards) first |= BoardCodeOf(*b.Get()) == Modules::codeSkisUse;
    EXPECT_TRUE(first) << Modules::codeSkisUse;

    for (const CharacterData& body : content.data().characters) {
        SCOPED_TRACE(body.id);
        GameObject* runner = content.BuildRunner(world(), body.id);
        auto* hero = runner->GetComponent<HeroController>();
        Modules::mainCharacter = runner;
        hero->mySkis = worn.boards.back();
        // Boards in stock, no guide running and a game in play: the state is set before UseSkisNow
        // so that the board is really put to use.
        Modules::totalSkis = 3;
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        hero->UseSkisNow();
        EXPECT_TRUE(Modules::useSkis);
        EXPECT_EQ(WornOn(runner, "Skis"), "Model") << "the board stays under the feet, not on a limb";
        hero->RemoveSkisItem(false);
        world().FlushDestroyed();
        EXPECT_EQ(WornOn(runner, "Skis"), "");
        world().Destroy(runner);
        world().FlushDestroyed();
    }
}

TEST_F(WornModelsTest, EveryRiddenBoardThrowsSparksOffTheSideThatScrapes) {
    // One body is enough here, since the boards are what varies.
    const CharacterData& body = content.data().characters.front();
    for (ObjectHandle b : worn.boards) {
        SCOPED_TRACE(b.Get()->name());
        GameObject* runner = content.BuildRunner(world(), body.id);
        auto* hero = runner->GetComponent<HeroController>();
        Modules::mainCharacter = runner;
        hero->mySkis = b;
        Modules::totalSkis = 3;
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        hero->UseSkisNow();
        GameObject* ridden = hero->skisNow.Get();
        ASSERT_NE(ridden, nullptr);
        auto* sparks = ridden->GetComponentInChildren<PlaySparksSkis>(true);
        ASSERT_NE(sparks, nullptr);
        GameObject* left = sparks->parLeft.Get();
        GameObject* right = sparks->parRight.Get();
        ASSERT_TRUE(left && right);
        // The spark handles must point into this instance; handles still aimed at the template
        // would play sparks nobody sees.
        EXPECT_TRUE(left->transform().IsChildOf(&ridden->transform())) << "the ridden board's own sparks";
        ConnectPowerUps();  // as the runner does when it starts
        // The link is a global callable; it has to be set before the calls below.
        ASSERT_TRUE(Links::playSparksSkis);
        // True stands for the left side and false for the right. The right side is checked as
        // silent before the second call, because that call starts it.
        Links::playSparksSkis(*ridden, true);
        EXPECT_TRUE(left->GetComponent<ParticleSystem>()->isPlaying());
        EXPECT_FALSE(right->GetComponent<ParticleSystem>()->isPlaying()) << "only the side on the wall";
        Links::playSparksSkis(*ridden, false);
        EXPECT_TRUE(right->GetComponent<ParticleSystem>()->isPlaying());
        hero->RemoveSkisItem(false);
        world().Destroy(runner);
        world().FlushDestroyed();
    }
}

TEST_F(WornModelsTest, EachCoinPullingModelPullsItsOwnWay) {
    // The magnet pulls every coin near; the sneakers (one of them, so the
    // pair does not pull twice) and the board only those passed over.
    const auto* magnet = worn.magnet.Get()->GetComponent<MagnetController>();
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->typeMagnet, TypeMagnet::magnet);
    const auto* left = worn.shoeLeft.Get()->GetComponent<MagnetController>();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->typeMagnet, TypeMagnet::sneaker);
    // The right shoe must carry no magnet at all, not merely one of another type.
    EXPECT_EQ(worn.shoeRight.Get()->GetComponent<MagnetController>(), nullptr);
    for (ObjectHandle b : worn.boards) {
        const auto* board = b.Get()->GetComponent<MagnetController>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->typeMagnet, TypeMagnet::hoverboard);
    }
    // The rocket and the cable pull no coins through their models.
    EXPECT_EQ(worn.rocket.Get()->GetComponent<MagnetController>(), nullptr);
    EXPECT_EQ(worn.cable.Get()->GetComponent<MagnetController>(), nullptr);
}

}  // namespace
}  // namespace td::test
