// The offers of the day and the lucky wheel in the main scene as the front
// doors build it: letters met on the track count only in the word's order,
// and every prize of the wheel's artwork stops under its pointer.
#include <cmath>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/ui/Label.h"
#include "ui/DailyRewards.h"
#include "ui/FortuneWheelManager.h"
#include "world/ItemInformation.h"

namespace td::test {
namespace {

class OfferSceneTest : public MainSceneTest {
protected:
    // The letters standing on the track now.
    std::vector<ItemInformation*> LettersOnTrack(bool placedOnly = true) {
        std::vector<ItemInformation*> all, out;
        for (GameObject* root : engine->world().RootObjects()) {
            std::vector<ItemInformation*> some;
            root->GetComponentsInChildren(some, true);
            all.insert(all.end(), some.begin(), some.end());
        }
        for (ItemInformation* i : all)
            if (i->typeItem == TypeItems::challenge && (!placedOnly || i->gameObject()->activeInHierarchy()))
                out.push_back(i);
        return out;
    }
    // The letter comes to the runner, as the magnet brings pick-ups.
    void Meet(ItemInformation* letter) {
        GameObject* hero = Modules::mainCharacter.Get();
        ASSERT_NE(hero, nullptr);
        letter->transform().SetPosition(hero->transform().position() + Vec3{0, 1, 0});
        Frames(3);
    }
    // The colour of each letter of the challenge panel.
    std::vector<Color> PanelColours() {
        std::vector<Color> out;
        GameObject* content = Find("Content", Modules::panelChallenge.Get());
        if (!content) return out;
        for (int i = 0; i < content->transform().childCount(); ++i) {
            GameObject* c = content->transform().GetChild(i)->gameObject();
            if (c->activeSelf())
                if (auto* l = c->GetComponent<Label>()) out.push_back(l->color);
        }
        return out;
    }
};

TEST_F(OfferSceneTest, LettersCountOnlyInTheWordsOrder) {
    Build();
    // The profile holds an accepted challenge; the menu reset loads it.
    Modules::dataChallengeUse = "7;20270105;RUN;1;5,9";
    Modules::gameGuide = "NO";
    Page()->ResetGame();
    Frames(1);
    ASSERT_EQ(Modules::listTextRequire, (std::vector<std::string>{"R", "U", "N"}));
    Play();
    // The menu's stretch of track holds its pick-ups back; the run places
    // those of the segments it brings in, as here a letter spot ahead. Two
    // letters laid before any pick-up are both made for the first place:
    // the second is a copy of the first.
    std::vector<ItemInformation*> letters;
    for (ItemInformation* spot : LettersOnTrack(false)) {
        if (!letters.empty() || !spot->gameObject()->transform().parent()->gameObject()->activeInHierarchy()) continue;
        spot->gameObject()->SetActive(true);
        spot->CallStart();
        if (!spot->gameObject()->activeInHierarchy()) continue;
        letters.push_back(spot);
        GameObject* copy = engine->world().Instantiate(spot->gameObject(), spot->transform().parent());
        letters.push_back(copy->GetComponent<ItemInformation>());
    }
    ASSERT_EQ(letters.size(), 2u) << "the segments ahead have a letter spot";
    for (ItemInformation* l : letters) EXPECT_EQ(l->valueText, "R");

    Meet(letters[0]);
    ASSERT_EQ(Modules::listTextColect, (std::vector<std::string>{"R"}));
    // A second "R" made for the first place comes too late: ignored.
    Meet(letters[1]);
    EXPECT_EQ(Modules::listTextColect, (std::vector<std::string>{"R"}));
    EXPECT_EQ(Modules::dataChallengeUse, "7;20270105;RUN;1;5,9") << "not complete";
    const std::vector<Color> colours = PanelColours();
    ASSERT_EQ(colours.size(), 3u);
    const Color dark{0, 40.0f / 255, 70.0f / 255, 1};
    EXPECT_NE(colours[0], dark) << "the collected letter lights up";
    EXPECT_EQ(colours[1], dark);
    EXPECT_EQ(colours[2], dark);
}

TEST_F(OfferSceneTest, EveryPrizeOfTheWheelStopsUnderThePointer) {
    Build();
    Seconds(1);
    TapOn("ButtonSpinGift");
    Seconds(1);
    ASSERT_TRUE(Page()->PanelSpin->activeInHierarchy()) << "the menu button opens the wheel";
    GameObject* circle = Find("Circle", Page()->PanelSpin.Get());
    GameObject* pointer = Find("Pointer", Page()->PanelSpin.Get());
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(pointer, nullptr);
    for (float a : FortuneWheelManager::_sectorsAngles) {
        SCOPED_TRACE(a);
        // Where a spin drawing sector a comes to rest.
        const float stop = -std::fmod(a, 360.0f);
        circle->transform().SetLocalEulerAngles({0, 0, stop});
        Frames(1);
        const Vec2 tip = Centre(pointer);
        std::string nearest;
        float best = 1e9f;
        for (int i = 0; i < circle->transform().childCount(); ++i) {
            GameObject* c = circle->transform().GetChild(i)->gameObject();
            if (c->name().rfind("Prize", 0) != 0) continue;
            const Vec2 at = Centre(c);
            const float d = std::hypot(at.x - tip.x, at.y - tip.y);
            if (d < best) {
                best = d;
                nearest = c->GetComponent<Label>()->text;
            }
        }
        EXPECT_EQ(nearest, std::to_string(WheelCoins(stop)));
    }
}

}  // namespace
}  // namespace td::test
