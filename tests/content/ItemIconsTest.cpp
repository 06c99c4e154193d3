// The item and reward icons: each kind paints a picture of its own, and in
// the real main scene the item buttons, the timed panels and the reward
// panel each show the icon of their kind.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "content/ItemIcons.h"
#include "engine/ui/Image.h"
#include "ui/Rewards.h"

namespace td {
namespace {

// Side of the drawn icons in pixels. At four bytes a pixel, a 64 by 64 icon holds 16384 bytes,
// which the first test checks before it measures.
constexpr int kSize = 64;

// Share of the square the icon covers.
double Coverage(const IconPixels& p) {
    // Starting at 3 and stepping by 4 reads only each pixel's alpha. An opaque pixel adds 1 and
    // one of alpha 51 adds 0.2, so soft edges count in part.
    double sum = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) sum += p.rgba[i] / 255.0;
    return sum / (p.size * p.size);
}

// Mean difference of the two pictures over a dark ground, 0..255.
double Difference(const IconPixels& a, const IconPixels& b) {
    double sum = 0;
    // Each colour is scaled by its alpha, so colour left in clear pixels counts for nothing. A
    // channel of 200 at full alpha against a clear pixel differs by 200. The offsets come from `a`
    // alone, so `b` must be at least as large.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            sum += std::fabs(a.rgba[i + c] * (a.rgba[i + 3] / 255.0) - b.rgba[i + c] * (b.rgba[i + 3] / 255.0));
    return sum / (a.size * a.size * 3);
}

TEST(ItemIcons, EveryKindFillsMuchOfItsSquareAndNoTwoLookAlike) {
    std::vector<IconPixels> icons;
    for (int k = 0; k < kIconKindCount; ++k) {
        // `p` refers into the vector, and the next push_back may move its elements, so it is used
        // only within this pass.
        icons.push_back(DrawIcon(static_cast<IconKind>(k), kSize));
        const IconPixels& p = icons.back();
        // Fatal checks, because Coverage and Difference rely on these sizes for their divisor and
        // their indexing.
        ASSERT_EQ(p.size, kSize);
        ASSERT_EQ(p.rgba.size(), static_cast<size_t>(kSize * kSize * 4));
        const double cover = Coverage(p);
        EXPECT_GT(cover, 0.2) << IconName(static_cast<IconKind>(k)) << " is hard to see";
        EXPECT_LT(cover, 0.95) << IconName(static_cast<IconKind>(k)) << " has no shape";
    }
    // Starting `b` at a + 1 compares each pair once and no icon with itself.
    for (int a = 0; a < kIconKindCount; ++a)
        for (int b = a + 1; b < kIconKindCount; ++b)
            EXPECT_GT(Difference(icons[a], icons[b]), 12.0)
                << IconName(static_cast<IconKind>(a)) << " and " << IconName(static_cast<IconKind>(b));
}

class IconsInTheGame : public test::MainSceneTest {
protected:
    void SetUp() override {
        NewProfile();
        // These values go in after NewProfile and before OpenScene, so the scene opens with the
        // guide off and both stocks above zero. The first test counts on that for its two item
        // buttons.
        Modules::gameGuide = "NO";
        Modules::bonusFirst = 1;
        Modules::totalHeadStart = 3;
        Modules::totalScoreBooster = 2;
        OpenScene(480, 800);
        Frames(1);
    }
    // The pictures named "Icon" shown under `root`.
    static std::vector<const Sprite*> IconsUnder(GameObject* root) {
        std::vector<const Sprite*> out;
        if (!root) return out;
        // A depth-first walk with its own stack. Children come off last first, so the result isn't
        // in screen order; ExpectAllDistinct needs only the count and the set.
        std::vector<Transform*> stack{&root->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // Skipping here also leaves out the children, so a hidden panel's icons are not
            // counted.
            if (!t->gameObject()->activeInHierarchy()) continue;
            // An Image without a sprite still adds a null, which ExpectAllDistinct then reports.
            if (t->gameObject()->name() == "Icon")
                if (auto* image = t->gameObject()->GetComponent<Image>()) out.push_back(image->sprite.get());
            for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
        }
        return out;
    }
    static void ExpectAllDistinct(const std::vector<const Sprite*>& icons, size_t count) {
        ASSERT_EQ(icons.size(), count);
        // The set folds repeats together: three icons of which two share a sprite leave a size of
        // 2, not 3.
        std::set<const Sprite*> seen(icons.begin(), icons.end());
        EXPECT_EQ(seen.count(nullptr), 0u) << "an icon without a picture";
        EXPECT_EQ(seen.size(), count) << "two kinds share one picture";
    }
};

TEST_F(IconsInTheGame, ItemButtonsAndTimedPanelsShowTheirOwnKinds) {
    Play(10);
    ExpectAllDistinct(IconsUnder(Modules::containButtonBuy.Get()), 2);

    HeroController* hero = Hero();
    for (TypeItems k : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}) hero->RunFunctionItem(k, 0, false);
    Frames(2);
    ExpectAllDistinct(IconsUnder(Modules::containMesItems.Get()), 3);
}

TEST_F(IconsInTheGame, EachRewardKindShowsItsOwnPicture) {
    std::set<const Sprite*> seen;
    for (int kind = 0; kind < 5; ++kind) {
        // The picture is found by position, first child of the panel's second child, so reordering
        // the panel's parts breaks this lookup.
        BonusMissionsChallenge(kind, "", 1, Vec3{});
        // The panel's parts: picture, amount, title.
        GameObject* picture = Modules::panelBonus->transform().GetChild(1)->GetChild(0)->gameObject();
        ASSERT_TRUE(picture->activeInHierarchy());
        const Sprite* s = picture->GetComponent<Image>()->sprite.get();
        // Checked apart from the set, where a single null would still count as one distinct
        // picture.
        EXPECT_NE(s, nullptr) << "kind " << kind;
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace td
