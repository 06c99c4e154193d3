// Sharing the game on the social network: the post the menu composes (the
// player's best score in their language), the network's web feed dialog
// that publishes it, and the share-video buttons' state. The dialogs that use
// it (share, invite, opponents, rooms) have files of their own.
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

// Opens the feed dialog for a post in the browser and keeps it as the last one.
void OpenFeedDialog(const SharePost& post);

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

// Connects the share-video refresh of the run's dialogs and fills the share
// links that are still empty.
void ConnectSharing();

}  // namespace td
