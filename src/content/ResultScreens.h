// The screens a run ends on, each built by its own source: the high-score
// page (HighScorePage.cpp), the mystery-box page (MysteryBoxPage.cpp) and
// the two banners over the HUD (RunBannersBuild.cpp). Each page is a root
// container of its own, with its page component on its child "MainCamera"
// and its own canvas drawn over the main interface.
#pragma once

#include <utility>
#include <vector>

#include "content/UiKit.h"
#include "engine/anim/AnimatorController.h"

namespace td {

// The high-score page: the stage with its camera, the score's count-up and
// the captions. Registers Modules::containHighScore.
void BuildHighScorePage(World& w);
// The mystery-box page: the box, its glow, the five reward pictures and the
// counters. Registers Modules::containOpenBox.
void BuildMysteryBoxPage(World& w);
// The win / lose and bonus-road banners, on the main interface's canvas
// (over the HUD). Registers Modules::panelTextEffectWinLose and
// Modules::panelTextEffectBonus.
void BuildRunBanners(Ui& ui, GameObject* canvas);

// A small animator controller for interface motion: a resting state, and
// states entered by a trigger of their own name ("TriOpen" -> state
// "TriOpen") or played by name. Each state scales the object at `path`
// uniformly through (time, scale) keys.
struct MotionState {
    const char* name;
    float length;
    bool loop;
    std::vector<std::pair<float, float>> scaleKeys;
    bool byTrigger = false;
};
// endEvent, when given, is sent at the end of every state that does not loop.
AnimatorControllerRef ScaleMotion(const char* controllerName, const std::vector<MotionState>& states,
                                  const char* path = "", const char* endEvent = nullptr);

// The canvas of a page, drawn over the main interface: sortingOrder above it.
GameObject* PageCanvas(World& w, const char* name, GameObject* container);

}  // namespace td
