// The settings dialog (one row per setting: caption on the left, the value
// to tap on the right; the sensitivity slider; privacy policy and quit at
// the bottom) and the rate prompt.
#include "content/RunDialogsBuild.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "ui/MessageListLanguage.h"
#include "ui/MessageRate.h"
#include "ui/MessageSetting.h"
#include "ui/PageMainGame.h"
#include "ui/RunDialogs.h"

namespace td {

namespace {

constexpr float kCardWidth = 400;
constexpr float kRowTop = -84;  // below the title
// Distance from one row's centre to the next. A row's band is kRowHeight + 4 = 50 tall, so
// neighbouring bands stand 4 apart; a step of 50 or less would close that gap.
constexpr float kRowStep = 54;
constexpr float kRowHeight = 46;

// One settings row: its band, the caption on the left; answers the row.
GameObject* Row(Ui& ui, GameObject* card, const char* name, int index, LabelRef& caption, std::string_view key) {
    // The row's centre, measured down from the card's top edge. Row 0 sits at -84 - 23 = -107 and
    // row 7 at -107 - 378 = -485, so the last band ends at -510. The two buttons at the foot of
    // the 640 tall card begin at -564, which is just where a ninth row would end; more rows need a
    // taller card.
    const float y = kRowTop - kRowHeight * 0.5f - kRowStep * static_cast<float>(index);
    GameObject* row = ui.Element(name, card, {0.5f, 1}, {kCardWidth - 28, kRowHeight + 4}, {0, y});
    ui.Panel(row, ink::kCardLight, 14, false);
    // The caption goes out through the reference, straight into the dialog's own field. The row
    // itself is the return value, which the caller hands on to Value or SensitivitySlider to fill
    // the right side.
    caption = ui.Lang(ui.Element("Caption", row, {0, 0.5f}, {200, kRowHeight}, {14, 0}, {0, 0.5f}), key, 21);
    if (Label* l = caption.Get()) l->alignment = TextAnchor::MiddleLeft;
    return row;
}

// The value on the right of a row; a button unless onClick is empty.
LabelRef Value(Ui& ui, GameObject* row, std::function<void()> onClick, Color c = ink::kButton) {
    GameObject* v = ui.Element("Value", row, {1, 0.5f}, {140, kRowHeight - 6}, {-6, 0}, {1, 0.5f});
    ui.Panel(v, c, 14, false);
    // Starts empty, since this helper does not know the setting. The label it returns is the
    // dialog's way to write the current value.
    LabelRef label = ui.Text(ui.Element("Text", v, {0.5f, 0.5f}, {128, kRowHeight - 10}), "", 22);
    if (onClick) ui.Clickable(v, std::move(onClick));
    return label;
}

// Builds the slider from the back forward: a clear panel that takes the presses, the track, the
// fill and the handle. The Slider component comes last because it is given the rects of the fill
// and the handle.
ComponentRef<Slider> SensitivitySlider(Ui& ui, GameObject* row, ObjectHandle self) {
    GameObject* s = ui.Element("SliderSensitivity", row, {1, 0.5f}, {150, kRowHeight - 6}, {-6, 0}, {1, 0.5f});
    ui.Panel(s, ink::kClear, 0, false)->raycastTarget = true;  // presses anywhere on the row end
    ui.Panel(ui.Element("Track", s, {0.5f, 0.5f}, {130, 12}), ink::kPanel, 6, false);
    // The fill area and the handle area repeat the track's 130 x 12, so both moving parts are
    // measured against the same length as the track that is seen.
    GameObject* fillArea = ui.Element("FillArea", s, {0.5f, 0.5f}, {130, 12});
    GameObject* fill = ui.Stretch("Fill", fillArea);
    ui.Panel(fill, ink::kKey, 6, false);
    GameObject* handleArea = ui.Element("HandleArea", s, {0.5f, 0.5f}, {130, 12});
    GameObject* handle = ui.Element("Handle", handleArea, {0.5f, 0.5f}, {28, 28});
    ui.Panel(handle, ink::kText, 14);
    auto* slider = s->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<UIRect>();
    slider->handleRect = handle->GetComponent<UIRect>();
    // The number the event carries is dropped, because SliderSensitivity takes no argument. On
    // makes a callback bound to the dialog's handle and the trailing brackets run it at once.
    slider->onValueChanged.AddListener([self](float) { On(self, &MessageSetting::SliderSensitivity)(); });
    return slider;
}

// The cog of the menu's settings button: a disc with eight teeth.
void CogIcon(Ui& ui, GameObject* icon) {
    // Each bar passes through the centre and shows at both ends, so four bars give eight teeth. A
    // bar of 34 sticks out 5 on either side of the 24 wheel.
    for (float a : {0.0f, 45.0f, 90.0f, 135.0f}) ui.Bar("Tooth", icon, {0, 0}, {34, 9}, ink::kText, a);
    ui.Disc("Wheel", icon, {0, 0}, 24, ink::kText);
    // The hole is paint, not a gap: it has to keep the same colour as the button's panel in
    // BuildSettingButton.
    ui.Disc("Hole", icon, {0, 0}, 10, ink::kButton);
}

// Adds the button only where it is needed: without a menu, or when the menu already has a
// ButtonSetting at any depth, nothing is made. The menu must be on the page before this runs.
void BuildSettingButton(Ui& ui, PageMainGame& page) {
    GameObject* menu = page.containUIMenu.Get();
    if (!menu || menu->transform().FindDeep("ButtonSetting")) return;
    GameObject* button = ui.Element("ButtonSetting", menu, {1, 1}, {56, 56}, {-12, -14}, {1, 1});
    ui.Panel(button, ink::kButton, 16);
    CogIcon(ui, ui.Element("Icon", button, {0.5f, 0.5f}, {34, 34}));
    ui.Clickable(button, [] { RunDialogs::ButtonSettingClick(); });
}

void BuildSetting(Ui& ui, GameObject* canvas, ObjectHandle bend) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "MesSetting", canvas, {kCardWidth, 640}, card);
    auto* s = box->AddComponent<MessageSetting>();
    const ObjectHandle self = box;
    s->curvedWorld = bend;
    // Takes what the static holds at this moment, so the language list has to be built before the
    // settings dialog.
    s->listLanguages = MessageListLanguage::sceneBox;

    s->textTitle = ui.Lang(ui.Element("TextTitle", card, {0.5f, 1}, {300, 54}, {0, -16}, {0.5f, 1}), "menuSetting", 38,
                           false, ink::kTitle);
    ui.CloseCross(card, On(self, &MessageSetting::ButtonCloseMessage), Ui::CrossSize::Small);

    // Language: the flag beside the code.
    GameObject* row = Row(ui, card, "RowLanguage", 0, s->textLanguage, "menuLanguage");
    s->valueLanguage = Value(ui, row, On(self, &MessageSetting::ButtonLanguageClick));
    // Value returns the text label, not the box around it. The label's parent is that box, and the
    // flag belongs there so that it is part of the same button.
    GameObject* valueBox = s->valueLanguage->gameObject()->transform().parent()->gameObject();
    GameObject* flag = ui.Element("IconFlag", valueBox, {0, 0.5f}, {40, 28}, {10, 0}, {0, 0.5f});
    s->iconFlag = ui.Panel(flag, ink::kText, 4, false);
    // Makes room for the flag. In the 140 wide box the flag covers 10 to 50 from the left, and the
    // text, now 76 wide and 8 in from the right, covers 56 to 132.
    s->valueLanguage->gameObject()->GetComponent<UIRect>()->SetPoint({1, 0.5f}, {76, kRowHeight - 10}, {-8, 0},
                                                                     {1, 0.5f});

    row = Row(ui, card, "RowVolumeBG", 1, s->textBGMusic, "menuBGMusic");
    s->valueVolumeBG = Value(ui, row, On(self, &MessageSetting::ButtonVolumeBGClick));
    row = Row(ui, card, "RowVolumeAT", 2, s->textAGMusic, "menuActionSound");
    s->valueVolumeAT = Value(ui, row, On(self, &MessageSetting::ButtonVolumeATClick));
    row = Row(ui, card, "RowReducedEffect", 3, s->textLevelEffect, "menuLevelEffect");
    s->valueReducedEffect = Value(ui, row, On(self, &MessageSetting::ButtonReducedEffects));
    // Shown only: the sky effect has no control.
    row = Row(ui, card, "RowSkyEffect", 4, s->textSkyEffect, "menuSkyEffect");
    s->valueSkyEffect = Value(ui, row, nullptr, ink::kDisabled);
    row = Row(ui, card, "RowSensitivity", 5, s->textSensitivity, "menuSensitivity");
    s->sliderSensitivity = SensitivitySlider(ui, row, self);
    row = Row(ui, card, "RowCountryEnemy", 6, s->textCompetitor, "menuCompititor");
    s->valueCountryEnemy = Value(ui, row, On(self, &MessageSetting::ButtonCountryEnemy));
    row = Row(ui, card, "RowCurvedWorld", 7, s->textCurvedWorld, "menuCurvedWorld");
    s->valueCurvedWorld = Value(ui, row, On(self, &MessageSetting::ButtonCurvedWorld));

    Button* privacy = ui.TextButton("ButtonPrivacyPolicy", card, {-96, 0}, {176, 56}, ink::kKey, "menuPrivacyPolicy",
                                    On(self, &MessageSetting::ButtonPrivacyPolicy));
    Button* quit = ui.TextButton("ButtonQuitGame", card, {96, 0}, {176, 56}, ink::kCancel, "menuQuitGame",
                                 On(self, &MessageSetting::ButtonQuitGame));
    // Replaces the placement TextButton was given with one fixed to the card's bottom edge, 20 up.
    // With centres at -96 and 96 and a width of 176, the buttons leave 16 between them and 16 to
    // each side of the 400 wide card.
    for (Button* b : {privacy, quit})
        b->gameObject()->GetComponent<UIRect>()->SetPoint({0.5f, 0}, {176, 56}, {b == privacy ? -96.0f : 96.0f, 20},
                                                          {0.5f, 0});
    // Relies on TextButton naming its text child "Caption"; the name has to change in both places
    // together.
    s->textButtonPrivacyPolicy =
        privacy->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    s->textButtonQuitGame = quit->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    RunDialogs::mesSetting = box;
}

// Follows the same pattern as the settings dialog: the box carries the component, the card carries
// what is seen, and the callbacks reach the component through the box's handle.
void BuildRate(Ui& ui, GameObject* canvas, PageMainGame& page) {
    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "RateBox", canvas, {360, 290}, card);
    auto* rate = box->AddComponent<MessageRate>();
    const ObjectHandle self = box;
    rate->textTitle = ui.Lang(ui.Element("TextTitle", card, {0.5f, 1}, {260, 54}, {0, -16}, {0.5f, 1}), "menuRate", 38,
                              false, ink::kTitle);
    ui.CloseCross(card, On(self, &MessageRate::ButtonCloseClick), Ui::CrossSize::Small);
    rate->textNote = ui.Lang(ui.Element("TextNote", card, {0.5f, 0.5f}, {310, 80}, {0, 12}), "menuNoteRate", 26, true);
    if (Label* l = rate->textNote.Get()) l->wrap = true;
    Button* b = ui.TextButton("ButtonRate", card, {0, -90}, {200, 60}, ink::kGold, "menuButtonRate",
                              On(self, &MessageRate::ButtonRateClick));
    rate->textButton = b->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Label>();
    // The page's field is how the prompt is found later; nothing else made here keeps the box.
    page.rateBox = box;
}

}  // namespace

void BuildSettingsDialogs(Ui& ui, GameObject* canvas, PageMainGame& page, ObjectHandle bend) {
    BuildSettingButton(ui, page);
    BuildSetting(ui, canvas, bend);
    BuildRate(ui, canvas, page);
    // The bend follows the stored setting from the first frame.
    if (GameObject* o = bend.Get()) o->SetActive(Modules::curvedWorld == 1);
}

}  // namespace td
