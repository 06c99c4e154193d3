// The bonus road's trap pieces in the real main scene: a player who runs
// onto one feels it dip, and if they stay in its lane it drops away under
// them and the bonus road is over; the run itself goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MainSceneFixture.h"
#include "world/BonusRoadDown.h"

namespace td {
namespace {

class BonusRoadTrapTest : public test::MainSceneTest {
protected:
    void SetUp() override {
        NewProfile();
        Modules::gameGuide = "NO";
        Modules::bonusFirst = 1;
        OpenScene(480, 800);
        Frames(1);
    }

    // A swipe across the touch surface, as a finger makes it.
    void Swipe(float dx) {
        const Vec2 c{240, 400};
        engine->input().QueuePointer(0, TouchPhase::Began, c);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            engine->input().QueuePointer(0, TouchPhase::Moved, {c.x + dx * static_cast<float>(i) / 4, c.y});
            Frames(1);
        }
        engine->input().QueuePointer(0, TouchPhase::Ended, {c.x + dx, c.y});
        Frames(1);
    }

    // The trap pieces on the track now, shown.
    std::vector<BonusRoadDown*> Traps() {
        std::vector<BonusRoadDown*> out;
        for (GameObject* root : engine->world().RootObjects()) {
            std::vector<BonusRoadDown*> found;
            root->GetComponentsInChildren<BonusRoadDown>(found);
            for (BonusRoadDown* t : found)
                if (t->gameObject()->activeInHierarchy()) out.push_back(t);
        }
        return out;
    }
};

TEST_F(BonusRoadTrapTest, APieceTheRunnerStaysOnDipsThenDropsAwayAndEndsTheRoad) {
    Play(10);
    Hero()->RunFunctionItem(TypeItems::roadBonus, 5, false);  // taken in the right lane
    bool onRoad = false;
    for (int f = 0; f < 60 * 10 && !onRoad; ++f) {
        Frames(1);
        onRoad = Modules::useBonus && Modules::statusGame == StatusGame::play;
    }
    ASSERT_TRUE(onRoad) << "the runner lands on the bonus road";
    ASSERT_FALSE(Traps().empty()) << "the bonus road holds trap pieces";

    // Head for the lane of the next trap piece ahead and stay in it.
    BonusRoadDown* stepped = nullptr;
    float rest = 0, lowest = 0;
    bool dippedAndCameBack = false;
    for (int f = 0; f < 60 * 30 && Modules::useBonus; ++f) {
        Frames(1);
        GameObject* runner = Modules::mainCharacter.Get();
        ASSERT_NE(runner, nullptr);
        if (!stepped) {
            for (BonusRoadDown* t : Traps()) {
                if (t->statusRun) {
                    stepped = t;
                    rest = t->parentTran->transform().position().y;
                    lowest = rest;
                    break;
                }
                const Vec3 p = t->parentTran->transform().position();
                if (p.z > 50 || p.z < 0) continue;  // its centre, some way ahead
                const int lane = static_cast<int>(std::lround(p.x / 5));
                if (Hero()->doneMoveLeftRight && lane != Hero()->numberLaneNew)
                    Swipe(lane < Hero()->numberLaneNew ? -160.0f : 160.0f);
                break;
            }
            continue;
        }
        const float y = stepped->parentTran->transform().position().y;
        if (y < lowest) lowest = y;
        if (lowest < rest - 2 && std::fabs(y - rest) < 0.5f) dippedAndCameBack = true;
    }
    ASSERT_NE(stepped, nullptr) << "running onto a trap piece sets it off";
    EXPECT_TRUE(dippedAndCameBack) << "it dips under the runner, then comes back up";
    EXPECT_LT(lowest, rest - 20) << "then it drops away (the dip alone is some 3 units)";
    EXPECT_FALSE(Modules::useBonus) << "the runner fell with it: the bonus road is over";
    EXPECT_TRUE(RunUntil(StatusGame::play, 10)) << "and the run goes on on the normal track";
    EXPECT_FALSE(Modules::useBonus);
}

}  // namespace
}  // namespace td
