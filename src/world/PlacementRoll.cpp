#include "world/PlacementRoll.h"

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "world/BarrierController.h"
#include "world/ItemInformation.h"

namespace td {

namespace {

// Alternatives may name alternatives; a loop in authored data must not hang
// the frame, so the chain is cut after this many links.
constexpr int kMaxChain = 16;
int gChainDepth = 0;

struct ChainGuard {
    ChainGuard() { ++gChainDepth; }
    ~ChainGuard() { --gChainDepth; }
};

// The status decides whether the object is rolled at all and whether the
// stretch in front of the runner is kept clear.
enum class StatusRule { Roll, ClearStretch, Hide };

StatusRule RuleForStatus() {
    switch (Modules::statusGame) {
        case StatusGame::play:
            return StatusRule::Roll;
        case StatusGame::bonusEffect:
            return Modules::useBonus ? StatusRule::Roll : StatusRule::ClearStretch;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene:
            return StatusRule::ClearStretch;
        case StatusGame::pause:
        case StatusGame::over:
        case StatusGame::stop:
            return StatusRule::Hide;
    }
    return StatusRule::Hide;
}

void ShowAlternative(GameObject& other) {
    other.SetActive(true);
    if (auto* barrier = other.GetComponent<BarrierController>()) {
        barrier->CallStart();
        return;
    }
    if (auto* item = other.GetComponent<ItemInformation>()) {
        item->CallStart();
        return;
    }
    // A plain group: every child is a pick-up of its own.
    Transform& t = other.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        child->SetActive(true);
        if (auto* item = child->GetComponent<ItemInformation>()) item->CallStart();
    }
}

}  // namespace

bool RunPlacementRoll(GameObject& self, const PlacementRollInput& in) {
    if (Modules::gameGuide == "YES") {
        self.SetActive(false);
        return false;
    }
    switch (RuleForStatus()) {
        case StatusRule::Roll:
            break;
        case StatusRule::ClearStretch:
            if (in.referenceZ <= Modules::rangeTakeOff) {
                self.SetActive(false);
                return false;
            }
            break;
        case StatusRule::Hide:
            self.SetActive(false);
            return false;
    }
    if (in.hideInFlight || in.hideWithoutTask) {
        self.SetActive(false);
        return false;
    }
    if (Random::Range(0, 100) < in.percentShow) return true;

    if (GameObject* other = in.objectOther.Get()) {
        if (gChainDepth >= kMaxChain) {
            TD_LOG_WARN("world", "alternatives of '%s' chain more than %d deep; the chain is cut", self.name().c_str(),
                        kMaxChain);
        } else {
            ChainGuard guard;
            ShowAlternative(*other);
        }
    }
    self.SetActive(false);
    return false;
}

}  // namespace td
