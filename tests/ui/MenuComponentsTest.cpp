// The small interface components the pages share, on a real engine with
// the interface system reading the fingers: the delayed click, the press
// swell, the usable / greyed looks, the pool that follows the main page,
// and the resume count-down.
#include <gtest/gtest.h>

#include "content/MainSceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/AnimatedButton.h"
#include "ui/ButtonPress.h"
#include "ui/ButtonStatus.h"
#include "ui/CheckActiveMain.h"
#include "ui/UpdateCountTime.h"

namespace td {
namespace {

// Short frames let the tests look between a press and its delayed effect.
constexpr double kFrame = 1.0 / 100;

// Adds a canvas and one-finger touches to the shared interface fixture. Tests place a Square, run
// a frame, and then press it through the input queue, so that a touch takes the same way as a real
// one.
class MenuComponentsTest : public test::InterfaceTest {
protected:
    MenuComponentsTest() : InterfaceTest(kFrame) {}

    GameObject* canvas = nullptr;

    void SetUp() override {
        Modules::ResetToDefaults();
        // The time scale is global and several tests here stop the clock, so each one sets it
        // running again first.
        Time::SetTimeScale(1);
        OpenEngine(480, 800);
        canvas = W().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    World& W() { return engine->world(); }
    // A 100 x 100 touchable square in the middle of the screen.
    GameObject* Square(const char* name) {
        GameObject* o = W().CreateObject(name, &canvas->transform());
        // Anchored at the centre, which on the 480 x 800 screen is (240, 400), the point where
        // Press and Release touch.
        o->AddComponent<UIRect>()->SetPoint({0.5f, 0.5f}, {100, 100});
        o->AddComponent<Image>();
        return o;
    }
    void Press() {
        // The touch is only queued here; the frame that follows delivers it.
        engine->input().QueuePointer(0, TouchPhase::Began, {240, 400});
        Frames(1);
    }
    void Release() {
        // Uses the same finger number as Press, so it ends that touch.
        engine->input().QueuePointer(0, TouchPhase::Ended, {240, 400});
        Frames(1);
    }
};

// ---------------------------------------------------------------- AnimatedButton

struct ClickCase {
    const char* name;
    bool interactable;
    bool enabled;
    int clicks;  // after the delay
};

// Runs the same press against each combination of the two switches, interactable and enabled;
// either one being off must stop the click.
class AnimatedButtonClick : public MenuComponentsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(AnimatedButtonClick, FiresOnlyWhenUsableAndOnlyAfterTheDelay) {
    const ClickCase& c = GetParam();
    GameObject* o = Square("Animated");
    auto* button = o->AddComponent<AnimatedButton>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Frames(1);
    button->interactable = c.interactable;
    button->SetEnabled(c.enabled);
    Press();
    Release();
    EXPECT_EQ(clicks, 0) << "the click waits for the press animation";
    // The cast drops any fraction of a frame, so two extra frames make sure that the delay is
    // over.
    Frames(static_cast<int>(AnimatedButton::kClickDelay / kFrame) + 2);
    EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatedButtonClick,
                         ::testing::Values(ClickCase{"Usable", true, true, 1},
                                           ClickCase{"NotInteractable", false, true, 0},
                                           ClickCase{"Disabled", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuComponentsTest, AnimatedButtonTakesItsAnimatorAndClicksOnPressNotRelease) {
    GameObject* o = Square("Animated");
    auto* animator = o->AddComponent<Animator>();
    auto* button = o->AddComponent<AnimatedButton>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Frames(1);
    // Nothing assigned the animator: the button found it on its own object.
    EXPECT_EQ(button->m_animator.Get(), animator);
    Press();  // held: no release at all
    Frames(static_cast<int>(AnimatedButton::kClickDelay / kFrame) + 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MenuComponentsTest, AnimatedButtonWaitsWhileTheClockIsStopped) {
    GameObject* o = Square("Animated");
    auto* button = o->AddComponent<AnimatedButton>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Frames(1);
    Press();
    // Stopped after the press, so the delay is already under way. The 50 frames would be half a
    // second of running time.
    Time::SetTimeScale(0);
    Frames(50);
    EXPECT_EQ(clicks, 0) << "the delay is game time";
    Time::SetTimeScale(1);
    // Allows the full delay again, since none of it passed during the stopped frames.
    Frames(static_cast<int>(AnimatedButton::kClickDelay / kFrame) + 2);
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- ButtonPress

TEST_F(MenuComponentsTest, ButtonPressSwellsItsPictureFromItsOwnRestingScaleAndEasesBack) {
    GameObject* o = Square("Pressable");
    GameObject* picture = W().CreateObject("Picture", &o->transform());
    picture->AddComponent<UIRect>()->SetStretch();
    // A resting scale other than 1 shows that the swell is relative: 2 x 1.2 = 2.4, where a fixed
    // target of 1.2 would shrink the picture.
    picture->transform().SetLocalScale({2, 2, 1});
    auto* press = o->AddComponent<ButtonPress>();
    press->buttonImage = picture;
    // The resting scale is recorded by this frame, so the picture has to be scaled before it.
    Frames(1);
    EXPECT_FLOAT_EQ(press->start.x, 2) << "the resting scale is the picture's own";

    Press();
    // At 100 frames a second one frame covers 20 % of the way, so about 2 + 0.2 x 0.4 = 2.08 is
    // expected.
    const float afterOne = picture->transform().localScale().x;
    EXPECT_GT(afterOne, 2);
    EXPECT_LT(afterOne, 2.4f) << "eased, not snapped";
    // Each frame leaves 80 % of the distance; after 60 about 0.0000015 of it remains, far inside
    // the tolerance.
    Frames(60);
    EXPECT_NEAR(picture->transform().localScale().x, 2.4f, 1e-3);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1) << "only the picture swells";

    Release();
    Frames(60);
    EXPECT_NEAR(picture->transform().localScale().x, 2.0f, 1e-3);
}

TEST_F(MenuComponentsTest, ButtonPressEasesAtTheSameRateWhateverTheFrameLength) {
    // Twenty times the frame's seconds of the way per frame: after 0.05 s the
    // swell has covered the same share at 100 and at 20 frames a second.
    auto swellAfter = [&](double dt, int frames) {
        GameObject* o = Square("Pressable");
        auto* press = o->AddComponent<ButtonPress>();
        Frames(1);
        PointerEventData e;
        // Called directly, without the input queue, so no frame passes before the counted ones.
        // With no buttonImage set, the object itself swells.
        press->OnPointerDown(e);
        for (int i = 0; i < frames; ++i) engine->Frame(dt);
        const float s = o->transform().localScale().x;
        // The object is removed, with a frame to finish that, so the second run starts from a
        // fresh one.
        W().Destroy(o);
        Frames(1);
        return s;
    };
    // Five steps leave 0.8^5 = 0.328 of the way, which gives a scale of about 1.134. The single
    // long step covers 20 x 0.05 = 1, the whole way, and lands on 1.2 without overshooting.
    const float fine = swellAfter(0.01, 5);    // 5 steps of 20 %
    const float coarse = swellAfter(0.05, 1);  // 1 step of 100 %
    EXPECT_NEAR(coarse, 1.2f, 1e-4);
    EXPECT_GT(fine, 1.1f);
    EXPECT_LT(fine, 1.2f);
}

// ---------------------------------------------------------------- ButtonStatus

TEST_F(MenuComponentsTest, ButtonStatusSwitchesTheClickAndTheColoursTogether) {
    GameObject* o = Square("Status");
    auto* button = o->AddComponent<Button>();
    GameObject* text = W().CreateObject("Text", &o->transform());
    auto* label = text->AddComponent<Label>();
    GameObject* iconObject = W().CreateObject("Icon", &o->transform());
    auto* icon = iconObject->AddComponent<Image>();
    auto* status = o->AddComponent<ButtonStatus>();
    // Pictures and label are assigned by hand, but the button is not: the status finds it on its
    // own object.
    status->myBackground = o->GetComponent<Image>();
    status->myText = label;
    status->myIcon = icon;
    // Four different colours, so a mix-up of text with background or of enabled with disabled
    // would show.
    status->enableColorBackground = Color::Hex(0x3fb950);
    status->disableColorBackground = Color::Hex(0x6b6477);
    status->enableColorText = Color::Hex(0xffffff);
    status->disableColorText = Color::Hex(0x999999);

    status->Disable();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(o->GetComponent<Image>()->color, status->disableColorBackground);
    EXPECT_EQ(label->color, status->disableColorText);
    EXPECT_EQ(icon->color, status->disableColorText) << "the icon follows the text";

    status->Enable();
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(o->GetComponent<Image>()->color, status->enableColorBackground);
    EXPECT_EQ(label->color, status->enableColorText);
    EXPECT_EQ(icon->color, status->enableColorText);
}

TEST_F(MenuComponentsTest, ButtonStatusWithoutTextOrIconRecoloursOnlyTheBackground) {
    GameObject* o = Square("Status");
    auto* animated = o->AddComponent<AnimatedButton>();
    GameObject* other = W().CreateObject("Other", &o->transform());
    auto* untouched = other->AddComponent<Label>();
    const Color before = untouched->color;
    // myText and myIcon stay unset. The label on the child object must not be picked up in their
    // place.
    auto* status = o->AddComponent<ButtonStatus>();
    status->myBackground = o->GetComponent<Image>();
    status->Disable();
    EXPECT_FALSE(animated->interactable) << "an animated button is switched as well";
    EXPECT_EQ(o->GetComponent<Image>()->color, status->disableColorBackground);
    EXPECT_EQ(untouched->color, before);
    status->Enable();
    EXPECT_TRUE(animated->interactable);
}

// ---------------------------------------------------------------- CheckActiveMain

TEST_F(MenuComponentsTest, CheckActiveMainShowsAndHidesThePoolWithItsObject) {
    GameObject* pool = W().CreateObject("PoolTerrains");
    // The pool is reached through this global; the component is given no reference of its own.
    Modules::poolTerrains = pool;
    GameObject* main = W().CreateObject("ContainMainGame");
    main->AddComponent<CheckActiveMain>();
    // No frame runs between the switch and the check, so the pool has to follow at once.
    main->SetActive(false);
    EXPECT_FALSE(pool->activeSelf());
    main->SetActive(true);
    EXPECT_TRUE(pool->activeSelf());
    // Without a pool registered, nothing happens and nothing breaks.
    Modules::poolTerrains = ObjectHandle{};
    main->SetActive(false);
    main->SetActive(true);
    EXPECT_TRUE(pool->activeSelf());
}

// ---------------------------------------------------------------- UpdateCountTime

TEST_F(MenuComponentsTest, UpdateCountTimeCountsDownThenRestartsTheClockAndCloses) {
    GameObject* box = W().CreateObject("MesCountTime", &canvas->transform());
    GameObject* counter = W().CreateObject("Count", &box->transform());
    auto* label = counter->AddComponent<Label>();
    auto* count = counter->AddComponent<UpdateCountTime>();
    count->parentMe = box;
    count->myText = label;
    // A handle, because the object is destroyed by the end of the count: the handle then gives
    // null, while the pointer would dangle.
    const ObjectHandle self = counter;
    // The count-down has to work with the clock stopped. Here its steps are called by hand, so
    // they do not depend on time.
    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_EQ(label->text, "3");

    count->UpdateValueCount();
    EXPECT_EQ(label->text, "2");
    count->UpdateValueCount();
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(Time::timeScale(), 0) << "still counting";
    EXPECT_TRUE(box->activeSelf());

    // The third step from 3 ends the count; a zero is never expected on the label. The clock
    // starts and the box closes within the call itself.
    count->UpdateValueCount();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(box->activeSelf());
    // The destruction is checked only after a frame, unlike the clock and the box.
    Frames(1);
    EXPECT_EQ(self.Get(), nullptr) << "the count-down object is gone";
}

TEST_F(MenuComponentsTest, UpdateCountTimeFromOneEndsAtTheFirstStep) {
    GameObject* box = W().CreateObject("MesCountTime", &canvas->transform());
    // Here the component sits on the box that it closes, rather than on a child as in the test
    // above.
    auto* count = box->AddComponent<UpdateCountTime>();
    // With a start of 1 the first step is already the last one.
    count->timeBegin = 1;
    count->parentMe = box;  // no label: the count still runs
    Time::SetTimeScale(0);
    Frames(1);
    count->UpdateValueCount();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(box->activeSelf());
}

}  // namespace
}  // namespace td
