// The characters page as a player meets it: the chosen board turns flat on
// its stand while the others stand still, and each runner looked at is
// heard in a voice of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "ui/ChangeImageClick.h"
#include "ui/PageConstructHero.h"

namespace td::test {
namespace {

class HeroPageTest : public MainSceneTest {
protected:
    void SetUp() override {
        Modules::gameGuide = "NO";
        Build(540, 960);
        Frames(5);
    }
    ChangeImageClick* Item(const std::string& code) {
        GameObject* list = PageConstructHero::Main()->contentSkis.Get();
        if (!list) return nullptr;
        for (int i = 0; i < list->transform().childCount(); ++i)
            if (auto* c = list->transform().GetChild(i)->gameObject()->GetComponent<ChangeImageClick>();
                c && c->codeObject == code)
                return c;
        return nullptr;
    }
    // Degrees the stand turned since then (about its own z: its y swings).
    static float Turned(Quat before, GameObject* thumb) {
        const Vec3 a = before * Vec3::Up(), b = thumb->transform().rotation() * Vec3::Up();
        const float dot = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
        return std::acos(dot) * 57.29578f;
    }
};

TEST_F(HeroPageTest, TheChosenBoardTurnsOnItsStandAndTheOthersRest) {
    Page()->ButtonHeroClick();
    Frames(3);
    GameObject* canvas = Find("CanvasHeroConstruct");
    ASSERT_NE(canvas, nullptr);
    TapObject(Find("TabSkis", canvas));
    Frames(30);
    ChangeImageClick* chosen = Item(Modules::codeSkisUse);
    ChangeImageClick* other = Item("002");
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(other, nullptr);
    GameObject* chosenThumb = chosen->thumbnail.Get();
    GameObject* otherThumb = other->thumbnail.Get();
    ASSERT_NE(chosenThumb, nullptr);
    ASSERT_NE(otherThumb, nullptr);
    const Quat chosenAtRest = otherThumb->transform().rotation();  // every board rests alike
    const Quat a0 = chosenThumb->transform().rotation(), b0 = otherThumb->transform().rotation();
    Seconds(0.5);
    EXPECT_GT(Turned(a0, chosenThumb), 10) << "the chosen board turns";
    EXPECT_LT(Turned(b0, otherThumb), 0.5f) << "the others stand still";

    other->ButtonClick("ButtonSkisClick");  // as a tap on its item does
    Frames(2);
    EXPECT_LT(Turned(chosenAtRest, chosenThumb), 0.5f) << "the first board is back at rest";
    const Quat b1 = otherThumb->transform().rotation();
    Seconds(0.5);
    EXPECT_GT(Turned(b1, otherThumb), 10) << "and the newly chosen one turns";
    // Flat on its stand: the board's own up keeps its direction as it turns.
    GameObject* board =
        otherThumb->transform().childCount() ? otherThumb->transform().GetChild(0)->gameObject() : nullptr;
    ASSERT_NE(board, nullptr);
    const Vec3 up0 =
        (b1 * Quat::Euler({(Quat::Euler({90, 0, 0}) * Vec3::Up()).z > 0 ? 90.0f : -90.0f, 0, 0})) * Vec3::Up();
    const Vec3 up1 = board->transform().rotation() * Vec3::Up();
    EXPECT_NEAR(up0.x * up1.x + up0.y * up1.y + up0.z * up1.z, 1.0f, 1e-3f) << "it spins in its own plane";
}

// Looking at a runner on the characters page plays that runner's own call:
// seven runners, seven calls, each heard when its runner is looked at and
// each sounding unlike the others.
TEST_F(HeroPageTest, EachRunnerIsHeardInItsOwnVoice) {
    Page()->ButtonHeroClick();
    Frames(30);
    GameObject* list = PageConstructHero::Main()->contentHero.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->transform().childCount(), 7);
    std::vector<std::string> codes;
    for (int i = 0; i < list->transform().childCount(); ++i)
        codes.push_back(list->transform().GetChild(i)->gameObject()->GetComponent<ChangeImageClick>()->codeObject);
    auto starts = [](const std::string& clip) {
        const auto it = AudioClipStarts().find(clip);
        return it == AudioClipStarts().end() ? 0LL : it->second;
    };
    std::vector<AudioClipRef> heard;
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        std::map<std::string, long long> before;
        for (const std::string& c : codes) before[c] = starts("Hero" + c);
        for (int i = 0; i < list->transform().childCount(); ++i)
            if (auto* c = list->transform().GetChild(i)->gameObject()->GetComponent<ChangeImageClick>();
                c->codeObject == code) {
                c->ButtonClick("ButtonHeroClick");
                break;
            }
        Frames(2);
        for (const std::string& c : codes) EXPECT_EQ(starts("Hero" + c) - before[c], c == code ? 1 : 0) << "Hero" << c;
        AudioSource* source = PageConstructHero::Main()->gameObject()->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->clip, nullptr);
        heard.push_back(source->clip);
    }
    for (size_t a = 0; a < heard.size(); ++a)
        for (size_t b = a + 1; b < heard.size(); ++b)
            EXPECT_NE(heard[a]->samples, heard[b]->samples) << codes[a] << " and " << codes[b] << " sound alike";
}

}  // namespace
}  // namespace td::test
