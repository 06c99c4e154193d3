// The demo's little game, until the real scenes arrive: the runner changes
// lane on a swipe and hops on a swipe up, picks up the coins of its lane
// with the climbing coin sound, scores the distance run, and the HUD shows
// it all. The pause button (and the back key) stops the game clock.
//
// Touches that began on the interface (the pause button) are the
// interface's: the runner only reads the others, as the play screen will.
#pragma once

#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace td {

class Engine;
class World;

class DemoGame : public Component {
    TD_COMPONENT(DemoGame)
public:
    float speed = 14;            // track units a second, as the scrolling segments run
    float laneWidth = 5;         // lanes at -laneWidth, 0, +laneWidth
    float laneChangeSpeed = 32;  // units a second across
    float swipeThreshold = 50;   // reference pixels of a 480 x 800 screen
    float hopSpeed = 9;          // upward speed of a hop
    float gravity = 30;
    float coinReach = 1.6f;  // a coin within this of the runner's x is taken

    int coins = 0;
    int keys = 0;
    int lane = 1;  // 0 left, 1 middle, 2 right
    double distance = 0;

    // Filled by BuildDemoHud and BuildDemoScene.
    ComponentRef<Label> coinLabel, keyLabel, scoreLabel;
    ComponentRef<Button> pauseButton;
    ObjectHandle pausedPanel;
    ObjectHandle runner;
    ObjectHandle music;     // object with the looping music bed's source
    AudioClipRef coinClip;  // played on the shared effect pool with the climbing pitch

    // Seven digits, the way the HUD shows it.
    int score() const { return static_cast<int>(distance); }
    bool paused() const { return paused_; }
    float runnerX() const;

    // Stops (time scale 0, music held, "Paused" shown) or resumes.
    void SetPaused(bool on);
    // The pause button: the click sound, then the toggle.
    void OnPauseButton();
    // The runner went past a coin of its lane.
    void CollectCoin();

    void Start() override;
    void Update() override;
    void VisitReferences(ReferenceVisitor& v) override;

    // The demo's game in this world, or nullptr when it has none.
    static DemoGame* Find(World& world);

private:
    void ReadSwipes();
    void MoveRunner(float dt);
    void RefreshLabels();

    struct Finger {
        Vec2 start{};
        bool down = false, used = false;
    };
    std::array<Finger, 11> fingers_{};
    bool paused_ = false;
    float savedTimeScale_ = 1;
    float hopHeight_ = 0, hopVelocity_ = 0;
    int shownCoins_ = -1, shownKeys_ = -1, shownScore_ = -1;
};

// The HUD canvas over the demo: coin and key counters top left, the score
// with a small title at the top, pause top right, and the hidden "Paused"
// panel. Laid out on the 480 x 800 reference and scaled to any window.
void BuildDemoHud(World& world, DemoGame& game);

// The score as the HUD writes it: at least seven digits, zero padded.
std::string FormatScore(int score);

}  // namespace td
