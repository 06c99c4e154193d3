/*
 * Fills the language list from the AllLanguages tables and applies the language picked. Open shows
 * the box and calls StartShowMessage, which removes the rows of an earlier showing and makes one
 * per offered language; FillRow gives each row's ButtonLanguage its index and the list's handle.
 * ChangeLanguage stores the index, relabels the open screens and closes the list. The support,
 * name, flag and font tables and Modules::indexLanguage share one index, so they have to keep the
 * same order.
 */
#include "ui/MessageListLanguage.h"

#include <cassert>
#include <string>
#include <vector>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/AllLanguages.h"
#include "ui/ButtonLanguage.h"
#include "ui/ProfileLoad.h"
#include "ui/RunSupport.h"

namespace td {

ObjectHandle MessageListLanguage::sceneBox;

namespace {

// Bounded by the table's own size too, so an empty or short table offers fewer languages instead
// of being read past its end.
bool Offered(int i) {
    return i >= 0 && i < AllLanguages::kCount && i < static_cast<int>(AllLanguages::listSupport.size()) &&
           AllLanguages::listSupport[static_cast<size_t>(i)];
}

// Writes language i's flag, name and index into a row, and marks the row
// of the language in use.
void FillRow(GameObject& row, int i, ObjectHandle box) {
    // A missing child or flag leaves the row's picture as it was; in a clone that is the
    // template's.
    if (Transform* avatar = row.transform().Find("Avatar"))
        if (auto* image = avatar->gameObject()->GetComponent<Image>())
            if (i < static_cast<int>(AllLanguages::listIconLang.size()) &&
                AllLanguages::listIconLang[static_cast<size_t>(i)])
                image->sprite = AllLanguages::listIconLang[static_cast<size_t>(i)];
    if (Transform* name = row.transform().Find("Name"))
        if (auto* label = name->gameObject()->GetComponent<Label>()) {
            label->SetText(AllLanguages::listLanguage[static_cast<size_t>(i)]);
            // Each name in its own language's font, whatever the game shows now.
            if (i < static_cast<int>(AllLanguages::listFontLangA.size()))
                label->font = AllLanguages::listFontLangA[static_cast<size_t>(i)];
        }
    if (Transform* current = row.transform().Find("Current"))
        current->gameObject()->SetActive(i == Modules::indexLanguage);
    // The template outlives each showing and may already carry its button; looking first keeps it
    // from getting a second.
    auto* button = row.GetComponent<ButtonLanguage>();
    if (!button) button = row.AddComponent<ButtonLanguage>();
    button->indexLang = i;
    button->listLanguageBox = box;
}

}  // namespace

void MessageListLanguage::Update() {
    Engine* e = Engine::Current();
    if (e && e->input().GetKeyDown(Key::Back)) CloseListLanguage();
}

void MessageListLanguage::StartShowMessage() {
    AllLanguages::EnsureLoaded();
    run::SetLanguageText(textTitle, "menuLanguage");

    GameObject* content = contentList.Get();
    if (!content) {
        TD_LOG_WARN("lang", "the language list has no row parent; nothing to choose from");
        return;
    }
    Transform* itemTransform = content->transform().Find("Item");
    if (!itemTransform) {
        TD_LOG_WARN("lang", "the language list has no \"Item\" row; nothing to choose from");
        return;
    }
    GameObject* item = itemTransform->gameObject();

    // Rows of an earlier showing go; the template stays.
    std::vector<GameObject*> old;
    // Gathered first and destroyed afterwards, so the child indexes cannot shift under the loop;
    // rows already marked destroyed are left alone.
    for (int c = 0; c < content->transform().childCount(); ++c) {
        GameObject* child = content->transform().GetChild(c)->gameObject();
        if (child != item && !child->IsDestroyed()) old.push_back(child);
    }
    for (GameObject* o : old) {
        o->SetActive(false);  // out of this frame's layout already
        o->world().Destroy(o);
    }

    const ObjectHandle self = gameObject();
    // The template is English's row; when English is not offered it stays
    // hidden and only its clones are shown.
    item->SetActive(Offered(0));
    // The template is filled first, and each clone copies it before FillRow writes over the copy.
    // With 0, 2 and 3 offered, the template shows 0 and two clones follow.
    for (int i = 0; i < AllLanguages::kCount; ++i) {
        if (!Offered(i)) continue;
        GameObject* row = item;
        if (i > 0) {
            row = item->world().Instantiate(item, Vec3{}, Quat::Identity());
            row->transform().SetParent(&content->transform(), false);
            // A clone of a hidden template would start hidden.
            row->SetActive(true);
        }
        FillRow(*row, i, self);
    }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    assert(Offered(indexLang));
    // With NDEBUG the assert is gone, so this test is what keeps a bad index out of the settings.
    if (!Offered(indexLang)) {
        TD_LOG_WARN("lang", "language %d is not offered; the language stays %d", indexLang, Modules::indexLanguage);
        return;
    }
    // Set before the refreshes, so they run with the new language in place; unset links and
    // missing boxes are skipped.
    Modules::indexLanguage = indexLang;
    SaveSettingValue();
    if (GameObject* s = settingBox.Get(); s && Links::refreshSetting) Links::refreshSetting(*s);
    if (GameObject* p = pauseBox.Get(); p && Links::refreshPause) Links::refreshPause(*p);
    if (Links::refreshMainPage) Links::refreshMainPage();
    CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
    // The object is not deactivated here, which leaves the closing motion time to play.
    run::FireTrigger(gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageListLanguage::Open(ObjectHandle box) {
    GameObject* o = box.Get();
    if (!o) {
        TD_LOG_WARN("lang", "no language list to open");
        return;
    }
    // Over whatever dialog opened it.
    if (Transform* parent = o->transform().parent()) o->transform().SetSiblingIndex(parent->childCount() - 1);
    o->SetActive(true);
    run::FireTrigger(box, "TriOpen");
    if (auto* list = o->GetComponent<MessageListLanguage>()) list->StartShowMessage();
}

}  // namespace td
