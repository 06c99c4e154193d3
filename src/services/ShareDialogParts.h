// What the sharing dialogs share: the click, closing on the back key, a
// label's text set through its holder.
#pragma once

#include <string>

#include "core/Modules.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/RunDialogs.h"

namespace td::share_dialogs {

inline void Click() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// The dialogs close on the back key, except on the frame they opened
// (the key that opened nothing must not close them at once).
template <class T>
void BackKeyCloses(T& dialog, long long shownFrame) {
    if (Time::frameCount() == shownFrame) return;
    if (BackKeyPressed() && dialog.gameObject()->activeInHierarchy()) dialog.ButtonCloseClick();
}

inline void SetLabel(ObjectHandle holder, const std::string& text) {
    if (GameObject* o = holder.Get())
        if (auto* l = o->GetComponent<Label>()) l->SetText(text);
}

}  // namespace td::share_dialogs
