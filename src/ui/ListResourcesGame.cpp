/*
 * Start assigns the scene's resources to AllLanguages and Modules, then writes the waiting text,
 * whose font comes from the table filled just before, and last sets the frame pacing.
 */
#include "ui/ListResourcesGame.h"

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"

namespace td {

void ListResourcesGame::VisitReferences(ReferenceVisitor& v) {
    // Elements are taken by reference so that the visitor works on the stored handles, not on
    // copies.
    for (ListMissionsClass& m : listMissions) v(m.model);
    for (ListChallengeClass& c : listChallenge) v(c.model);
    v(textWaitAMoment.object);
    for (auto& s : audioSource) v(s.object);
}

void ListResourcesGame::Start() {
    // The language tables take the flags and fonts the scene supplies; a
    // scene without fonts keeps the ones already registered.
    if (!listIconLang.empty()) AllLanguages::listIconLang = listIconLang;
    if (!listFontLangA.empty()) AllLanguages::listFontLangA = listFontLangA;
    if (!listFontLangB.empty()) AllLanguages::listFontLangB = listFontLangB;

    Modules::listIconItem = listIconItem;
    Modules::listIconBonus = listIconBonus;
    Modules::listMissions = listMissions;
    Modules::listChallenge = listChallenge;
    Modules::iconHeadStart = iconHeadStart;
    Modules::iconScoreBooster = iconScoreBooster;
    Modules::iconAvatarNull = iconAvatarNull;
    Modules::audioSource = audioSource;
#define TD_RESOURCE_CLIP_COPY(name) Modules::name = name;
    // The header's clip list produces both the fields and these assignments, so a clip added there
    // is handed over here too and needs a field of the same name in Modules.
    TD_RESOURCE_CLIPS(TD_RESOURCE_CLIP_COPY)
#undef TD_RESOURCE_CLIP_COPY

    if (Label* label = textWaitAMoment.Get()) {
        const int lang = Modules::indexLanguage;
        label->SetText(AllLanguages::Text("menuWaitMoment", lang));
        // An index outside the table keeps the label's own font: with 3 fonts, -1 and 3 are both
        // skipped.
        if (lang >= 0 && lang < static_cast<int>(AllLanguages::listFontLangB.size()))
            label->font = AllLanguages::listFontLangB[static_cast<size_t>(lang)];
    }

    Time::SetTargetFrameRate(60);
    if (Engine* e = Engine::Current()) e->clock().vSyncCount = 0;
}

}  // namespace td
