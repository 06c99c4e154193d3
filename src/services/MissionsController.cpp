/*
 * Holds the offer dialog logic shared through OfferController, and its missions version. A derived
 * class names its stored records, texts, request and checks; the base fetches an offer, checks it,
 * shows it and lets the player take or cancel it. The record in use decides the state: while it is
 * empty offers are fetched, and while it is filled, replies are ignored. ConnectMissions lets
 * other code reach the controllers through Links.
 */
#include "services/MissionsController.h"

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "runner/HeroController.h"
#include "services/ChallengeController.h"
#include "services/ServerRequests.h"
#include "ui/AllLanguages.h"
#include "ui/MenuLinks.h"
#include "ui/MissionProgress.h"
#include "ui/OfferRecords.h"
#include "ui/RunSupport.h"

namespace td {

namespace {

// The first one in the scene; the handle reads as absent once it is gone.
ObjectHandle gMissions;

void ClickSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

}  // namespace

bool IsRecordNumber(const std::string& field) {
    // Nine digits at most, so the largest value, 999999999, still fits in a 32-bit int.
    if (field.empty() || field.size() > 9) return false;
    for (char c : field)
        if (c < '0' || c > '9') return false;
    return true;
}

// ---------------------------------------------------------------- shared

void OfferController::VisitReferences(ReferenceVisitor& v) {
    v(messageBox);
    v(parentContent);
    v(imageButApplyCancel.object);
    for (LabelRef* l : {&textApplyCancel, &textTitle, &textInfo, &textNote, &textNoContent}) v(l->object);
}

void OfferController::UpdateLanguage() {
    const Kind k = Record();
    run::SetLanguageText(textTitle, k.title);
    run::SetLanguageText(textInfo, k.info, true);
    run::SetLanguageText(textNote, k.note, true);
    run::SetLanguageText(textNoContent, k.noContent);
    // The button's wording follows the saved state: "Apply" while no offer is in use, otherwise
    // "Cancel".
    run::SetLanguageText(textApplyCancel, k.use->empty() ? "menuApply" : "menuCancel");
}

void OfferController::ShowContent(bool on) {
    run::SetActive(textNoContent.object, !on);
    run::SetActive(parentContent, on);
}

void OfferController::SetButton(bool cancel) {
    run::SetLanguageText(textApplyCancel, cancel ? "menuCancel" : "menuApply");
    if (Image* i = imageButApplyCancel.Get()) i->color = cancel ? colorCancel : colorApply;
}

void OfferController::HandleFailLoad() {
    SetButton(false);
    ShowContent(false);
}

void OfferController::StartShowMessage(int updateLanguages) {
    if (updateLanguages == 1) UpdateLanguage();
    // Starts from the empty look, which stays up until a usable reply arrives or an offer already
    // in use is shown below.
    HandleFailLoad();
    const Kind k = Record();
    if (k.use->empty()) {
        GetValueOffer();
        return;
    }
    *k.autoGet = false;
    ShowContent(true);
    SetValueContent(*k.use);
    SetButton(true);
    ResetCounters();
}

void OfferController::GetValueOffer() {
    ++fetchesInFlight;
    // The count drops before Accept runs, so this fetch no longer counts as in flight while its
    // reply is handled.
    RequestOffer(*this, Request(), FieldCount(), requestTime, maxTime, [this](std::optional<std::string> reply) {
        --fetchesInFlight;
        Accept(reply);
    });
}

void OfferController::Accept(const std::optional<std::string>& reply) {
    const Kind k = Record();
    // An offer arriving after the player took one meanwhile changes nothing.
    if (!k.use->empty()) return;
    // On the same day, a reply equal to the old record is refused and the dialog shows no content.
    // On a new day the same text is accepted.
    bool ok = reply.has_value() && (*k.isNewDay || *reply != *k.old);
    if (ok) {
        const std::vector<std::string> fields = SplitRecordFields(*reply);
        // The count is checked first because IsUsable indexes the fields without checking the
        // size.
        ok = fields.size() == FieldCount() && IsUsable(fields);
        if (!ok) TD_LOG_WARN("offers", "an offer the game cannot use was refused: %s", reply->c_str());
    }
    if (!ok) {
        HandleFailLoad();
        return;
    }
    *k.fresh = *reply;
    ShowContent(true);
    SetValueContent(*reply);
    SetButton(false);
    // With automatic taking on, the offer is put to use without a click. GetNewOffer then clears
    // the flag, so this happens once.
    if (*k.autoGet) GetNewOffer();
}

void OfferController::GetNewOffer() {
    const Kind k = Record();
    // Relies on a fetched record being present: Accept has just stored one, and the button handler
    // checks for it.
    SetButton(true);
    *k.use = *k.fresh;
    SaveUse();
    ResetCounters();
    *k.autoGet = false;
}

void OfferController::ButtonApplyCancelClick() {
    ClickSound();
    const Kind k = Record();
    const Label* label = textApplyCancel.Get();
    const std::string shown = label ? label->text : std::string();
    bool cancel = false;
    // The button's state is read from its visible text, compared with "Cancel" in every language,
    // so it is still recognised if the language changed after the label was written. A missing or
    // empty label never counts as cancel.
    for (const std::string& c : AllLanguages::menuCancel) cancel |= !shown.empty() && shown == c;
    if (cancel) {
        SetButton(false);
        // Must be emptied before the fetch, because Accept drops any reply while an offer is in
        // use.
        k.use->clear();
        SaveUse();
        GetValueOffer();
        return;
    }
    // With no offer on show, the same button simply closes the dialog.
    if (textNoContent.Get() && run::IsActive(textNoContent.object)) {
        ButtonCloseClick();
        return;
    }
    if (k.fresh->empty()) return;  // nothing fetched yet to accept
    GetNewOffer();
}

void OfferController::ButtonCloseClick() {
    SaveUse();
    ClickSound();
    run::FireTrigger(messageBox, "TriClose");
}

// ---------------------------------------------------------------- missions

void MissionsController::VisitReferences(ReferenceVisitor& v) {
    OfferController::VisitReferences(v);
    v(iconRequire.object);
    v(iconResult.object);
    v(numRequire.object);
    v(numResult.object);
}

void MissionsController::Awake() {
    // The first instance to wake stays registered; a later one takes over only if the handle reads
    // as absent.
    if (!gMissions.Get()) gMissions = gameObject();
}

void MissionsController::OnDestroy() {
    // A second instance being destroyed must not unregister the first.
    if (gMissions.Get() == gameObject()) gMissions = ObjectHandle{};
}

MissionsController* MissionsController::Main() {
    GameObject* o = gMissions.Get();
    return o ? o->GetComponent<MissionsController>() : nullptr;
}

OfferController::Kind MissionsController::Record() const {
    // The values are positional, so their order must match the members of Kind. The pointers lead
    // to the live records, so writes through them change the stored state directly.
    return {&Modules::dataMissionsUse, &Modules::dataMissionsNew, &Modules::dataMissionsOld,
            &Modules::newMissions,     &Modules::autoGetMissions, "menuMissions",
            "menuTitleMissions",       "menuNoteMissions",        "menuNoMissions"};
}

HttpRequest MissionsController::Request() const { return MissionRequest(); }
size_t MissionsController::FieldCount() const { return kMissionRecordFields; }

bool MissionsController::IsUsable(const std::vector<std::string>& f) const {
    // Fields 2 to 5 are the required item, its count, the reward icon and the reward amount, as
    // SetValueContent reads them.
    for (size_t i = 2; i < 6; ++i)
        if (!IsRecordNumber(f[i])) return false;
    const int kind = Modules::IntParseFast(f[2]);
    const int count = Modules::IntParseFast(f[3]);
    // A kind the game has no item for could never be completed.
    const bool known = Modules::listMissions.empty() || kind < static_cast<int>(Modules::listMissions.size());
    // While the item list is empty the kind cannot be checked, so any number passes. A count of
    // zero is refused.
    return known && count >= 1;
}

void MissionsController::SetValueContent(const std::string& dataString) {
    const std::vector<std::string> f = SplitRecordFields(dataString);
    if (f.size() != kMissionRecordFields) return;
    const int item = Modules::IntParseFast(f[2]);
    const int reward = Modules::IntParseFast(f[4]);
    // An index outside its icon list leaves the previous picture in place, while the amount beside
    // it is still updated.
    if (Image* i = iconRequire.Get())
        if (item >= 0 && item < static_cast<int>(Modules::listMissions.size()))
            i->sprite = Modules::listMissions[static_cast<size_t>(item)].icon.sprite;
    run::SetText(numRequire, "x" + f[3]);
    if (Image* i = iconResult.Get())
        if (reward >= 0 && reward < static_cast<int>(Modules::listIconBonus.size()))
            i->sprite = Modules::listIconBonus[static_cast<size_t>(reward)].sprite;
    run::SetText(numResult, "x" + f[5]);
}

void MissionsController::SaveUse() const { Modules::SaveDataMissions(); }
void MissionsController::ResetCounters() const { ResetMissions(); }

// ---------------------------------------------------------------- links

void ConnectMissions() {
    // These hooks look the controller up on each call, so they do nothing while the scene has none
    // and stay valid when it is replaced.
    Links::updateMissionsLanguage = [] {
        if (MissionsController* m = MissionsController::Main()) m->UpdateLanguage();
    };
    Links::updateChallengeLanguage = [] {
        if (ChallengeController* c = ChallengeController::Main()) c->UpdateLanguage();
    };
    Links::updateValueMissions = [] { UpdateValueMissions(); };
    Links::updateValueChallenge = [] { UpdateValueChallenge(); };
    Links::refreshMissionButtons = [] {
        // Passing 0 leaves the titles and notes as they are and refreshes only the offer and its
        // button, which may start a fetch.
        if (MissionsController* m = MissionsController::Main()) m->StartShowMessage(0);
        if (ChallengeController* c = ChallengeController::Main()) c->StartShowMessage(0);
    };
    Links::resetMissions = [] { ResetMissions(); };
    Links::resetChallenge = [] { ResetChallenge(); };
    Links::updateValueMissions = [] { UpdateValueMissions(); };
    Links::updateValueChallenge = [] { UpdateValueChallenge(); };
}

}  // namespace td
