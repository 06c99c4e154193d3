// The rival panel of a run: the next score to beat on the country board
// (the rivals loaded before the run), a countdown of the points still
// missing, and a short pop-up each time the runner passes one. Set up one
// second into the run; updated after every frame while shown.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Label.h"

namespace td {

struct Sprite;

class RivalPanel : public Component {
    TD_COMPONENT(RivalPanel)
public:
    int maxTime = 5;  // one-second checks to wait for the rivals
    int Runtime = 0;
    // The pop-up template (children "Avatar" and "TextHighScore") and its parent.
    ObjectHandle effectAvatar;
    ObjectHandle containEffectAvatar;
    // Used when there is no track controller to keep them.
    float oldTimeEffect = 0;
    float oldTimeLoad = 0;

    void VisitReferences(ReferenceVisitor& v) override {
        v(effectAvatar);
        v(containEffectAvatar);
    }
    void LateUpdate() override;

    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    // The per-frame step while the panel is shown.
    void UpdatePanel();
    void CreateEffectAvatar(std::shared_ptr<const Sprite> newSprite, const std::string& newName);
    // Fetches a rival's avatar into the panel; `limited`: at most one fetch
    // started per 0.2 s.
    void LoadImage(const std::string& url, bool limited = true);

    static RivalPanel* Main();
    void OnEnable() override;
    void OnDisable() override;
    // A world torn down calls no OnDisable: the lookup must not outlive us.
    ~RivalPanel() override;
};

// Name on the panel: ASCII letters in upper case, the rest as it is.
std::string UpperName(const std::string& name);

// What a duel win pays: while fewer than 100 wins are counted, the win
// milestones of 3, 10 and 30 wins, each paid once.
struct WinMilestone {
    int bonusCoins = 0;  // 0: none paid
    int title = 0;       // the milestone's number of wins
    int bonusWinAfter = 0;
};
WinMilestone MilestoneForWin(int totalWinAfter, int bonusWinBefore);

}  // namespace td
