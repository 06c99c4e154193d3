// The pause dialog (resume, home, share video), the 3-2-1 count-down over
// the stopped game, the online result and the room dialog.
#include <memory>

#include "content/RunDialogsBuild.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Label.h"
#include "ui/MessagePauseGame.h"
#include "ui/MessageResultOnline.h"
#include "ui/MessageRoom.h"
#include "ui/MessageTimeCount.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"
#include "ui/UpdateCountTime.h"

namespace td {

namespace {

// The game clock stands still while these dialogs move.
void RunOnUnscaledTime(GameObject* dialog) {
    // Without this the dialog's animation would freeze along with the stopped game. A dialog that
    // has no Animator is left as it is.
    if (auto* a = dialog->GetComponent<Animator>()) a->updateMode = AnimatorUpdateMode::UnscaledTime;
}

// Two bars: the pause sign.
void PauseIcon(Ui& ui, GameObject* parent, float h) {
    // Everything scales with h: the bars are 0.26 h wide with a gap of 0.18 h, 0.7 h across in
    // all. For h = 40 that is 28 units.
    ui.Bar("BarLeft", parent, {-h * 0.22f, 0}, {h * 0.26f, h}, ink::kText);
    ui.Bar("BarRight", parent, {h * 0.22f, 0}, {h * 0.26f, h}, ink::kText);
}

// A rounded triangle outline pointing right: the play sign.
void PlayIcon(Ui& ui, GameObject* parent) {
    ui.Bar("Back", parent, {-14, 0}, {10, 56}, ink::kText);
    // Half the bar's length, 27, turned by 30.6 degrees covers 23 across and 14 down, so top and
    // bottom bars meet near (31, 0) and end on the back bar at y of about 27 and -27.
    ui.Bar("Top", parent, {8, 13}, {54, 10}, ink::kText, -30.6f);
    ui.Bar("Bottom", parent, {8, -13}, {54, 10}, ink::kText, 30.6f);
}

// The count number's clip events reach its count-down step.
class CountStepEvents : public Component, public AnimationEventReceiver {
    TD_COMPONENT(CountStepEvents)
public:
    void OnAnimationEvent(const AnimationEvent& e) override {
        // The name must match the event added in CountController, otherwise the count stands
        // still. Events that reach an object already destroyed are dropped, so a finished count
        // takes no further step.
        if (e.functionName != "UpdateValueCount" || gameObject()->IsDestroyed()) return;
        if (auto* count = gameObject()->GetComponent<UpdateCountTime>()) count->UpdateValueCount();
    }
};

// The count number: one step per cycle of its pulse, on unscaled time.
AnimatorControllerRef CountController() {
    // Built on the first call and then shared by every caller, so a change made to it later would
    // affect all count numbers.
    static AnimatorControllerRef shared = [] {
        auto c = std::make_shared<AnimationClip>();
        c->name = "CountPulse";
        // The clip's length sets the pace: one second, looped, is one step of the count each
        // second.
        c->length = 1;
        ParseWrapMode("loop", c->wrapMode);
        for (AnimatedProperty p : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY}) {
            AnimationTrack t;
            t.property = p;
            t.curve.interpolation = Interpolation::Hermite;
            // Each number appears at 1.5 times its size, settles to 1 within a quarter of a second
            // and drifts to 0.9; the jump back to 1.5 marks the next one. The tangents are
            // smoothed after all the keys are in.
            for (auto [time, v] : {std::pair{0.0f, 1.5f}, {0.25f, 1.0f}, {1.0f, 0.9f}}) t.curve.AddKey(time, v);
            t.curve.SmoothTangents();
            c->tracks.push_back(std::move(t));
        }
        // Placed at the very end of the clip, so a number is shown for its full second before the
        // count moves on.
        c->events.push_back(AnimationEvent{1, "UpdateValueCount", "", 0, 0});
        // Called once the tracks and the event are in place; the controller's own Finish likewise
        // follows its state.
        c->Finish();
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->name = "Count";
        ctrl->AddState("Pulse", AnimationClipRef(c));
        ctrl->defaultState = "Pulse";
        ctrl->Finish();
        return AnimatorControllerRef(ctrl);
    }();
    return shared;
}

// Builds the count-down dialog and returns the hidden number template, which BuildPause passes on
// to the pause dialog.
GameObject* BuildCountDown(Ui& ui, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "MesCountTime", canvas, {260, 240}, card);
    card->GetComponent<UIRect>()->anchoredPosition = {0, 0};
    RunOnUnscaledTime(box);
    auto* count = box->AddComponent<MessageTimeCount>();
    count->textStartIn = ui.Lang(ui.Element("TextStartIn", card, {0.5f, 1}, {230, 44}, {0, -18}, {0.5f, 1}),
                                 "playStartIn", 30, false, ink::kTitle);
    // The number's template, hidden; each count-down clones it.
    GameObject* number = ui.Element("EffectCount", box, {0.5f, 0.5f}, {140, 120}, {0, -35});
    Label* digits = ui.Text(number, "3", 100, ink::kGold, FontRole::A, TextAnchor::MiddleCenter, 4);
    number->AddComponent<UpdateCountTime>()->myText = digits;
    // Has to sit on the same object as UpdateCountTime, which it looks up when the event comes.
    number->AddComponent<CountStepEvents>();
    auto* pulse = number->AddComponent<Animator>();
    pulse->runtimeAnimatorController = CountController();
    // Set here separately because RunOnUnscaledTime changed the Animator of the box, not this one.
    pulse->updateMode = AnimatorUpdateMode::UnscaledTime;
    number->SetActive(false);
    number->MarkPrefab(true);
    RunDialogs::mesCountTime = box;
    return number;
}

void BuildPause(Ui& ui, GameObject* canvas, GameObject* countDown, GameObject* number) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "MesPauseGame", canvas, {360, 400}, card);
    RunOnUnscaledTime(box);
    auto* pause = box->AddComponent<MessagePauseGame>();
    // The pause dialog keeps the count-down and its number so that resuming can lead into the
    // 3-2-1 instead of straight back into the run.
    pause->countTimeResume = countDown;
    pause->effectCount = number;
    const ObjectHandle self = box;

    // The pause sign in a round badge on the card's top edge: the card reads
    // as the game stopped, whatever its title says.
    GameObject* badge = ui.Element("PauseBadge", card, {0.5f, 1}, {92, 92}, {0, 0});
    ui.Disc("Rim", badge, {0, 0}, 92, ink::kGoldRim);
    ui.Disc("Face", badge, {0, 0}, 80, ink::kCardLight);
    PauseIcon(ui, ui.Element("PauseSign", badge, {0.5f, 0.5f}, {44, 44}), 40);
    GameObject* head = ui.Element("Header", card, {0.5f, 1}, {320, 50}, {0, -50}, {0.5f, 1});
    pause->textSetting =
        ui.Lang(ui.Element("TextSetting", head, {0.5f, 0.5f}, {300, 50}), "playSetting", 36, false, ink::kTitle);

    // Resume: the big round button in the middle, in a soft ring.
    ui.Disc("ResumeRing", card, {0, 6}, 156, {ink::kBuy.r, ink::kBuy.g, ink::kBuy.b, 0.3f});
    GameObject* resume = ui.Element("ButtonResume", card, {0.5f, 0.5f}, {132, 132}, {0, 6});
    // The corner radius is half the side, which turns the square panel into a circle.
    ui.Panel(resume, ink::kBuy, 66);
    // The play sign points right in every language, nudged right to look
    // centred.
    resume->GetComponent<UIRect>()->keepLeftToRight = true;
    PlayIcon(ui, ui.Element("Play", resume, {0.5f, 0.5f}, {60, 60}, {6, 0}));
    ui.Clickable(resume, On(self, &MessagePauseGame::ButtonCloseClick));

    Button* home = ui.TextButton("ButtonHome", card, {-84, -150}, {150, 58}, ink::kButton, "playGoHome",
                                 On(self, &MessagePauseGame::ButtonHomeClick));
    pause->textGoHome = home->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    // Sharing a recording needs a recorder; until one says a video is
    // ready, the button stays greyed out.
    Button* share = ui.TextButton("ButShareVideo", card, {84, -150}, {150, 58}, ink::kDisabled, "menuUpVideo", [] {});
    // The click action above is empty as well, so making the button interactable is not enough:
    // whoever enables it must also give it an action.
    share->interactable = false;
    pause->butShareVideo = share->gameObject();
    pause->textButUpVideo = share->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    RunDialogs::mesPauseGame = box;
}

// Not put on unscaled time, unlike the pause and count-down dialogs.
void BuildResultOnline(Ui& ui, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "ResultOnlineBox", canvas, {340, 220}, card);
    auto* result = box->AddComponent<MessageResultOnline>();
    // The duel view fills the card's upper part with the result.
    Modules::parentResultOnline = ui.Element("ParentResultOnline", card, {0.5f, 1}, {320, 110}, {0, -12}, {0.5f, 1});
    Button* ok = ui.TextButton("ButtonOkay", card, {0, -60}, {200, 58}, ink::kBuy, "playBonusButton",
                               On(ObjectHandle(box), &MessageResultOnline::ButtonOkayClick));
    result->textButOkay = ok->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    Modules::resultOnlineBox = box;
}

void BuildRoom(Ui& ui, GameObject* canvas) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "RoomBox", canvas, {360, 260}, card);
    auto* room = box->AddComponent<MessageRoom>();
    const ObjectHandle self = box;
    room->textTitleMessage = ui.Element("TextTitleMessage", card, {0.5f, 1}, {320, 50}, {0, -16}, {0.5f, 1});
    // The room's title and name fields hold the objects, so the label is added to the element
    // already stored there.
    ui.Text(room->textTitleMessage.Get(), "", 32, ink::kTitle);
    room->nameCompetitor = ui.Element("NameCompetitor", card, {0.5f, 0.5f}, {300, 44}, {0, 10});
    ui.Text(room->nameCompetitor.Get(), "", 26);
    room->butKick = ui.TextButton("ButKick", card, {-84, -82}, {150, 56}, ink::kCancel, "menuCancel",
                                  On(self, &MessageRoom::ButtonKick))
                        ->gameObject();
    room->butStart = ui.TextButton("ButStart", card, {84, -82}, {150, 56}, ink::kBuy, "menuPlay",
                                   On(self, &MessageRoom::ButtonStart))
                         ->gameObject();
    // The whole box, card surroundings included, acts as a close button.
    ui.Clickable(box, On(self, &MessageRoom::ButtonClose), ButtonTransition::None);
    // A button with no action that catches taps on the card; without it they would fall through to
    // the box behind and close the dialog.
    card->AddComponent<Button>()->transition = ButtonTransition::None;
    RunDialogs::roomBox = box;
}

void BuildPauseButton(Ui& ui, PageMainGame& page) {
    GameObject* play = page.containUIPlay.Get();
    // Without a play area on the page there is nowhere to put the button: nothing is built and
    // buttonPause stays empty.
    if (!play) return;
    GameObject* button = ui.Element("ButtonPause", play, {0, 1}, {56, 56}, {12, -70}, {0, 1});
    ui.Panel(button, ink::kPanel, 16);
    PauseIcon(ui, ui.Element("Icon", button, {0.5f, 0.5f}, {30, 30}), 26);
    ui.Clickable(button, [] { RunDialogs::ButtonPauseGameClick(); });
    page.buttonPause = button;
}

}  // namespace

// Entry point that builds the four dialogs in a fixed order: BuildCountDown has to run before
// BuildPause, which needs both the dialog it stores in RunDialogs and the number it returns. A
// page that already has a pause button keeps it.
void BuildPauseDialogs(Ui& ui, GameObject* canvas, PageMainGame& page) {
    if (!page.buttonPause) BuildPauseButton(ui, page);
    GameObject* number = BuildCountDown(ui, canvas);
    BuildPause(ui, canvas, RunDialogs::mesCountTime.Get(), number);
    BuildResultOnline(ui, canvas);
    BuildRoom(ui, canvas);
    // Comes last, when all the dialog fields of RunDialogs set here are filled.
    RunDialogs::Connect();
}

}  // namespace td
