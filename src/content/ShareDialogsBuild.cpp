// Sharing and the online dialogs: the menu's column of share, invite, record
// and share-video buttons down the right edge, the share and invite dialogs,
// finding opponents with its list of rooms, the second chance's share-video
// button, the pause dialog's, and the recorder.
#include <string>

#include "content/RunDialogsBuild.h"
#include "core/Modules.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "services/MessageFindOpponents.h"
#include "services/MessageInviteFB.h"
#include "services/MessageNetwork.h"
#include "services/MessageShareFB.h"
#include "services/Recorder.h"
#include "services/ShareFacebook.h"
#include "ui/ButtonPress.h"
#include "ui/ButtonRoom.h"
#include "ui/ButtonStatus.h"
#include "ui/MessagePauseGame.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"

namespace td {

namespace {

// With the gap, each button takes 74 + 8 = 82 of the column's height, so the four tops lie at 0,
// -82, -164 and -246.
constexpr Vec2 kColumnButton{84, 74};
constexpr float kColumnGap = 8;

// Accepts a null button and a button without a "Caption" child, and answers null for both, so
// callers can store the result without testing first.
Label* CaptionOf(GameObject* button) {
    Transform* t = button ? button->transform().Find("Caption") : nullptr;
    return t ? t->gameObject()->GetComponent<Label>() : nullptr;
}

// A share-video button's two looks, switched by SetStatusButShareVideo.
void ShareVideoStatus(GameObject* button, Color enabled) {
    // Call this once the button has its background and its caption, because both are looked up
    // here and not again in this function.
    auto* status = button->AddComponent<ButtonStatus>();
    status->myBackground = button->GetComponent<Image>();
    status->myText = CaptionOf(button);
    status->enableColorBackground = enabled;
    status->disableColorBackground = ink::kDisabled;
    // Every share-video button starts in its disabled look.
    status->Disable();
}

// Three linked dots: the share sign.
void ShareIcon(Ui& ui, GameObject* icon) {
    // The left dot and the top dot are 23 apart across and 11 apart in height, about 25.5 in a
    // straight line, so a bar of 26 at 28 degrees joins them. The lower link is its mirror image.
    // The links are made first so that the dots cover their ends.
    ui.Bar("LinkUp", icon, {-2, 5}, {26, 4}, ink::kText, 28);
    ui.Bar("LinkDown", icon, {-2, -5}, {26, 4}, ink::kText, -28);
    ui.Disc("Left", icon, {-12, 0}, 13, ink::kText);
    ui.Disc("Top", icon, {11, 11}, 13, ink::kText);
    ui.Disc("Bottom", icon, {11, -11}, 13, ink::kText);
}

// A friend with a plus: invite.
void InviteIcon(Ui& ui, GameObject* icon) {
    ui.Disc("Head", icon, {-6, 8}, 15, ink::kText);
    ui.Panel(ui.Element("Body", icon, {0.5f, 0.5f}, {24, 14}, {-6, -9}), ink::kText, 7, false);
    // Two bars on the same centre, one lying and one standing, cross to make the plus.
    ui.Bar("PlusA", icon, {12, 4}, {14, 4}, ink::kGold);
    ui.Bar("PlusB", icon, {12, 4}, {4, 14}, ink::kGold);
}

// A dot in a ring: record. Returns the dot, which turns red while recording.
Graphic* RecordIcon(Ui& ui, GameObject* icon) {
    // The ring is what remains of a 34 disc after a 28 disc is laid on it: a band 3 wide. The
    // inside is therefore painted, not clear.
    ui.Disc("Ring", icon, {0, 0}, 34, ink::kText);
    ui.Disc("Inner", icon, {0, 0}, 28, ink::kButtonRim);
    GameObject* dot = ui.Element("Dot", icon, {0.5f, 0.5f}, {18, 18});
    // A radius of 9 on an 18 x 18 panel gives a full disc, and Panel hands back the graphic that
    // the caller needs for changing its colour.
    return ui.Panel(dot, ink::kText, 9, false);
}

// Two heads side by side: the player online.
void OnlineAvatar(Ui& ui, GameObject* avatar) {
    // A radius of 30 makes this a circle only because the avatar element is 60 x 60; the two sizes
    // belong together. On it go one head and a rounded body.
    ui.Panel(avatar, ink::kKey, 30, false);
    ui.Disc("Head", avatar, {0, 8}, 22, ink::kText);
    ui.Panel(ui.Element("Body", avatar, {0.5f, 0.5f}, {36, 18}, {0, -14}), ink::kText, 9, false);
}

// A film frame with a play sign: the recorded video. The sign points right
// in every language.
void VideoIcon(Ui& ui, GameObject* icon) {
    icon->GetComponent<UIRect>()->keepLeftToRight = true;
    ui.Panel(ui.Element("Frame", icon, {0.5f, 0.5f}, {34, 26}), ink::kText, 5, false);
    // Two slanted bars meet at the right, near x = 7, and an upright bar at x = -5 closes them on
    // the left, which outlines a triangle pointing right.
    ui.Bar("PlayTop", icon, {1, 3}, {14, 4}, ink::kButtonRim, -35);
    ui.Bar("PlayBottom", icon, {1, -3}, {14, 4}, ink::kButtonRim, 35);
    ui.Bar("PlayBack", icon, {-5, 0}, {4, 14}, ink::kButtonRim);
}

// Places a button by its index, 82 lower for each step. Without a caption key the icon moves to
// the middle of the button; without an icon function the holder stays empty and the caller draws
// into the child named "Icon".
GameObject* ColumnButton(Ui& ui, GameObject* column, int index, const char* name, const char* captionKey,
                         void (*icon)(Ui&, GameObject*), Color color, std::function<void()> onClick) {
    GameObject* o = ui.Element(name, column, {0.5f, 1}, kColumnButton,
                               {0, -(kColumnButton.y + kColumnGap) * static_cast<float>(index)}, {0.5f, 1});
    ui.Panel(o, color, 20);
    // With a caption the icon's centre is at 0.64 x 74, about 47 from the bottom, so the icon
    // reaches down to about 27, while the caption fills 4 to 28 below it.
    GameObject* iconHolder = ui.Element("Icon", o, {0.5f, captionKey ? 0.64f : 0.5f}, {40, 40});
    if (icon) icon(ui, iconHolder);
    if (captionKey) {
        Label* caption =
            ui.Lang(ui.Element("Caption", o, {0.5f, 0}, {kColumnButton.x - 8, 24}, {0, 4}, {0.5f, 0}), captionKey, 16);
        caption->bestFit = true;
        caption->wrap = false;
    }
    o->AddComponent<ButtonPress>();
    ui.Clickable(o, std::move(onClick), ButtonTransition::None);
    return o;
}

// Turns a page method into a click callback. The page is looked up from the camera object at each
// click, so a click after the object or its page has gone does nothing.
template <class Op>
std::function<void()> PageOp(ObjectHandle camera, Op op) {
    // The handle and the method are captured by value, since the callback outlives this call.
    return [camera, op] {
        if (GameObject* o = camera.Get())
            if (auto* p = o->GetComponent<PageMainGame>()) (p->*op)();
    };
}

void BuildMenuColumn(Ui& ui, PageMainGame& page) {
    GameObject* menu = page.containUIMenu.Get();
    if (!menu) return;
    // The holder is 4 x 82 = 328 tall and centred on the menu's right edge. Another button in the
    // column means raising the 4, or the column hangs too low.
    GameObject* column = ui.Element("MenuButtonsRight", menu, {1, 0.5f},
                                    {kColumnButton.x, 4 * (kColumnButton.y + kColumnGap)}, {-12, 0}, {1, 0.5f});
    const ObjectHandle camera = page.gameObject();
    ColumnButton(ui, column, 0, "ButtonShareFacebook", "menuShare", ShareIcon, ink::kKey,
                 PageOp(camera, &PageMainGame::ButtonShareFacebook));
    ColumnButton(ui, column, 1, "ButtonInviteFacebook", "menuInvite", InviteIcon, ink::kButton,
                 PageOp(camera, &PageMainGame::ButtonInviteFacebook));
    GameObject* record = ColumnButton(ui, column, 2, "ButtonRecord", nullptr, nullptr, ink::kButton,
                                      PageOp(camera, &PageMainGame::ButtonRecord));
    // RecordIcon returns the dot, which ColumnButton's icon function has no way to pass back, so
    // the button is made without an icon and drawn here.
    page.imgRecordIcon = RecordIcon(ui, record->transform().Find("Icon")->gameObject());
    // RecordIcon paints the dot in the text colour; the page's colour for not recording replaces
    // it from the start.
    if (Graphic* g = page.imgRecordIcon.Get()) g->color = page.colorRecordStop;
    // Same size and place as ColumnButton would give index 3, that is 246 down. It is built by
    // hand because its click passes the button's own handle, and ColumnButton wants the callback
    // before the button exists.
    GameObject* video = ui.Element("ButShareVideo", column, {0.5f, 1}, kColumnButton,
                                   {0, -(kColumnButton.y + kColumnGap) * 3}, {0.5f, 1});
    ui.Panel(video, ink::kBoard, 20);
    VideoIcon(ui, ui.Element("Icon", video, {0.5f, 0.64f}, {40, 40}));
    Label* caption = ui.Lang(ui.Element("Caption", video, {0.5f, 0}, {kColumnButton.x - 8, 24}, {0, 4}, {0.5f, 0}),
                             "menuUpVideo", 16);
    caption->bestFit = true;
    caption->wrap = false;
    page.textButUpVideo = caption;
    const ObjectHandle videoHandle = video;
    ui.Clickable(video, [camera, videoHandle] {
        if (GameObject* o = camera.Get())
            if (auto* p = o->GetComponent<PageMainGame>()) p->ButtonUploadVideo(videoHandle);
    });
    ShareVideoStatus(video, ink::kBoard);
    page.butShareVideo = video;
}

// A dialog with a title, a note and one action button under it, run by T.
template <class T>
T* NoteDialog(Ui& ui, GameObject* canvas, const char* name, const char* titleKey, const char* noteKey,
              const char* buttonKey, Color buttonColor, void (T::*action)(), ObjectHandle& boxOut) {
    // T must have textTitle, textNote and textButton fields and a ButtonCloseClick method. The box
    // goes out through boxOut for the page to keep, and the component is the return value.
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, name, canvas, {380, 340}, card);
    const ObjectHandle self = box;
    auto* m = box->AddComponent<T>();
    m->textTitle = ui.Lang(ui.Element("TextTitle", card, {0.5f, 1}, {280, 54}, {0, -16}, {0.5f, 1}), titleKey, 36,
                           false, ink::kTitle);
    ui.CloseCross(card, On(self, &T::ButtonCloseClick), Ui::CrossSize::Small);
    Label* note = ui.Lang(ui.Element("TextNote", card, {0.5f, 0.5f}, {330, 140}, {0, 10}), noteKey, 24, true);
    note->wrap = true;
    m->textNote = note;
    Button* b = ui.TextButton("ButtonAction", card, {0, -114}, {230, 62}, buttonColor, buttonKey, On(self, action));
    m->textButton = CaptionOf(b->gameObject());
    boxOut = box;
    return m;
}

// Needs the finished rooms dialog, which it stores so that the component knows which box its rooms
// button leads to.
void BuildFindOpponents(Ui& ui, GameObject* canvas, PageMainGame& page, GameObject* network) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "FindOpponentsBox", canvas, {380, 320}, card);
    const ObjectHandle self = box;
    auto* m = box->AddComponent<MessageFindOpponents>();
    m->networkBox = network;
    // Narrower than the other titles and moved 14 to the left: on the 380 wide card it ends at
    // 301, which leaves 79 for the close cross.
    Label* title = ui.Lang(ui.Element("TextTitle", card, {0.5f, 1}, {250, 54}, {-14, -16}, {0.5f, 1}),
                           "menuFindOpponents", 32, false, ink::kTitle);
    title->bestFit = true;
    m->textTitle = title;
    // The page and the dialog share this one label, so a change made through either shows in both.
    page.textFindOpponents = title;
    ui.CloseCross(card, On(self, &MessageFindOpponents::ButtonCloseClick), Ui::CrossSize::Small);
    // The player as opponents will see them.
    GameObject* player = ui.Element("Player", card, {0.5f, 0.5f}, {300, 84}, {0, 16});
    ui.Panel(player, ink::kCardLight, 18, false);
    GameObject* avatar = ui.Element("Avatar", player, {0, 0.5f}, {60, 60}, {14, 0}, {0, 0.5f});
    OnlineAvatar(ui, avatar);
    // Shows the name as it is when the scene is built; the dialog keeps the label for later
    // changes. The text starts at 88, 14 past the avatar's right edge at 74.
    m->textName = ui.Text(ui.Element("TextName", player, {0, 0.5f}, {200, 50}, {88, 0}, {0, 0.5f}),
                          Modules::namePlayOnline, 28, ink::kText, FontRole::A, TextAnchor::MiddleLeft);
    Button* rooms = ui.TextButton("ButtonRooms", card, {0, -104}, {230, 62}, ink::kBuy, "menuOnline",
                                  On(self, &MessageFindOpponents::ButtonRoomsClick));
    m->textButton = CaptionOf(rooms->gameObject());
    page.findOpponentsBox = box;
}

GameObject* BuildNetwork(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "NetworkBox", canvas, {380, 420}, card);
    const ObjectHandle self = box;
    auto* m = box->AddComponent<MessageNetwork>();
    // Read once, here, so the pause dialogs, which make the room dialog, must already be built.
    m->roomBox = RunDialogs::roomBox;
    m->textTitle = ui.Lang(ui.Element("TextTitle", card, {0.5f, 1}, {280, 54}, {0, -16}, {0.5f, 1}), "menuOnline", 36,
                           false, ink::kTitle);
    ui.CloseCross(card, On(self, &MessageNetwork::ButtonCloseClick), Ui::CrossSize::Small);
    // One button a room; each sends its join request to this dialog.
    for (int i = 0; i < 4; ++i) {
        const std::string room = "Room" + std::to_string(i + 1);
        // The tops lie at -86, -162, -238 and -314, and the last row ends at -378 on the 420 tall
        // card. A fifth row would end at -454, past the card's edge.
        GameObject* row = ui.Element("ButtonRoom", card, {0.5f, 1}, {300, 64}, {0, -86.0f - 76.0f * i}, {0.5f, 1});
        ui.Panel(row, ink::kCardLight, 16);
        ui.Text(ui.Element("Caption", row, {0.5f, 0.5f}, {280, 56}), room, 28);
        auto* b = row->AddComponent<ButtonRoom>();
        b->nameRoom = room;
        b->networkManagerBox = box;
        const ObjectHandle rowHandle = row;
        // The row finds its own ButtonRoom when clicked, so the room's name and the dialog to ask
        // are read from the component, not fixed in the callback.
        ui.Clickable(row, [rowHandle] {
            if (GameObject* o = rowHandle.Get())
                if (auto* r = o->GetComponent<ButtonRoom>()) r->ClickButton();
        });
    }
    page.networkBox = box;
    return box;
}

// The second chance's share-video button, under its buy button.
void BuildSaveMeShareVideo(Ui& ui) {
    // The second-chance dialog is made elsewhere and only extended here. If the box, its component
    // or its "Card" child is not there, it is left as it was, without a share button.
    GameObject* box = Modules::mesSaveMeBox.Get();
    auto* dialog = box ? box->GetComponent<MessageSaveMe>() : nullptr;
    Transform* cardT = box ? box->transform().Find("Card") : nullptr;
    if (!dialog || !cardT) return;
    GameObject* card = cardT->gameObject();
    // Room for one more row at the bottom of the card.
    if (auto* r = card->GetComponent<UIRect>()) r->sizeDelta.y += 64;
    // These moves add to the present positions, so running this twice on one dialog would shift
    // everything twice. The new button fills 14 to 62 above the card's bottom edge, within the 64
    // that was added. A child that is not found is skipped.
    for (const char* name : {"ButtonSaveMe", "Owned"})
        if (Transform* t = cardT->Find(name))
            if (auto* r = t->gameObject()->GetComponent<UIRect>()) r->anchoredPosition.y += 58;
    if (Transform* t = cardT->Find("Cooldown"))
        if (auto* r = t->gameObject()->GetComponent<UIRect>()) r->anchoredPosition.y += 30;
    Button* share = ui.TextButton("ButShareVideo", card, {0, 0}, {210, 48}, ink::kBoard, "menuUpVideo", [] {});
    share->gameObject()->GetComponent<UIRect>()->SetPoint({0.5f, 0}, {210, 48}, {0, 14}, {0.5f, 0});
    const ObjectHandle handle = share->gameObject();
    // The real callback needs the button's handle, which exists only after TextButton returns. The
    // empty callback given there is dropped here and the real one takes its place.
    share->onClick.RemoveAllListeners();
    share->onClick.AddListener([handle] {
        if (PageMainGame* p = PageMainGame::Main()) p->ButtonUploadVideo(handle);
    });
    ShareVideoStatus(share->gameObject(), ink::kBoard);
    dialog->butShareVideo = share->gameObject();
    dialog->textButUpVideo = CaptionOf(share->gameObject());
}

// The pause dialog's share-video button: it shares the run so far.
void BindPauseShareVideo() {
    // The button already belongs to the pause dialog; only its click and its looks are set here.
    // If the dialog, the button or its Button component is missing, nothing is changed.
    GameObject* box = RunDialogs::mesPauseGame.Get();
    auto* pause = box ? box->GetComponent<MessagePauseGame>() : nullptr;
    GameObject* share = pause ? pause->butShareVideo.Get() : nullptr;
    if (!share) return;
    auto* b = share->GetComponent<Button>();
    if (!b) return;
    const ObjectHandle handle = share;
    // Clears earlier listeners first, or a click would run them as well as the upload.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([handle] {
        if (PageMainGame* p = PageMainGame::Main()) p->ButtonUploadVideo(handle);
    });
    ShareVideoStatus(share, ink::kBoard);
}

}  // namespace

void BuildShareDialogs(Ui& ui, GameObject* canvas, PageMainGame& page) {
    BuildMenuColumn(ui, page);
    // Filled by the two NoteDialog calls through their last argument, then handed to the page.
    ObjectHandle share, invite;
    NoteDialog<MessageShareFB>(ui, canvas, "ShareFBBox", "menuShare", "menuNoteShare", "menuButtonShare", ink::kKey,
                               &MessageShareFB::ButtonShareClick, share);
    NoteDialog<MessageInviteFB>(ui, canvas, "InviteFBBox", "menuTitleInvite", "menuNoteInvite", "menuButtonInvite",
                                ink::kBuy, &MessageInviteFB::ButtonInviteClick, invite);
    page.shareFBBox = share;
    page.inviteFBBox = invite;
    // Finding opponents, the rooms over it, and the room dialog over both.
    GameObject* network = BuildNetwork(ui, canvas, page);
    // The rooms dialog has to come first because this call takes it as an argument. That leaves it
    // under the new box among the canvas's children, which the next step corrects.
    BuildFindOpponents(ui, canvas, page, network);
    // The last child is drawn on top. Moving the rooms dialog to the end and then the room dialog
    // after it gives the order finding opponents, rooms, room; swapping the two moves would put
    // the rooms over the room dialog.
    network->transform().SetSiblingIndex(canvas->transform().childCount() - 1);
    if (GameObject* room = RunDialogs::roomBox.Get())
        room->transform().SetSiblingIndex(canvas->transform().childCount() - 1);
    BuildSaveMeShareVideo(ui);
    BindPauseShareVideo();
    // The recorder gets an object of its own, outside the canvas, so hiding a dialog or the menu
    // does not switch it off.
    ui.w.CreateObject("Recorder")->AddComponent<Recorder>();
    ConnectSharing();
}

}  // namespace td
