/*
 * Publishes the label through Modules in Awake, then lets two repeating timers work on it: one
 * appends the frame rate, the other trims the text every three seconds, so it can exceed kMaxLines
 * in between.
 */
#include "ui/DebugController.h"

#include <cstdio>
#include <vector>

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace td {

void DebugController::Awake() { Modules::textDebug = textDebug; }

void DebugController::Start() {
    if (checkFPS) InvokeRepeating("ShowFPS", 1, 1, [this] { ShowFPS(); });
    InvokeRepeating("ClearText", 3, 3, [this] { ClearText(); });
}

void DebugController::ShowFPS() {
    Label* label = textDebug.Get();
    const float dt = Time::smoothDeltaTime();
    // The negated test also turns away NaN, and it keeps zero out of the division below.
    if (!label || !(dt > 0)) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", 1.0 / dt);
    label->SetText(label->text + "\nFPS:" + buf);
}

std::string DebugController::LastLines(const std::string& text) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    if (starts.size() <= static_cast<size_t>(kMaxLines)) return text;
    // With 32 lines the cut falls at starts[2], dropping the two oldest.
    return text.substr(starts[starts.size() - kMaxLines]);
}

void DebugController::ClearText() {
    if (Label* label = textDebug.Get()) label->SetText(LastLines(label->text));
}

}  // namespace td
