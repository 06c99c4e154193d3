// The play screen's touches: a swipe moves the runner as soon as the finger
// has travelled far enough (one swipe per touch), two taps close together
// call the hoverboard.
#include <cmath>

#include "core/Modules.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "runner/HeroController.h"
#include "ui/PageMainGame.h"

namespace td {

namespace {

constexpr Vec2 kNoTap{-1000, -1000};

}  // namespace

PageMainGame* PageMainGame::Main() {
    Camera* cam = Camera::main();
    return cam ? cam->gameObject()->GetComponent<PageMainGame>() : nullptr;
}

HeroController* PageMainGame::Runner() {
    GameObject* o = Modules::mainCharacter.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

Vec2 PageMainGame::ScreenSize() {
    Engine* e = Engine::Current();
    if (!e) return Modules::KTCScenes;
    return {static_cast<float>(e->input().screenWidth()), static_cast<float>(e->input().screenHeight())};
}

void PageMainGame::Awake() {
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
}

void PageMainGame::Start() {
    UpdateValueSensitivity();
    BindTouchSurface();
    StartMenu();
    ResetGame();  // the first menu
}

void PageMainGame::BindTouchSurface() {
    TouchSurface* surface = touchSurface.Get();
    if (!surface || reading_.surfaceBound) return;
    reading_.surfaceBound = true;
    // The surface may outlive the page: look the page up at each touch.
    const ObjectHandle self = gameObject();
    auto page = [self]() -> PageMainGame* {
        GameObject* o = self.Get();
        return o ? o->GetComponent<PageMainGame>() : nullptr;
    };
    surface->onDown.AddListener([page](Vec2 p) {
        if (PageMainGame* m = page()) m->InputButtonDown(p);
    });
    surface->onHeld.AddListener([page](Vec2 p) {
        if (PageMainGame* m = page()) m->InputButtonStay(p);
    });
    surface->onUp.AddListener([page](Vec2 p) {
        if (PageMainGame* m = page()) m->InputButtonUp(p);
    });
}

void PageMainGame::Update() {
    if (!reading_.surfaceBound) ReadTouches();
    if (Time::timeScale() == 0) {
        // Paused: nothing read now may swipe once the game goes on.
        firstSwipe = false;
        oldSwipe.clear();
    } else {
        CheckBackKey();
        RunAniStart();
    }
}

void PageMainGame::ReadTouches() {
    Engine* e = Engine::Current();
    if (!e) return;
    for (const PointerEvent& ev : e->input().events()) {
        if (ev.phase == TouchPhase::Began) {
            if (reading_.finger >= 0) continue;  // one finger at a time
            reading_.finger = ev.finger;
            InputButtonDown(ev.position);
            continue;
        }
        if (ev.finger != reading_.finger) continue;
        if (ev.phase == TouchPhase::Moved || ev.phase == TouchPhase::Stationary) {
            InputButtonStay(ev.position);
        } else {
            InputButtonUp(ev.position);
            reading_.finger = -1;
        }
    }
}

void PageMainGame::InputButtonDown(Vec2 position) {
    const Vec2 screen = ScreenSize();
    const float d = (position - oldTap).Length();
    if (d <= screen.x / Modules::KTCScenes.x * 10) {
        if (HeroController* hero = Runner()) hero->UseSkis();
        oldTap = kNoTap;
    } else {
        oldTap = position;
        // A new window gets its full time, whatever an earlier one left pending.
        CancelInvoke("ResetDoubleTap");
        Invoke("ResetDoubleTap", 0.25f, [this] { ResetDoubleTap(); });
    }
    startPos = position;
    firstSwipe = true;
}

void PageMainGame::InputButtonStay(Vec2 position) {
    if (!firstSwipe) return;
    const Vec2 screen = ScreenSize();
    const float dx = std::fabs(position.x - startPos.x);
    const float dy = std::fabs(position.y - startPos.y);
    const char* word = nullptr;
    if (dx > dy) {
        if (dx <= minSwipeDistX * screen.x / Modules::KTCScenes.x) return;
        word = position.x - startPos.x > 0 ? "right" : "left";
    } else {
        // A diagonal counts as vertical.
        if (dy <= minSwipeDistY * screen.y / Modules::KTCScenes.y) return;
        word = position.y - startPos.y > 0 ? "up" : "down";
    }
    const bool checkMoreMove = oldSwipe.empty();
    oldSwipe = word;
    if (HeroController* hero = Runner()) {
        switch (word[0]) {
            case 'r':
                hero->MoveRight(checkMoreMove);
                break;
            case 'l':
                hero->MoveLeft(checkMoreMove);
                break;
            case 'u':
                hero->MoveUp(checkMoreMove);
                break;
            default:
                hero->MoveDown(checkMoreMove);
                break;
        }
    }
    firstSwipe = false;
}

void PageMainGame::InputButtonUp(Vec2 position) {
    firstSwipe = false;
    oldSwipe.clear();
}

void PageMainGame::ResetDoubleTap() { oldTap = kNoTap; }

// ---------------------------------------------------------------- sensitivity

// It reaches the page on the main camera, so it lives with the page rather
// than in core.
void UpdateValueSensitivity() {
    // (50 - s) / 5 never ends in one half for a whole s, so rounding is plain.
    const int a = RoundToInt(static_cast<float>(50 - Modules::valueSensitivity) / 10.0f * 2.0f);
    PageMainGame* page = PageMainGame::Main();
    if (!page) return;
    page->minSwipeDistX = page->originSwipeDistX + static_cast<float>(a);
    page->minSwipeDistY = page->originSwipeDistY + static_cast<float>(a);
}

}  // namespace td
