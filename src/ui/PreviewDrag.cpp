/*
 * Turns a drag over the preview into turn amounts for the PageConstructHero page, keeping a
 * smoothed speed meanwhile that is handed over on release.
 */
#include "ui/PreviewDrag.h"

#include <algorithm>

#include "core/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "ui/AllLanguages.h"
#include "ui/PageConstructHero.h"
#include "ui/PageMainGame.h"
#include "ui/RunSupport.h"
#include "world/EffectUpScore.h"

namespace td {

void PreviewDrag::OnBeginDrag(PointerEventData&) { velocity_ = 0; }

void PreviewDrag::OnDrag(PointerEventData& e) {
    Engine* engine = Engine::Current();
    const float sw = engine ? static_cast<float>(engine->input().screenWidth()) : 480;
    // Canvas units, so a drag across the screen turns the model as far on
    // every screen.
    const float dx = e.delta.x * 480 / std::max(sw, 1.0f);
    // Unscaled time keeps the speed right whatever the time scale, and the floor prevents a
    // division by zero.
    const float dt = std::max(Time::unscaledDeltaTime(), 1e-4f);
    // Smoothing evens out jerky frames: steady 8-unit moves every 0.016 s (500 units/s) give 200,
    // then 320, closing in on 500.
    velocity_ = 0.6f * velocity_ + 0.4f * dx / dt;
    if (PageConstructHero* page = PageConstructHero::Main()) page->DragPreview(dx);
}

void PreviewDrag::OnEndDrag(PointerEventData&) {
    if (PageConstructHero* page = PageConstructHero::Main()) page->ReleasePreview(velocity_);
    velocity_ = 0;
}

}  // namespace td
