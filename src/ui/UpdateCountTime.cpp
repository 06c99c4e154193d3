// UpdateCountTime: counts down, then lets the game clock run.
#include "ui/UpdateCountTime.h"

#include <string>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

// UpdateValueCount lowers the number before writing it, so the starting value has to be shown
// here.
void UpdateCountTime::Start() { Show(); }

void UpdateCountTime::Show() {
    if (Label* l = myText.Get()) l->SetText(std::to_string(timeBegin));
}

void UpdateCountTime::UpdateValueCount() {
    --timeBegin;
    Show();
    // From 3, the calls write 2, 1 and 0; only the third gets past this line.
    if (timeBegin > 0) return;
    Time::SetTimeScale(1);
    if (GameObject* box = parentMe.Get()) box->SetActive(false);
    gameObject()->world().Destroy(gameObject());
}

}  // namespace td
