// The language list's layout: every offered language fits the card at
// once, so there is nothing to scroll past.
#include "content/LanguageDialog.h"

#include "content/LanguageFlags.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/AllLanguages.h"
#include "ui/AutoScaleUILabel.h"
#include "ui/ButtonLanguage.h"
#include "ui/MessageListLanguage.h"

namespace td {

namespace {

constexpr Vec2 kCardSize{420, 680};
constexpr float kListWidth = 372;
constexpr float kRowHeight = 48;  // the smallest comfortable touch target

// The template row: a raised strip with the flag on the left and the name
// after it. Its texts and flag are filled when the list is shown.
void BuildRow(Ui& ui, GameObject* content) {
    GameObject* row = ui.Element("Item", content, {0.5f, 1}, {kListWidth, kRowHeight}, {}, {0.5f, 1});
    ui.Panel(row, ink::kCardLight, 14, false);
    ui.Clickable(row, [] {});  // the press look; the tap itself goes to ButtonLanguage
    row->AddComponent<ButtonLanguage>();
    // The language in use: the row lit in the accent with a gold dot at its
    // end, shown by the list on that row only.
    GameObject* current = ui.Element("Current", row, {0.5f, 0.5f}, {kListWidth, kRowHeight});
    ui.Panel(current, ink::kButton, 14, false)->raycastTarget = false;
    ui.Disc("Dot", current, {kListWidth * 0.5f - 26, 0}, 16, ink::kGold);
    current->SetActive(false);
    GameObject* avatar = ui.Element("Avatar", row, {0, 0.5f}, {54, 36}, {16, 0}, {0, 0.5f});
    avatar->AddComponent<Image>()->raycastTarget = false;
    ui.Text(ui.Element("Name", row, {0, 0.5f}, {270, 44}, {86, 0}, {0, 0.5f}), "", 28, ink::kText, FontRole::A,
            TextAnchor::MiddleLeft);
}

}  // namespace

GameObject* BuildLanguageList(Ui& ui, GameObject* canvas) {
    if (AllLanguages::listIconLang.empty()) AllLanguages::listIconLang = MakeLanguageFlags();

    GameObject* card = nullptr;
    GameObject* box = Dialog(ui, "ListLanguageBox", canvas, kCardSize, card);
    auto* list = box->AddComponent<MessageListLanguage>();
    // Opaque: it opens over the settings card, whose captions must not show through.
    if (auto* back = card->GetComponent<Image>()) back->color.a = 1;

    // The title on a pill that widens with the caption of each language.
    GameObject* pill = ui.Element("TitleBack", card, {0.5f, 1}, {220, 54}, {0, -16}, {0.5f, 1});
    ui.Panel(pill, ink::kButton, 27, false);
    GameObject* title = ui.Element("TextTitle", card, {0.5f, 1}, {180, 54}, {0, -16}, {0.5f, 1});
    list->textTitle = ui.Lang(title, "menuLanguage", 32, false, ink::kTitle);
    auto* grow = title->AddComponent<AutoScaleUILabel>();
    grow->background = pill->GetComponent<UIRect>();
    grow->widthStart = 96;
    grow->widthPerUnit = 18;

    // The close button in the card's corner.
    const ObjectHandle self = box;
    GameObject* close = ui.Element("ButtonClose", card, {1, 1}, {52, 52}, {-10, -12}, {1, 1});
    ui.Panel(close, ink::kCancel, 26);
    ui.Bar("Stroke", close, {0, 0}, {28, 6}, ink::kText, 45);
    ui.Bar("Stroke", close, {0, 0}, {28, 6}, ink::kText, -45);
    ui.Clickable(close, [self] {
        if (GameObject* o = self.Get())
            if (auto* m = o->GetComponent<MessageListLanguage>()) m->CloseListLanguage();
    });

    // The rows stack under the title.
    GameObject* content = ui.Element("ContentList", card, {0.5f, 1}, {kListWidth + 8, 0}, {0, -86}, {0.5f, 1});
    auto* stack = content->AddComponent<LayoutGroup>();
    stack->axis = LayoutAxis::Vertical;
    stack->spacing = 4;
    stack->paddingTop = stack->paddingBottom = 4;
    stack->paddingLeft = stack->paddingRight = 4;
    stack->crossAlign = 0.5f;
    content->AddComponent<ContentSizeFitter>()->fitHeight = true;
    BuildRow(ui, content);
    list->contentList = content;

    MessageListLanguage::sceneBox = box;
    return box;
}

}  // namespace td
