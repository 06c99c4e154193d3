// The shared resources of the loading scene: language flags and fonts, item
// and reward icons, mission and challenge collectibles, the effect sources
// and the game's clips. At its first start it hands them to the language
// tables and the shared record and shows the waiting text.
#pragma once

#include <memory>
#include <vector>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/ui/Font.h"

namespace td {

struct Sprite;

class ListResourcesGame : public Component {
    TD_COMPONENT(ListResourcesGame)
public:
    std::vector<std::shared_ptr<const Sprite>> listIconLang;
    std::vector<Font> listFontLangA, listFontLangB;
    ImageList listIconItem, listIconBonus;
    MissionsList listMissions;
    ChallengeList listChallenge;
    ImageRef iconHeadStart, iconScoreBooster, iconAvatarNull;
    LabelRef textWaitAMoment;
    SourceList audioSource;
    // The clips, named as in the shared record.
// clang-format off
#define TD_RESOURCE_CLIPS(X) \
    X(audioBackgrond) \
    X(audioBonusText) \
    X(audioBrokenGlass) \
    X(audioButton) \
    X(audioCable) \
    X(audioCollider) \
    X(audioColliderDie) \
    X(audioEatBonusBox) \
    X(audioOpenBox) \
    X(audioParColSkis) \
    X(audioParReborn) \
    X(audioPoStart) \
    X(audioRoadBonus) \
    X(audioRocket) \
    X(audioShowMessage) \
    X(audioSurprise) \
    X(audioSwipeDown) \
    X(audioSwipeMove) \
    X(audioSwipeUp) \
    X(audioTapPlay) \
    X(audioTrapoline) \
    X(audioUpSkis) \
    X(audioPoNear) \
    X(audioPoFar)
    // clang-format on
#define TD_RESOURCE_CLIP_FIELD(name) AudioClipRef name;
    TD_RESOURCE_CLIPS(TD_RESOURCE_CLIP_FIELD)
#undef TD_RESOURCE_CLIP_FIELD

    void VisitReferences(ReferenceVisitor& v) override;
    void Start() override;
};

}  // namespace td
