// The pages a run ends on, and how they hand over to each other: the
// high-score page, the mystery-box page, and past them the rankings (or the
// shop, for a box bought there). A page that is not in the game yet brings
// the menu back instead, as the end of a run does.
#pragma once

#include <functional>

#include "engine/scene/Handle.h"

namespace td {

namespace run {

// Shows the page `container` in place of `from` and starts it. Without the
// container or anything to start it, the menu is reset instead.
void MovePage(ObjectHandle from, ObjectHandle container, const std::function<void()>& start);

// The run's HUD sits on the main interface, outside the page containers:
// a page reached after a run hides it (the menu reset shows the menu).
void HideRunInterface();

// The component T on the child "MainCamera" of a page container, where
// every page keeps its own.
template <class T>
T* PageOn(ObjectHandle container);

}  // namespace run

// Connects the end of a run to the high-score and mystery-box pages that
// the scene has (the run's seams for the two pages) and the track's
// bonus-road banner to the record. The game scene calls it once, after
// building the pages; tests call it on their own small scenes.
void ConnectResultPages();

}  // namespace td

// ---------------------------------------------------------------- template

#include "engine/scene/GameObject.h"

namespace td::run {

template <class T>
T* PageOn(ObjectHandle container) {
    GameObject* c = container.Get();
    if (!c) return nullptr;
    Transform* cam = c->transform().Find("MainCamera");
    return cam ? cam->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace td::run
