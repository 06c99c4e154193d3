// A language chosen in the real main scene's list relabels the dialogs the
// main page owns: the buy-keys dialog's Apply and Cancel and the first-play
// bonus, in the new language's faces.
#include <gtest/gtest.h>

#include <string>

#include "MainSceneFixture.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"
#include "ui/MessageListLanguage.h"

namespace td {
namespace {

class LanguageChangeTest : public test::MainSceneTest {
protected:
    void SetUp() override { Build(480, 800); }
};

// One label to check: the dialog's object name, the way down to the label, the text key it must
// show, and which of the two font lists its face comes from.
struct CaptionCase {
    const char* dialog;
    const char* path;  // under the dialog
    const char* key;
    bool secondFace;
};

TEST_F(LanguageChangeTest, PageDialogsFollowTheChosenLanguage) {
    const CaptionCase cases[] = {
        {"MesNotEnoughKey", "ButtonApply/Caption", "menuApply", false},
        {"MesNotEnoughKey", "ButtonCancel/Caption", "menuCancel", false},
        {"BonusFirstBox", "TextTitleBonusFirst", "playBonusTitle", false},
        {"BonusFirstBox", "TextContentBonusFirst", "playBonusContent", true},
        {"BonusFirstBox", "ButtonBonusFirst/Caption", "playBonusButton", false},
    };
    const int ja = AllLanguages::IndexOfCode("JP");
    // A negative index would turn into a huge one in the size_t cast that picks the font below, so
    // the test stops here instead.
    ASSERT_GT(ja, 0);
    auto label = [&](const CaptionCase& c) -> Label* {
        GameObject* dialog = Find(c.dialog);
        if (!dialog) return nullptr;
        Transform* t = &dialog->transform();
        std::string rest = c.path;
        // Takes one name off the path per pass. "ButtonApply/Caption" first finds ButtonApply and
        // leaves "Caption"; that has no slash, so it is searched whole and `rest` becomes empty. A
        // name that isn't found makes `t` null and ends the walk.
        while (t && !rest.empty()) {
            const size_t slash = rest.find('/');
            t = t->FindDeep(rest.substr(0, slash));
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return t ? t->gameObject()->GetComponent<Label>() : nullptr;
    };
    // Checking the starting language first shows that each path and key belong together, so a
    // mismatch after the change points to the relabelling.
    for (const CaptionCase& c : cases) {
        Label* l = label(c);
        ASSERT_NE(l, nullptr) << c.dialog << "/" << c.path;
        EXPECT_EQ(l->text, AllLanguages::Text(c.key, Modules::indexLanguage)) << c.path;
    }

    // The choice as the list's row makes it.
    GameObject* list = Find("ListLanguageBox");
    ASSERT_NE(list, nullptr);
    MessageListLanguage* chooser = list->GetComponent<MessageListLanguage>();
    ASSERT_NE(chooser, nullptr);
    // Calls the chooser directly, without opening the list or tapping a row; LanguageDialogTest
    // covers the taps.
    chooser->ChangeLanguage(ja);
    Frames(1);
    for (const CaptionCase& c : cases) {
        // The label is looked up again instead of kept from the first pass, so the check holds
        // even if a dialog rebuilds its captions.
        Label* l = label(c);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text, AllLanguages::Text(c.key, ja)) << c.dialog << "/" << c.path << " kept the old language";
        const auto& faces = c.secondFace ? AllLanguages::listFontLangB : AllLanguages::listFontLangA;
        EXPECT_EQ(l->font, faces[static_cast<size_t>(ja)]) << c.path;
    }
}

}  // namespace
}  // namespace td
