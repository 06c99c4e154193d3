/*
 * Supplies the challenge-specific parts of the dialog that OfferController runs: which stored
 * record to use, which request to send, and how to check and display a reply. It also keeps a
 * handle to the first such dialog, which Main looks up.
 */
#include "services/ChallengeController.h"

#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "services/ServerRequests.h"
#include "ui/MissionProgress.h"
#include "ui/OfferRecords.h"
#include "ui/RunSupport.h"

namespace td {

namespace {
// The first one in the scene; the handle reads as absent once it is gone.
ObjectHandle gChallenge;
// Longer words would not fit the HUD panel.
constexpr size_t kMaxLetters = 16;
}  // namespace

void ChallengeController::VisitReferences(ReferenceVisitor& v) {
    OfferController::VisitReferences(v);
    v(textValueText.object);
}

void ChallengeController::Awake() {
    // A later dialog takes over only if the earlier one is gone by the time it wakes.
    if (!gChallenge.Get()) gChallenge = gameObject();
}

void ChallengeController::OnDestroy() {
    if (gChallenge.Get() == gameObject()) gChallenge = ObjectHandle{};
}

ChallengeController* ChallengeController::Main() {
    GameObject* o = gChallenge.Get();
    return o ? o->GetComponent<ChallengeController>() : nullptr;
}

OfferController::Kind ChallengeController::Record() const {
    // The order must match the members of Kind: several neighbours share a type, so a swap could
    // still compile.
    return {&Modules::dataChallengeUse, &Modules::dataChallengeNew, &Modules::dataChallengeOld,
            &Modules::newChallenge,     &Modules::autoGetChallenge, "menuChallenge",
            "menuTitleChallenge",       "menuNoteChallenge",        "menuNoChallenge"};
}

HttpRequest ChallengeController::Request() const { return ChallengeRequest(); }
size_t ChallengeController::FieldCount() const { return kChallengeRecordFields; }

bool ChallengeController::IsUsable(const std::vector<std::string>& f) const {
    // Fields 2 to 4 are read without a bounds check, so the caller must have made sure of the
    // field count first.
    const std::vector<std::string> letters = WordLetters(f[2]);
    if (letters.empty() || letters.size() > kMaxLetters) return false;
    // Every letter must have its model, or the word could never be finished.
    if (!Modules::listChallenge.empty())
        for (const std::string& l : letters) {
            bool found = false;
            for (const ListChallengeClass& c : Modules::listChallenge) found |= c.value == l;
            if (!found) return false;
        }
    if (!IsRecordNumber(f[3])) return false;
    const size_t comma = f[4].find(',');
    if (comma == std::string::npos) return false;
    const std::string lo = f[4].substr(0, comma), hi = f[4].substr(comma + 1);
    // The field is a range written as low,high: "5,10" and "5,5" pass, "10,5" does not. Both
    // halves are checked as numbers before they are parsed.
    return IsRecordNumber(lo) && IsRecordNumber(hi) && Modules::IntParseFast(lo) <= Modules::IntParseFast(hi);
}

void ChallengeController::SetValueContent(const std::string& dataString) {
    const std::vector<std::string> f = SplitRecordFields(dataString);
    // A record of the wrong length leaves the label as it was.
    if (f.size() != kChallengeRecordFields) return;
    run::SetText(textValueText, f[2]);
}

void ChallengeController::SaveUse() const { Modules::SaveDataChallenge(); }
void ChallengeController::ResetCounters() const { ResetChallenge(); }

}  // namespace td
