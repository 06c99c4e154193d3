/*
 * Composes posts for the social network, opens its feed dialog in the browser, and sets the
 * share-video buttons from the recorder's state. A share goes from ComposeSharePost to
 * OpenFeedDialog, which builds the address with FeedDialogAddress and notes the post in
 * ShareState. The PageMainGame button handlers share at once or open a box first. ConnectSharing
 * belongs before the first post, because it fills the empty links that the address is built from;
 * it also hands Links the functions through which other code refreshes buttons and joins rooms.
 */
#include "services/ShareFacebook.h"

#include <algorithm>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "platform/Services.h"
#include "services/MessageInviteFB.h"
#include "services/MessageNetwork.h"
#include "services/MessageShareFB.h"
#include "services/Recorder.h"
#include "services/ShareDialogParts.h"
#include "ui/ButtonStatus.h"
#include "ui/MessagePauseGame.h"
#include "ui/MessageRoom.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/RunSupport.h"

namespace td {

using namespace share_dialogs;

std::string ShareLinks::feedDialog = "https://www.facebook.com/dialog/feed?app_id=";
std::string ShareLinks::appId = "tarvelo-dash";
std::string ShareLinks::redirectUri = "https://tarvelo-dash.example/shared";
std::string ShareLinks::storeAddress = "https://tarvelo-dash.example/store";
std::string ShareLinks::iconAddress = "https://tarvelo-dash.example/icon.png";

SharePost ShareState::lastPost;
std::string ShareState::lastAddress;
int ShareState::posts = 0;

namespace {

constexpr const char* kGameTitle = "Tarvelo Dash";

// A negative score is written as "0"; 12.5 gives "12" and 13.5 gives "14".
std::string ScoreText(float score) {
    // Whole points, halves to the even neighbour.
    return std::to_string(static_cast<long long>(std::nearbyint(std::max(0.0f, score))));
}

}  // namespace

void OpenFeedDialog(const SharePost& post) {
    ShareState::lastPost = post;
    ShareState::lastAddress = FeedDialogAddress(post);
    // Counts the dialogs opened, not the posts published: what the player does in the browser does
    // not come back here.
    ++ShareState::posts;
    Services::WebBrowser().OpenUrl(ShareState::lastAddress);
}

std::string EncodeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kKept = "-._~:/?=@!$'()*,;";
    std::string out;
    out.reserve(text.size());
    // The bytes are taken as unsigned because a signed one above 127 would be negative, and its
    // shifted value would index outside kHex.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           kKept.find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: a blank is 32, or 2 * 16 + 0, and becomes "%20". A letter
            // of two UTF-8 bytes becomes two such groups.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

SharePost ComposeSharePost() {
    SharePost p;
    p.name = run::LanguageText("menuInforStart") + " " + ScoreText(Modules::totalScore) + " " +
             run::LanguageText("menuInforEnd");
    // Uses the finished name line, so that has to be put together first.
    p.description = run::LanguageText("menuInforDetail") + ". " + p.name;
    return p;
}

SharePost ComposeInvitePost() {
    SharePost p;
    p.name = run::LanguageText("menuMessageInvite");
    p.description = run::LanguageText("menuInforDetail");
    return p;
}

std::string FeedDialogAddress(const SharePost& post) {
    // The base address already ends in "?app_id=", so the id follows directly. Each value is
    // encoded by itself while the "&" between the parameters stays plain: a name "A & B" becomes
    // "A%20%26%20B" and cannot start a parameter of its own.
    std::string a = ShareLinks::feedDialog + EncodeQueryValue(ShareLinks::appId);
    a += "&link=" + EncodeQueryValue(Modules::linkChange + Modules::linkStoreGame);
    a += "&picture=" + EncodeQueryValue(Modules::linkIconGame);
    a += "&name=" + EncodeQueryValue(post.name);
    a += "&caption=" + EncodeQueryValue(kGameTitle);
    a += "&description=" + EncodeQueryValue(post.description);
    a += "&redirect_uri=" + EncodeQueryValue(ShareLinks::redirectUri);
    return a;
}

bool CheckReceivedFB() {
    const TextList& unlocked = Modules::listHeroUnlock;
    return std::find(unlocked.begin(), unlocked.end(), Modules::codeHeroReward) != unlocked.end();
}

void ClickShareFB() { ClickShareFBOld(); }

void ClickShareFBOld() { OpenFeedDialog(ComposeSharePost()); }

void SetStatusButShareVideo(ObjectHandle objButton) {
    GameObject* o = objButton.Get();
    if (!o) return;
    auto* status = o->GetComponent<ButtonStatus>();
    if (!status) return;
    // A missing recorder counts as having no video, so the button is disabled then too.
    if (Recorder::Instance && Recorder::Instance->isAvailableVideo)
        status->Enable();
    else
        status->Disable();
}

void PageMainGame::ButtonShareFacebook() {
    Click();
    // Once the reward character is unlocked the share goes straight to the browser; until then the
    // box opens instead.
    if (CheckReceivedFB()) {
        ClickShareFB();
        return;
    }
    GameObject* box = shareFBBox.Get();
    if (!box) return;
    if (auto* m = box->GetComponent<MessageShareFB>()) m->StartShowMessage();
    box->SetActive(true);
    run::FireTrigger(shareFBBox, "TriOpen");
}

void PageMainGame::ButtonInviteFacebook() {
    Click();
    GameObject* box = inviteFBBox.Get();
    if (!box) return;
    if (auto* m = box->GetComponent<MessageInviteFB>()) m->StartShowMessage();
    box->SetActive(true);
    run::FireTrigger(inviteFBBox, "TriOpen");
}

void PageMainGame::ButtonRecord() {
    Click();
    Recorder* r = Recorder::Instance;
    // Recording starts only from statusRecord 0 with an enabled recorder; otherwise the press does
    // nothing but click.
    if (statusRecord != 0 || !r || !r->isEnable) return;
    r->isAvailableVideo = true;
    statusRecord = 1;
    if (Graphic* icon = imgRecordIcon.Get()) icon->color = colorRecordStart;
}

void PageMainGame::ButtonStopRecord() {}

void PageMainGame::ButtonUploadVideo(ObjectHandle myButton) {
    Click();
    Recorder* r = Recorder::Instance;
    // The button may still look enabled from an earlier state, so a press without a video disables
    // it instead of sharing.
    if (!r || !r->isAvailableVideo) {
        if (GameObject* o = myButton.Get())
            if (auto* status = o->GetComponent<ButtonStatus>()) status->Disable();
        return;
    }
    r->ShareRecord();
}

// Brings the main page's button and those of the pause and save-me dialogs to the same state; a
// dialog whose handle leads to no object is skipped.
void PageMainGame::RefreshShareVideoButtons() {
    SetStatusButShareVideo(butShareVideo);
    if (GameObject* o = RunDialogs::mesPauseGame.Get())
        if (auto* p = o->GetComponent<MessagePauseGame>()) SetStatusButShareVideo(p->butShareVideo);
    if (GameObject* o = Modules::mesSaveMeBox.Get())
        if (auto* m = o->GetComponent<MessageSaveMe>()) SetStatusButShareVideo(m->butShareVideo);
}

void ConnectSharing() {
    Links::setStatusButShareVideo = [](ObjectHandle button) { SetStatusButShareVideo(button); };
    Links::joinRoom = [](GameObject& receiver, const std::string& nameRoom) {
        if (auto* n = receiver.GetComponent<MessageNetwork>()) n->ButtonJoinSelect(nameRoom);
    };
    // Only empty links are filled, so an address set earlier stays, and a repeated call leaves
    // filled links alone.
    if (Modules::linkChange.empty()) Modules::linkChange = ShareLinks::storeAddress;
    if (Modules::linkIconGame.empty()) Modules::linkIconGame = ShareLinks::iconAddress;
    // Keeps a repeated call from adding the dump section again. The section reads ShareState when
    // the dump is made, not now.
    static bool dumped = false;
    if (!dumped) {
        dumped = true;
        StateDump::AddSection("share", [] {
            return nlohmann::json{{"share",
                                   {{"posts", ShareState::posts},
                                    {"name", ShareState::lastPost.name},
                                    {"description", ShareState::lastPost.description},
                                    {"address", ShareState::lastAddress}}}};
        });
    }
}

}  // namespace td
