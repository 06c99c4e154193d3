/*
 * Plays the demo's rules: each Update handles the back key, turns touches into a lane or a hop,
 * adds to the distance, moves the runner and refreshes the HUD. Input comes before movement, so a
 * swipe acts in the same frame. The runner only shifts sideways and up, never along the track.
 * Handles are checked at every use, so a missing label, runner or music source is simply skipped.
 */
#include "app/DemoGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace td {

// A negative score shows as zero and 42 as "0000042"; a longer score prints in full, and an int's
// ten digits still fit the buffer.
std::string FormatScore(int score) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%07d", std::max(score, 0));
    return buf;
}

DemoGame* DemoGame::Find(World& world) {
    GameObject* o = world.Find("DemoGame");
    return o ? o->GetComponent<DemoGame>() : nullptr;
}

void DemoGame::VisitReferences(ReferenceVisitor& v) {
    v(coinLabel.object);
    v(keyLabel.object);
    v(scoreLabel.object);
    v(pauseButton.object);
    v(pausedPanel);
    v(runner);
    v(music);
}

float DemoGame::runnerX() const {
    GameObject* r = runner.Get();
    return r ? r->transform().position().x : 0.0f;
}

void DemoGame::Start() {
    if (Button* b = pauseButton.Get()) b->onClick.AddListener([this] { OnPauseButton(); });
    if (GameObject* p = pausedPanel.Get()) p->SetActive(false);
    RefreshLabels();
}

// Asking for the present state must do nothing: a second pause would save the stopped scale of 0,
// and resuming would then restore 0.
void DemoGame::SetPaused(bool on) {
    if (on == paused_) return;
    paused_ = on;
    Clock& clock = Engine::Current()->clock();
    if (on) {
        savedTimeScale_ = clock.timeScale;
        clock.timeScale = 0;
    } else {
        clock.timeScale = savedTimeScale_;
    }
    // Stopping the clock does not stop the sound: the music waits with the game.
    if (GameObject* m = music.Get())
        if (AudioSource* s = m->GetComponent<AudioSource>()) on ? s->Pause() : s->UnPause();
    if (GameObject* p = pausedPanel.Get()) p->SetActive(on);
}

void DemoGame::OnPauseButton() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    SetPaused(!paused_);
}

void DemoGame::CollectCoin() {
    ++coins;
    Modules::coinPlayer = coins;
    Modules::PlayAudioClipFree(coinClip, true);
}

void DemoGame::Update() {
    Engine& engine = *Engine::Current();
    if (engine.input().GetKeyDown(Key::Back)) SetPaused(!paused_);
    ReadSwipes();
    const float dt = engine.clock().deltaTime;
    distance += static_cast<double>(speed) * dt;
    MoveRunner(dt);
    RefreshLabels();
}

// Each press gives at most one move, measured from where the finger went down. The threshold
// follows the window: 50 reference pixels across are 100 real ones when it is 960 wide.
void DemoGame::ReadSwipes() {
    const Input& input = Engine::Current()->input();
    const UISystem* ui = UISystem::Current();
    const float sx = static_cast<float>(input.screenWidth()) / 480.0f;
    const float sy = static_cast<float>(input.screenHeight()) / 800.0f;
    for (const PointerEvent& e : input.events()) {
        if (e.finger < 0 || e.finger >= static_cast<int>(fingers_.size())) continue;
        Finger& f = fingers_[static_cast<size_t>(e.finger)];
        if (e.phase == TouchPhase::Began) {
            f.down = true;
            f.start = e.position;
            // A press on the pause button (or any other element) is not a swipe.
            f.used = ui && ui->IsPointerOverUI(e.finger);
            continue;
        }
        if (!f.down) continue;
        // The slot is freed before the pause test, so a finger lifted while paused does not stay
        // down. The lift itself is still measured below, so a quick flick can count on its last
        // event.
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) f.down = false;
        if (f.used || paused_) continue;
        const Vec2 d = e.position - f.start;
        if (std::fabs(d.x) >= swipeThreshold * sx && std::fabs(d.x) >= std::fabs(d.y)) {
            lane = std::clamp(lane + (d.x > 0 ? 1 : -1), 0, 2);
            f.used = true;
        } else if (d.y >= swipeThreshold * sy) {
            if (hopHeight_ <= 0) hopVelocity_ = hopSpeed;
            f.used = true;
        } else if (d.y <= -swipeThreshold * sy) {
            f.used = true;  // no roll in the demo; the swipe is still spent
        }
    }
}

void DemoGame::MoveRunner(float dt) {
    GameObject* r = runner.Get();
    if (!r) return;
    Vec3 p = r->transform().position();
    const float target = (static_cast<float>(lane) - 1) * laneWidth;
    const float step = laneChangeSpeed * dt;
    // Within one step of the target x snaps to it, otherwise the runner would overshoot and
    // jitter. A lane of 5 units at speed 32 takes about 0.16 seconds.
    p.x = std::fabs(target - p.x) <= step ? target : p.x + (target > p.x ? step : -step);
    // The speed alone starts a hop, as the height is still 0 on its first frame. With 9 up and
    // gravity 30 it peaks near 1.35 and lands after about 0.6 seconds.
    if (hopHeight_ > 0 || hopVelocity_ > 0) {
        hopHeight_ += hopVelocity_ * dt;
        hopVelocity_ -= gravity * dt;
        if (hopHeight_ <= 0) hopHeight_ = hopVelocity_ = 0;
    }
    p.y = hopHeight_;
    r->transform().SetPosition(p);
}

// The shown value is assigned only inside the SetText call, so a missing label leaves it unequal
// and is tried again next frame.
void DemoGame::RefreshLabels() {
    // Texts change only when the numbers do: a steady HUD lays out nothing.
    if (coins != shownCoins_)
        if (Label* l = coinLabel.Get()) l->SetText(std::to_string(shownCoins_ = coins));
    if (keys != shownKeys_)
        if (Label* l = keyLabel.Get()) l->SetText(std::to_string(shownKeys_ = keys));
    if (score() != shownScore_)
        if (Label* l = scoreLabel.Get()) l->SetText(FormatScore(shownScore_ = score()));
}

}  // namespace td
