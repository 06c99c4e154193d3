// The power-ups' durations and the models the runner wears while one is
// on, and the object lookups they share.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace td {

// The duration range in seconds of a timed power-up: its base pair plus
// timeAddPerLevel x its upgrade level on both ends (any kind without an
// upgrade of its own is the hoverboard).
Vec2 GetTimeItemUse(TypeItems codeItem);
// Clones itemAdd onto the runner `tran` at the bone its attachment
// settings give for codeBody, named nameItem; absent when the template
// has no entry for that body or the bone is missing.
ObjectHandle SetModelUseItem(ObjectHandle tran, const std::string& codeBody, ObjectHandle itemAdd,
                             const std::string& nameItem, bool autoScale);
// Taken off: the model waits hidden for the next wearer of its template.
void RemoveModelUseItem(ObjectHandle tran, const std::string& nameItem);
// One model of the template made ahead and put away, so the first wearing
// in a run clones nothing either.
void PrewarmModelUseItem(ObjectHandle itemAdd);
ObjectHandle HideModelUseItem(ObjectHandle tran, const std::string& nameItem);
// Depth first in child order; absent when nothing matches.
ObjectHandle FindChildByName(ObjectHandle obj, const std::string& name);
void SetLayer(ObjectHandle parent, const std::string& layerName, bool includeChildren);

}  // namespace td
