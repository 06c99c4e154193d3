// The language list as the main scene lays it out, driven by taps: it offers
// every supported language once (name in its own font, its flag), a tap on a
// row switches the game's language, stores it for the next start, relabels
// the open screens and closes the list; every row fits the card; the back
// key and the close button leave everything as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "content/LanguageDialog.h"
#include "content/UiKit.h"
#include "core/Links.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "platform/DeviceInfo.h"
#include "platform/PreferenceStore.h"
#include "ui/AllLanguages.h"
#include "ui/ButtonLanguage.h"
#include "ui/MessageListLanguage.h"
#include "ui/ProfileLoad.h"

namespace td {
namespace {

class LanguageDialogTest : public test::InterfaceTest {
protected:
    // Neither pointer owns its object: the store belongs to Services once handed over, and the box
    // lives in the engine's world. SetUp fills both anew for each test.
    MemoryPreferenceStore* store = nullptr;
    GameObject* box = nullptr;

    void SetUp() override {
        Services::Reset();
        auto s = std::make_unique<MemoryPreferenceStore>();
        // The raw pointer must be taken before the move, which leaves `s` empty.
        store = s.get();
        Services::ProvidePreferences(std::move(s));
        Services::ProvideDevice(std::make_unique<FakeDevice>("b81f09c2d3e4f5a6b7c8d9e0f1a2b3c4", "English",
                                                             LocalDateTime{2024, 5, 6, 9, 0, 0, 0}));
        Modules::ResetToDefaults();
        SaveLoadData::khoaBiMat = "b81f0";
        AllLanguages::EnsureLoaded();
        // The font lists are static and outlast a single test, so the fonts are registered only
        // when the list is still empty.
        if (AllLanguages::listFontLangA.empty()) AllLanguages::RegisterFonts();
        // The engine has to be open before anything is created in its world. The canvas comes
        // next, as BuildLanguageList hangs the dialog under it.
        OpenEngine(480, 800);
        GameObject* canvas = engine->world().CreateObject("Interface");
        canvas->AddComponent<Canvas>();
        Ui kit{engine->world()};
        box = BuildLanguageList(kit, canvas);
    }

    MessageListLanguage* List() { return box->GetComponent<MessageListLanguage>(); }
    void OpenAndSettle() {
        // Half a second of frames lets the opening finish, so positions read afterwards are those
        // a tap would meet.
        MessageListLanguage::Open();
        Seconds(0.5);
    }
    // The rows shown, in order.
    std::vector<GameObject*> Rows() {
        std::vector<GameObject*> rows;
        GameObject* content = List()->contentList.Get();
        for (int i = 0; i < content->transform().childCount(); ++i) {
            GameObject* r = content->transform().GetChild(i)->gameObject();
            // A destroyed row can still hang under the content for a while, and counting it would
            // make a second showing look twice as long.
            if (r->activeSelf() && !r->IsDestroyed()) rows.push_back(r);
        }
        return rows;
    }
    GameObject* RowOf(int language) {
        // Searches by language index, not by place in the list, since the two part ways once a
        // language is withdrawn. Returns null when no row offers that language.
        for (GameObject* r : Rows())
            if (r->GetComponent<ButtonLanguage>()->indexLang == language) return r;
        return nullptr;
    }
    // A tap and the frames the list takes to answer it.
    void Tap(Vec2 p) {
        // The short wait is enough for the choice to take effect; tests that look for the closed
        // box wait another half second.
        Touch(p);
        Seconds(0.05);
    }
    // Reads the value back through SaveLoadData, while the last test asks `store` itself whether
    // the key exists.
    std::string Stored(const char* key) { return SaveLoadData::LoadData(key, true); }
};

TEST_F(LanguageDialogTest, OffersEachSupportedLanguageOnceInItsOwnFontWithItsFlag) {
    const struct {
        const char* name;
        std::vector<int> unsupported;
    } cases[] = {{"all", {}}, {"German withdrawn", {3}}, {"English withdrawn", {0}}, {"two withdrawn", {6, 10}}};
    for (const auto& c : cases) {
        // Every flag is set again first, so one case's withdrawals don't carry into the next.
        AllLanguages::listSupport.assign(AllLanguages::kCount, true);
        for (int i : c.unsupported) AllLanguages::listSupport[static_cast<size_t>(i)] = false;
        // Shown twice: the second showing replaces the first one's rows.
        for (int showing = 0; showing < 2; ++showing) {
            OpenAndSettle();
            // The supported indices in rising order. With 3 withdrawn they run 0, 1, 2, 4 and so
            // on, so the fourth row must carry language 4.
            std::vector<int> expected;
            for (int i = 0; i < AllLanguages::kCount; ++i)
                if (AllLanguages::listSupport[static_cast<size_t>(i)]) expected.push_back(i);
            const std::vector<GameObject*> rows = Rows();
            // Fatal, because the loop below uses the row's position to index `expected`.
            ASSERT_EQ(rows.size(), expected.size()) << c.name << " showing " << showing;
            for (size_t k = 0; k < rows.size(); ++k) {
                const int i = expected[k];
                auto* button = rows[k]->GetComponent<ButtonLanguage>();
                EXPECT_EQ(button->indexLang, i) << c.name;
                EXPECT_EQ(button->listLanguageBox.Get(), box) << c.name;
                const Label* name = rows[k]->transform().Find("Name")->gameObject()->GetComponent<Label>();
                EXPECT_EQ(name->text, AllLanguages::listLanguage[static_cast<size_t>(i)]) << c.name;
                EXPECT_EQ(name->font, AllLanguages::listFontLangA[static_cast<size_t>(i)]) << c.name << " " << i;
                const Image* flag = rows[k]->transform().Find("Avatar")->gameObject()->GetComponent<Image>();
                EXPECT_EQ(flag->sprite, AllLanguages::listIconLang[static_cast<size_t>(i)]) << c.name << " " << i;
            }
            List()->CloseListLanguage();
            Seconds(0.5);
            EXPECT_FALSE(box->activeSelf()) << c.name;
        }
    }
}

TEST_F(LanguageDialogTest, TappingARowSwitchesStoresRelabelsAndCloses) {
    GameObject* setting = engine->world().CreateObject("MesSetting");
    GameObject* pause = engine->world().CreateObject("MesPauseGame");
    // Two bare objects take the places of the setting and pause boxes; their names show up in the
    // record below.
    List()->settingBox = setting;
    List()->pauseBox = pause;
    std::vector<std::string> refreshed;
    // Each hook notes the language index at the moment it is called, so the record shows whether
    // the switch came before the relabelling as well as who was called.
    Links::refreshSetting = [&](GameObject& o) {
        refreshed.push_back(o.name() + " in " + std::to_string(Modules::indexLanguage));
    };
    Links::refreshPause = [&](GameObject& o) {
        refreshed.push_back(o.name() + " in " + std::to_string(Modules::indexLanguage));
    };
    Links::refreshMainPage = [&] { refreshed.push_back("page in " + std::to_string(Modules::indexLanguage)); };
    // Kept from before the tap, to show that choosing a row leaves this value alone.
    const int autoCheck = Modules::autoCheckLang;

    OpenAndSettle();
    EXPECT_EQ(List()->textTitle->text, AllLanguages::Text("menuLanguage", 0));
    EXPECT_TRUE(RowOf(0)->transform().Find("Current")->gameObject()->activeInHierarchy()) << "English in use";
    const int ja = AllLanguages::IndexOfCode("JP");
    GameObject* row = RowOf(ja);
    ASSERT_NE(row, nullptr);
    Tap(Centre(row));

    EXPECT_EQ(Modules::indexLanguage, ja);
    EXPECT_EQ(Stored("SaveSetLanguage"), "JP");
    EXPECT_EQ(Modules::autoCheckLang, autoCheck) << "a choice in the list is not the automatic one";
    const std::string in = " in " + std::to_string(ja);
    // Comparing whole vectors checks order and number too: setting box, pause box, then main page,
    // each refreshed exactly once and already in the new language.
    EXPECT_EQ(refreshed, (std::vector<std::string>{"MesSetting" + in, "MesPauseGame" + in, "page" + in}));
    Seconds(0.5);
    EXPECT_FALSE(box->activeSelf());

    // Opened again, the list speaks the new language, and only its row is
    // marked as the one in use (it was English's before).
    OpenAndSettle();
    EXPECT_EQ(List()->textTitle->text, AllLanguages::Text("menuLanguage", ja));
    for (GameObject* r : Rows()) {
        const int i = r->GetComponent<ButtonLanguage>()->indexLang;
        // Tests both directions: the chosen row must show its mark and each other row must hide
        // it.
        EXPECT_EQ(r->transform().Find("Current")->gameObject()->activeInHierarchy(), i == ja) << i;
    }
    EXPECT_EQ(List()->textTitle->font, AllLanguages::listFontLangA[static_cast<size_t>(ja)]);

    // And the next start comes up in it.
    Modules::ResetToDefaults();
    LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, ja);
}

TEST_F(LanguageDialogTest, EveryRowSitsInsideTheCardAndTheLastOneTaps) {
    // The reference screen and a tall phone's: the card must hold them all.
    for (Vec2 screen : {Vec2{480, 800}, Vec2{540, 1200}}) {
        // The pass before left the language at VN; starting from 0 again lets this pass's tap show
        // a real change.
        Modules::indexLanguage = 0;
        // Only the screen size changes here. The dialog built in SetUp is kept, so its layout has
        // to follow the new size.
        engine->input().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        OpenAndSettle();
        const Rect2 card = box->transform().Find("Card")->gameObject()->GetComponent<UIRect>()->ScreenBounds();
        const std::vector<GameObject*> rows = Rows();
        ASSERT_EQ(static_cast<int>(rows.size()), AllLanguages::kCount);
        // Screen y grows upwards, so each row's top may reach no higher than the bottom of the row
        // before, give or take half a pixel. If a row spans 640 to 690, the next one's top may be
        // at most 640.5. The first row is held against the card's top.
        float above = card.max.y;
        for (GameObject* r : rows) {
            const Rect2 b = r->GetComponent<UIRect>()->ScreenBounds();
            EXPECT_TRUE(card.Contains(b.min) && card.Contains(b.max)) << r->name() << " leaves the card";
            EXPECT_LE(b.max.y, above + 0.5f) << "rows overlap";
            above = b.min.y;
        }
        const int vn = AllLanguages::IndexOfCode("VN");
        Tap(Centre(RowOf(vn)));
        EXPECT_EQ(Modules::indexLanguage, vn);
        EXPECT_EQ(Stored("SaveSetLanguage"), "VN");
        Seconds(0.5);
    }
}

TEST_F(LanguageDialogTest, BackKeyAndCloseButtonLeaveTheLanguageAlone) {
    for (const char* how : {"back key", "close button"}) {
        OpenAndSettle();
        // Without this, a list that never opened would pass the closed check below.
        ASSERT_TRUE(box->activeSelf()) << how;
        // `how` is a plain char pointer, so it is made a string to compare the text and not the
        // addresses.
        if (std::string(how) == "back key")
            BackKey();
        else
            Tap(Centre(Find("ButtonClose", box)));
        Seconds(0.5);
        EXPECT_FALSE(box->activeSelf()) << how;
        EXPECT_EQ(Modules::indexLanguage, 0) << how;
        // Asks for the key itself, not its value: leaving the list must write nothing, not even
        // the language already in use.
        EXPECT_FALSE(store->HasKey("SaveSetLanguage")) << how;
    }
}

}  // namespace
}  // namespace td
