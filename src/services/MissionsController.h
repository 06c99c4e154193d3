// The mission and challenge dialogs of the main menu: the offer of the day
// fetched from the game server, accepted with Apply, dropped with Cancel.
//
// OfferController holds what both dialogs share (the fetch, the no-offer
// state, the Apply/Cancel button, the close button); MissionsController and
// ChallengeController (ChallengeController.h) fill in their own record.
//
// Both controllers sit on objects that stay active while their dialogs are
// closed, so a fetch started at a menu reset completes either way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "platform/HttpClient.h"

namespace td {

class OfferController : public Component {
public:
    ObjectHandle messageBox;     // the dialog ("TriOpen" / "TriClose")
    ObjectHandle parentContent;  // the offer area
    ComponentRef<Image> imageButApplyCancel;
    LabelRef textApplyCancel;
    Color colorApply{0.247f, 0.725f, 0.314f, 1};
    Color colorCancel{0.753f, 0.314f, 0.302f, 1};
    float requestTime = 0.1f;  // seconds between checks of the fetch
    float maxTime = 10;        // seconds before the fetch counts as failed
    LabelRef textTitle, textInfo, textNote, textNoContent;

    void VisitReferences(ReferenceVisitor& v) override;

    // At every menu reset (0), or 1 to refresh the captions first.
    void StartShowMessage(int updateLanguages);
    // The captions in the current language.
    void UpdateLanguage();
    // The fetch: one offer from the server, shown (and taken at once while
    // automatic acceptance holds) or the no-offer state.
    void GetValueOffer();
    void HandleFailLoad();
    void GetNewOffer();
    void ButtonApplyCancelClick();
    void ButtonCloseClick();
    // Fetches started and not answered yet (tests, the dump).
    int fetchesInFlight = 0;

protected:
    // What differs between a mission and a challenge.
    struct Kind {
        std::string* use;
        std::string* fresh;  // the last record fetched and offered
        std::string* old;    // the last record completed
        bool* isNewDay;
        bool* autoGet;
        const char* title;
        const char* info;
        const char* note;
        const char* noContent;
    };
    virtual Kind Record() const = 0;
    virtual HttpRequest Request() const = 0;
    virtual size_t FieldCount() const = 0;
    // The record's values are ones this game can show and count.
    virtual bool IsUsable(const std::vector<std::string>& fields) const = 0;
    virtual void SetValueContent(const std::string& dataString) = 0;
    virtual void SaveUse() const = 0;
    virtual void ResetCounters() const = 0;

    void ShowContent(bool on);
    void SetButton(bool cancel);
    void Accept(const std::optional<std::string>& reply);
};

class MissionsController : public OfferController {
    TD_COMPONENT(MissionsController)
public:
    ComponentRef<Image> iconRequire, iconResult;
    LabelRef numRequire, numResult;

    void VisitReferences(ReferenceVisitor& v) override;
    void GetValueMissions() { GetValueOffer(); }
    void GetNewMissions() { GetNewOffer(); }

    // The one in the scene, if any.
    static MissionsController* Main();
    void OnDestroy() override;

protected:
    Kind Record() const override;
    HttpRequest Request() const override;
    size_t FieldCount() const override;
    bool IsUsable(const std::vector<std::string>& fields) const override;
    void SetValueContent(const std::string& dataString) override;
    void SaveUse() const override;
    void ResetCounters() const override;

public:
    void Awake() override;
};

// Digits only, 1 to 9 of them: a count or amount the game can add up.
bool IsRecordNumber(const std::string& field);

// Connects the dialogs to the menu and the run: their captions before they
// open, the refresh at every menu reset, the counters, the HUD panels and
// the reward of a completed mission or challenge.
void ConnectMissions();

}  // namespace td
