// What the rival panel and the run's rival effect share: the panel, its
// avatar and name, and the times they last changed.
#pragma once

#include <memory>
#include <string>

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/RivalPanel.h"
#include "ui/AllLanguages.h"
#include "world/TerrainController.h"

namespace td::rival_parts {

inline GameObject* Panel() { return Modules::panelHighScoreNow.Get(); }

// A null object, a missing child and a child without the component all give null, so callers need
// a single check.
inline Image* ChildImage(GameObject* o, const char* name) {
    Transform* t = o ? o->transform().Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Image>() : nullptr;
}

inline Label* ChildLabel(GameObject* o, const char* name) {
    Transform* t = o ? o->transform().Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Label>() : nullptr;
}

// Without an "Avatar" image the call does nothing.
inline void ShowAvatar(GameObject* o, std::shared_ptr<const Sprite> s) {
    if (Image* img = ChildImage(o, "Avatar")) img->sprite = std::move(s);
}

inline void ShowName(GameObject* o, const std::string& name) {
    if (Label* l = ChildLabel(o, "TextHighScore")) l->SetText(name);
}

inline std::string HighScoreText() { return AllLanguages::Text("playHighScore", Modules::indexLanguage); }

// Gives a reference so the caller can store the new time through it. The track controller's fields
// come first, so panels sharing a controller share the 0.2 s limits; `effect` picks the pop-up's
// time, otherwise the picture load's.
inline float& OldTime(RivalPanel& p, bool effect) {
    if (TerrainController* t = TerrainController::Main()) return effect ? t->oldTimeEffect : t->oldTimeLoad;
    return effect ? p.oldTimeEffect : p.oldTimeLoad;
}

}  // namespace td::rival_parts
