// Sharing the game on the social network: the post the menu composes (the
// player's best score in their language), the network's web feed dialog
// that publishes it, the share and invite dialogs, and the share-video
// buttons' state. Also the online dialogs of the menu: finding opponents
// and the list of rooms.
#pragma once

#include <string>
#include <string_view>

#include "core/ModulesFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// The feed dialog's settings, the game's own: the base address (ending in
// "?app_id="), the application id and where the network returns the player.
struct ShareLinks {
    ShareLinks() = delete;
    static std::string feedDialog;
    static std::string appId;
    static std::string redirectUri;
    // The store and icon addresses a post links to, given to the record's
    // linkChange and linkIconGame when those are empty.
    static std::string storeAddress;
    static std::string iconAddress;
};

// A composed post: the name line and the description.
struct SharePost {
    std::string name;
    std::string description;
};

// What sharing did last, for the dump and the tests.
struct ShareState {
    ShareState() = delete;
    static SharePost lastPost;
    static std::string lastAddress;  // the last feed-dialog address opened
    static int posts;
};

// A text made safe as one value of an address's query: blanks become "%20",
// and every byte that could end the value or the address ('&', '#', '+',
// '%', quotes, controls, non-ASCII bytes of UTF-8) is percent-encoded.
// Letters, digits and "-._~:/?=@!$'()*,;" stay as they are, so a store
// link's own "?index=0" reads the same.
std::string EncodeQueryValue(std::string_view text);

// The post for the best score, in the current language.
SharePost ComposeSharePost();
// The post inviting friends, in the current language.
SharePost ComposeInvitePost();
// The feed dialog's address for a post, its parts in the network's order.
std::string FeedDialogAddress(const SharePost& post);

// Character codeHeroReward is already unlocked.
bool CheckReceivedFB();
// Composes the best score's post in the current language and publishes it
// through the social network's feed dialog (ClickShareFBOld): a share
// button that composed a post and sent it nowhere would tell the player it
// shared when it did not.
void ClickShareFB();
// Opens the feed dialog's address for that post in the platform browser.
void ClickShareFBOld();
// The button's ButtonStatus: enabled while a recorded video can be shared.
void SetStatusButShareVideo(ObjectHandle objButton);

// The share dialog: a title, the note and the share button.
class MessageShareFB : public Component {
    TD_COMPONENT(MessageShareFB)
public:
    LabelRef textTitle, textNote, textButton;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void StartShowMessage();
    void ButtonShareClick();
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

// The invite dialog: a title, the note (with the coins per friend) and the
// invite button, which opens the feed dialog with the invitation.
class MessageInviteFB : public Component {
    TD_COMPONENT(MessageInviteFB)
public:
    LabelRef textTitle, textNote, textButton;

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void StartShowMessage();
    void ButtonInviteClick();
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

// Finding opponents: the player's name online and the way to the rooms.
class MessageFindOpponents : public Component {
    TD_COMPONENT(MessageFindOpponents)
public:
    LabelRef textTitle, textName, textButton;
    ObjectHandle networkBox;  // the list of rooms

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void StartShowMessage();
    // Opens the list of rooms over this dialog.
    void ButtonRoomsClick();
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

// The list of rooms: each room button sends its join request here; the
// room dialog then shows the room and the player waiting in it.
class MessageNetwork : public Component {
    TD_COMPONENT(MessageNetwork)
public:
    LabelRef textTitle;
    ObjectHandle roomBox;  // the room dialog (MessageRoom)

    void VisitReferences(ReferenceVisitor& v) override;
    void Update() override;
    void StartShowMessage();
    void ButtonJoinSelect(const std::string& nameRoom);
    void ButtonCloseClick();

private:
    long long shownFrame_ = -1;
};

// Connects the share-video refresh of the run's dialogs and fills the share
// links that are still empty.
void ConnectSharing();

}  // namespace td
