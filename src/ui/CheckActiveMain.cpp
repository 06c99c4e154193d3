// CheckActiveMain: the segment pool follows the main page's visibility.
#include "ui/CheckActiveMain.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"

namespace td {

void CheckActiveMain::OnEnable() {
    if (GameObject* pool = Modules::poolTerrains.Get()) pool->SetActive(true);
}

void CheckActiveMain::OnDisable() {
    if (GameObject* pool = Modules::poolTerrains.Get()) pool->SetActive(false);
}

}  // namespace td
