/*
 * Settles a scroll view's content on a multiple of step once no drag is on and the glide is slow.
 * Each LateUpdate drops the remaining glide and covers part of the distance, so settling takes
 * several frames. Past either end it leaves the strip to the view's spring.
 */
#include "ui/SnapScroll.h"

#include <algorithm>
#include <cmath>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"
#include "runner/HeroController.h"
#include "runner/SkisController.h"
#include "runner/WornItems.h"
#include "ui/AllLanguages.h"
#include "ui/PageMainGame.h"
#include "ui/ResultPages.h"
#include "ui/RunSupport.h"
#include "world/EffectUpScore.h"
#include "world/MagnetController.h"
#include "world/RotateZModels.h"

namespace td {

void SnapScroll::LateUpdate() {
    auto* scroll = gameObject()->GetComponent<ScrollView>();
    UIRect* content = scroll ? scroll->content.Get() : nullptr;
    if (!content || scroll->dragging() || step <= 0) return;
    if (std::fabs(scroll->velocity.x) > slowSpeed) return;
    // Past the ends the view's own spring brings the strip back.
    if (std::fabs(scroll->CalculateOffset({}).x) > 0.5f) return;
    scroll->velocity.x = 0;
    const float x = content->anchoredPosition.x;
    // With step 122 and x at -200, x / step is about -1.64 and rounds to -2, so the target is
    // -244.
    const float target = std::round(x / step) * step;
    if (std::fabs(target - x) < 0.25f) {
        content->anchoredPosition.x = target;
        return;
    }
    // The share covered follows elapsed time, about 63% per easeSeconds at any frame rate.
    // Unscaled time keeps it moving while the game clock stands.
    const float k = 1 - std::exp(-Time::unscaledDeltaTime() / std::max(easeSeconds, 1e-3f));
    content->anchoredPosition.x = x + (target - x) * k;
    // The target may lie past the end of a short strip: the spring wins there.
    if (std::fabs(scroll->CalculateOffset({}).x) > 0.5f) content->anchoredPosition.x = x;
}

}  // namespace td
