// The run's rival panel against pictures served on loopback: the next rival
// to beat with its fetched avatar, the countdown, one rival passed per frame
// with its pop-up, and the panel's end once the last one is passed.
#include <httplib.h>

#include "ClientFixture.h"
#include "core/GameEnums.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "services/AvatarImages.h"
#include "services/RivalPanel.h"

namespace td::test {
namespace {

// One colour per picture, so the test can tell which rival's avatar shows.
DecodedImage Plain(uint8_t red) {
    DecodedImage img{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = red;
    return img;
}

class RivalPanelTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            const std::vector<uint8_t> png = EncodePng(Plain(static_cast<uint8_t>(10 + i)));
            const std::string bytes(png.begin(), png.end());
            pics_.Get("/" + std::to_string(i) + ".png",
                      [bytes](const httplib::Request&, httplib::Response& r) { r.set_content(bytes, "image/png"); });
        }
        const int port = pics_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serving_ = std::thread([this] { pics_.listen_after_bind(); });
        while (!pics_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        base_ = "http://127.0.0.1:" + std::to_string(port);

        World& w = engine_.world();
        Modules::iconAvatarNull = ImageRef("AvatarNull", MakeAvatarNullSprite());
        GameObject* panel = w.CreateObject("PanelHighScoreNow");
        avatar_ = w.CreateObject("Avatar", &panel->transform())->AddComponent<Image>();
        name_ = w.CreateObject("TextHighScore", &panel->transform())->AddComponent<Label>();
        left_ = w.CreateObject("TextScoreLeft", &panel->transform())->AddComponent<Label>();
        panel->SetActive(false);
        Modules::panelHighScoreNow = panel;
        Modules::textHighScore = left_;
        GameObject* pops = w.CreateObject("ContainEffectAvatar");
        GameObject* pop = w.CreateObject("EffectAvatar", &pops->transform());
        w.CreateObject("Avatar", &pop->transform())->AddComponent<Image>();
        w.CreateObject("TextHighScore", &pop->transform())->AddComponent<Label>();
        pop->SetActive(false);
        rivals_ = w.CreateObject("Rivals")->AddComponent<RivalPanel>();
        rivals_->effectAvatar = pop;
        rivals_->containEffectAvatar = pops;
        pops_ = pops;
        w.FlushStarts();
        Modules::statusGame = StatusGame::play;
        // Into the run, as when the panel is set up one second after the start.
        RunUntil([] { return false; }, 60);
    }
    void TearDown() override {
        pics_.stop();
        if (serving_.joinable()) serving_.join();
        ClientFixture::TearDown();
    }
    // Board order, best first: the panel takes them from the end.
    void Rivals(std::initializer_list<std::pair<const char*, float>> list) {
        int i = 0;
        for (auto [name, score] : list) {
            Modules::fbNameEnemy.push_back(name);
            Modules::fbHighScore.push_back(score);
            Modules::fbAvatarEnemy.push_back(base_ + "/" + std::to_string(i++) + ".png");
        }
    }
    // The red of the avatar shown: which picture, or -1 for none fetched.
    int AvatarShown() {
        const Sprite* s = avatar_->sprite.get();
        if (!s || s == Modules::iconAvatarNull.sprite.get() || !s->texture) return -1;
        return s->texture->pixels[0] - 10;
    }
    int Popups() {
        int n = 0;
        for (int i = 0; i < pops_->transform().childCount(); ++i) {
            GameObject* c = pops_->transform().GetChild(i)->gameObject();
            n += c->activeSelf() && !c->IsDestroyed();
        }
        return n;
    }
    void Frames(int n) {
        RunUntil([] { return false; }, n);
    }

    httplib::Server pics_;
    std::thread serving_;
    std::string base_;
    RivalPanel* rivals_ = nullptr;
    Image* avatar_ = nullptr;
    Label* name_ = nullptr;
    Label* left_ = nullptr;
    GameObject* pops_ = nullptr;
};

TEST_F(RivalPanelTest, ShowsTheNextRivalAndMovesOnOnePerFrameWithItsAvatar) {
    Rivals({{"ana", 900}, {"Bo", 600}, {"cy", 300}});
    Modules::totalScore = 250;
    Modules::scorePlayer = 0;
    rivals_->CheckAvatarEnemy();
    EXPECT_TRUE(Modules::panelHighScoreNow->activeSelf());
    EXPECT_EQ(name_->text, "CY");
    EXPECT_EQ(Modules::totalScoreNow, 300);
    ASSERT_TRUE(RunUntil([&] { return AvatarShown() == 2; })) << "the last rival's picture";
    Modules::scorePlayer = 120.4f;
    Frames(1);
    EXPECT_EQ(left_->text, "180");

    // Past two rivals at once: the panel moves on by one a frame, and the
    // two pop-ups, less than 0.2 s apart, are one.
    Modules::scorePlayer = 650;
    Frames(1);
    EXPECT_EQ(name_->text, "BO");
    EXPECT_EQ(Modules::totalScoreNow, 600);
    EXPECT_EQ(Modules::fbNameEnemy.size(), 2u);
    Frames(1);
    EXPECT_EQ(name_->text, "ANA");
    EXPECT_EQ(Modules::totalScoreNow, 900);
    EXPECT_EQ(Popups(), 1);
    Frames(1);
    EXPECT_EQ(left_->text, "250") << "the countdown counts to the new target";

    // The last rival passed: its pop-up, and the panel goes.
    Frames(60);
    Modules::scorePlayer = 901;
    Frames(1);
    EXPECT_FALSE(Modules::panelHighScoreNow->activeSelf());
    EXPECT_TRUE(Modules::fbNameEnemy.empty() && Modules::fbHighScore.empty() && Modules::fbAvatarEnemy.empty());
    EXPECT_GE(Popups(), 1);
}

TEST_F(RivalPanelTest, ARivalPassedLaterGetsItsOwnPicture) {
    Rivals({{"ana", 900}, {"Bo", 600}, {"cy", 300}});
    Modules::totalScore = 250;
    rivals_->CheckAvatarEnemy();
    ASSERT_TRUE(RunUntil([&] { return AvatarShown() == 2; }));
    Frames(20);  // past the 0.2 s between two fetches
    Modules::scorePlayer = 301;
    Frames(1);
    EXPECT_EQ(name_->text, "BO");
    EXPECT_TRUE(RunUntil([&] { return AvatarShown() == 1; })) << "Bo's picture replaces the stand-in";
}

TEST_F(RivalPanelTest, WithoutRivalsItWaitsFiveChecksThenTargetsTheBestScore) {
    Modules::totalScore = 400;
    rivals_->CheckAvatarEnemy();
    for (int check = 1; check <= 5; ++check) {
        EXPECT_FALSE(Modules::panelHighScoreNow->activeSelf()) << "check " << check;
        Frames(50);  // one second
    }
    Frames(5);
    EXPECT_TRUE(Modules::panelHighScoreNow->activeSelf());
    EXPECT_EQ(Modules::totalScoreNow, 400);
    EXPECT_EQ(avatar_->sprite, Modules::iconAvatarNull.sprite);
    Modules::scorePlayer = 400;
    Frames(1);
    EXPECT_FALSE(Modules::panelHighScoreNow->activeSelf()) << "the best score reached";
    EXPECT_EQ(Popups(), 1);
}

}  // namespace
}  // namespace td::test
