/*
 * Keeps its object across scene changes and assigns its four handle lists to Modules at start; a
 * new list has to be added both there and to the loop in VisitReferences.
 */
#include "ui/ListCharacterUse.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace td {

void ListCharacterUse::VisitReferences(ReferenceVisitor& v) {
    for (auto* list : {&listHeroUse, &listPetFlyUse, &listBossUse, &listSkisUse})
        for (ObjectHandle& h : *list) v(h);
}

void ListCharacterUse::Awake() {
    if (GameObject* self = gameObject()) self->world().KeepAcrossScenes(self);
}

void ListCharacterUse::Start() {
    Modules::listHeroUse = listHeroUse;
    Modules::listPetFlyUse = listPetFlyUse;
    Modules::listBossUse = listBossUse;
    Modules::listSkisUse = listSkisUse;
}

}  // namespace td
