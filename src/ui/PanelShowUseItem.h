// The use panel of a timed power-up in the HUD: its icon and a shrinking
// time bar. The panel's timer decides when the power-up ends. Panels stand
// in two columns (even slots left, odd right, row = slot / 2) and drop into
// their row when pushed, as a panel below them goes.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/GameEnums.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace td {

class PanelShowUseItem : public Component {
    TD_COMPONENT(PanelShowUseItem)
public:
    int numberSlot = 0;
    int codeItemNow = 0;  // TypeItems as int
    Vec2 timeUseItem{0, 0};
    int totalTime = 0;    // physics steps
    int runTimeCool = 0;  // physics steps elapsed
    ComponentRef<Image> imgProgressBar;
    bool handleContent = true;  // closing also ends the power-up
    bool rightColumn = false;   // cloned from the right column's template

    // Row spacing and column places of the panels.
    static constexpr float kRowHeight = 60;
    static constexpr float kLeftX = -490;
    static constexpr float kRightX = 250;

    void VisitReferences(ReferenceVisitor& v) override { v(imgProgressBar.object); }
    void Start() override;
    void FixedUpdate() override;

    void ResetTime(Vec2 newTime);
    // Closes at the next physics step; handleContentInput: also end the power-up.
    void RemovePanel(bool handleContentInput);
    void SetClosePanel();
    void DestroyPanel();
    // The downward push that makes the panel drop into its row.
    void Push();
    // Seconds of the timer left.
    float TimeLeft() const;
    // A closed panel taken out of the spares: as freshly added, Start to come.
    void Reuse();
    // Closed: hidden among the spares for the next power-up of its column.
    void Park();

private:
    float fallSpeed_ = 0;
    bool falling_ = false;
    bool closing_ = false;
    bool removedEarly_ = false;
};

// Adds the state-dump section "itemPanels": the open use panels, in their
// holder's order, each {"codeItem" (the kind as its int), "slot", "timeLeft" (seconds)}.
void AddItemPanelsDumpSection();

// Opens the timed panel of a power-up, or restarts the one already open
// (what Modules::SetPanelShowItem asks for once the panels are connected).
void ShowItemPanel(TypeItems codeItem, const ImageRef& icon);
// Panels made ahead and put away, perColumn in each column, so opening the
// first panels of a run clones nothing either.
void PrewarmItemPanels(int perColumn);
nlohmann::json ItemPanelsJson();

}  // namespace td
