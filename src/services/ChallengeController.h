// The challenge dialog: a word whose letters a run must pick up in order.
// The shared fetch and buttons are OfferController's (MissionsController.h).
#pragma once

#include "services/MissionsController.h"

namespace td {

class ChallengeController : public OfferController {
    TD_COMPONENT(ChallengeController)
public:
    LabelRef textValueText;  // the word

    void VisitReferences(ReferenceVisitor& v) override;
    void GetValueChallenge() { GetValueOffer(); }
    void GetNewChallenge() { GetNewOffer(); }

    static ChallengeController* Main();
    void Awake() override;
    void OnDestroy() override;

protected:
    Kind Record() const override;
    HttpRequest Request() const override;
    size_t FieldCount() const override;
    bool IsUsable(const std::vector<std::string>& fields) const override;
    void SetValueContent(const std::string& dataString) override;
    void SaveUse() const override;
    void ResetCounters() const override;
};

}  // namespace td
