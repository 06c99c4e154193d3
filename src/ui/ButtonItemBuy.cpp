// Item buttons, the head-start lock, and the wiring of the HUD's item
// controls to the runner.
#include "ui/ButtonItemBuy.h"

#include <string>

#include "core/Links.h"
#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "runner/HeroController.h"
#include "ui/PanelShowUseItem.h"

namespace td {

// The object that CallButtonItemBuy copies for each button. While it is empty, no button is made
// and a warning is logged.
ObjectHandle ButtonItemBuy::panelShowBuyItems;

namespace {

// Null when there is no main character or it has no HeroController, so callers must test the
// result.
HeroController* Runner() {
    GameObject* o = Modules::mainCharacter.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

bool Tutorial() { return Modules::gameGuide == "YES"; }

void SetNumber(GameObject& button, int value) {
    if (Transform* t = button.transform().Find("Number"))
        if (auto* label = t->gameObject()->GetComponent<Label>()) label->SetText(std::to_string(value));
}

// Runs from the last child to the first, so the indexes still to be visited stay valid even if a
// destroyed child leaves the list at once.
void DestroyChildren(ObjectHandle holder) {
    GameObject* h = holder.Get();
    if (!h) return;
    Transform& t = h->transform();
    for (int i = t.childCount() - 1; i >= 0; --i) h->world().Destroy(t.GetChild(i)->gameObject());
}

}  // namespace

// Spends one item and starts its effect on the runner, only while a game is being played. The
// count is lowered and saved before the effect starts, and an empty stock returns before anything
// is spent.
void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play) return;
    HeroController* hero = Runner();
    int left = -1;
    if (codeItem == "headStart" && Modules::allowUseHoverbike) {
        // During the tutorial the head start answers only at step 5. That tap moves to step 6 and
        // saves the guide as finished, so Tutorial() is false from then on and the booster branch
        // opens too. The guide panel goes one second later.
        if (Tutorial()) {
            if (Modules::stepGuide != 5) return;
            Modules::stepGuide = 6;
            Modules::gameGuide = "NO";
            Modules::SaveGameGuide();
            Invoke("RemoveGuide", 1, [] { RemoveGuide(); });
        }
        if (Modules::totalHeadStart <= 0) return;
        Modules::totalHeadStart -= 1;
        Modules::SaveHeadStart();
        if (hero) hero->RunFunctionItem(TypeItems::hoverbike, hero->transform().position().x, true);
        left = Modules::totalHeadStart;
    } else if (codeItem == "scoreBooster" && !Tutorial()) {
        if (Modules::totalScoreBooster <= 0) return;
        Modules::totalScoreBooster -= 1;
        Modules::SaveScoreBooster();
        if (hero) hero->RunFunctionItem(TypeItems::scoreBooster, hero->transform().position().x, true);
        left = Modules::totalScoreBooster;
    } else {
        return;  // locked, or a booster during the tutorial
    }
    // With 3 in stock, a tap shows 2 and the button stays. With 1 in stock, it shows 0 and the
    // closing animation is triggered.
    SetNumber(*gameObject(), left > 0 ? left : 0);
    if (left <= 0)
        if (auto* an = gameObject()->GetComponent<Animator>()) an->SetTrigger("TriClose");
}

// Static, so both the delayed call in ClickButton and the Links::removeGuide hook can run it
// without a button. The missions hook may be unset, hence the test.
void ButtonItemBuy::RemoveGuide() {
    if (GameObject* panel = Modules::panelGameGuide.Get()) panel->SetActive(false);
    if (Links::showMissionsChallenge) Links::showMissionsChallenge();
}

// Builds one item button from the template and returns its handle. The handle is null when the
// template or the holder is missing, which CreateButtonItemBuys uses to decide where the next
// button goes.
ObjectHandle CallButtonItemBuy(float pointX, float pointY, const ImageRef& iconButton, int totalTime,
                               const std::string& codeItem) {
    GameObject* templ = ButtonItemBuy::panelShowBuyItems.Get();
    GameObject* holder = Modules::containButtonBuy.Get();
    if (!templ || !holder) {
        TD_LOG_WARN("hud", "no item button template or holder; no %s button", codeItem.c_str());
        return {};
    }
    GameObject* button = templ->world().Instantiate(templ, {pointX, pointY, 0}, Quat::Identity());
    button->MarkPrefab(false);
    // Named by its kind, as its icon shows it: "ItemButton_headStart".
    button->SetName("ItemButton_" + codeItem);
    button->SetActive(true);
    button->transform().SetParent(&holder->transform(), false);
    auto* buy = button->GetComponent<ButtonItemBuy>();
    // The component is added only when the template does not carry one. Its codeItem then decides
    // which stock ClickButton spends.
    if (!buy) buy = button->AddComponent<ButtonItemBuy>();
    buy->codeItem = codeItem;
    if (auto* b = button->GetComponent<Button>()) {
        // The listener holds a handle instead of a pointer and looks the button up again at each
        // click, so a click after the button is gone does nothing.
        ObjectHandle self = button;
        b->onClick.AddListener([self] {
            if (GameObject* o = self.Get())
                if (auto* c = o->GetComponent<ButtonItemBuy>()) c->ClickButton();
        });
    }
    if (Transform* icon = button->transform().Find("Icon"))
        if (auto* image = icon->gameObject()->GetComponent<Image>()) image->sprite = iconButton.sprite;
    SetNumber(*button, totalTime);
    if (auto* an = button->GetComponent<Animator>()) an->SetTrigger("TriOpen");
    return button;
}

// Sets up the hooks, then makes a button for each item in stock. The booster moves up to 120 only
// if the head-start button was really made: stocks of 2 and 1 give heights 0 and 120, while stocks
// of 0 and 1 put the booster at 0.
void CreateButtonItemBuys() {
    ConnectItemPanels();
    bool headStart = false;
    if (Modules::totalHeadStart > 0) {
        headStart = !CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart").IsNull();
    }
    if (Modules::totalScoreBooster > 0)
        CallButtonItemBuy(0, headStart ? 120.0f : 0.0f, Modules::iconScoreBooster, Modules::totalScoreBooster,
                          "scoreBooster");
    // Locked until the runner has open sky above it.
    Modules::SetAllowHoverbike(false);
}

void ReCreateButtonItemBuys() {
    DestroyChildren(Modules::containButtonBuy);
    CreateButtonItemBuys();
}

// The flag and the head-start button's lock.
static void ApplyAllowHoverbike(bool valueSet) {
    // An unchanged value stops here, so the buttons are walked only when the flag flips.
    if (Modules::allowUseHoverbike == valueSet) return;
    Modules::allowUseHoverbike = valueSet;
    GameObject* holder = Modules::containButtonBuy.Get();
    if (!holder) return;
    Transform& t = holder->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* button = t.GetChild(i)->gameObject();
        const auto* buy = button->GetComponent<ButtonItemBuy>();
        if (!buy || buy->codeItem != "headStart") continue;
        Transform* lock = button->transform().Find("IconLock");
        if (!lock) continue;
        // The lock is the opposite of the flag: allowing the hoverbike disables the lock's image
        // and deactivates its children, and forbidding it brings both back.
        if (auto* image = lock->gameObject()->GetComponent<Image>()) image->SetEnabled(!valueSet);
        for (int k = 0; k < lock->childCount(); ++k) lock->GetChild(k)->gameObject()->SetActive(!valueSet);
    }
}

// ---------------------------------------------------------------- wiring

namespace {

// Visits the shown panels of one power-up until fn returns true (asked
// every frame while flying, so no list is built).
template <class F>
bool AnyPanelOf(TypeItems k, F&& fn) {
    GameObject* holder = Modules::containMesItems.Get();
    if (!holder) return false;
    Transform& t = holder->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* o = t.GetChild(i)->gameObject();
        // A destroyed object can still be listed under the holder, so it is skipped before its
        // component is asked for.
        auto* p = o->IsDestroyed() ? nullptr : o->GetComponent<PanelShowUseItem>();
        if (p && p->codeItemNow == ToInt(k) && fn(p)) return true;
    }
    return false;
}

}  // namespace

// Fills the Links slots through which other code reaches the item controls. Each assignment
// replaces the previous function, so running this again at every rebuild does not stack up hooks.
void ConnectItemPanels() {
    Links::closeItemPanels = [](TypeItems k) {
        // Collected first: removing a panel may reorder the holder's children.
        std::vector<PanelShowUseItem*> shown;
        // Returning false keeps the visit going, so every matching panel is collected and not just
        // the first.
        AnyPanelOf(k, [&](PanelShowUseItem* p) {
            shown.push_back(p);
            return false;
        });
        for (PanelShowUseItem* p : shown) p->RemovePanel(true);
    };
    Links::flightPanelOpen = [](TypeItems k) {
        // A panel counts as open while its elapsed time is below its total: 4 of 10 gives true, 10
        // of 10 gives false. The visit ends at the first one still running.
        return AnyPanelOf(k, [](PanelShowUseItem* p) { return p->runTimeCool < p->totalTime; });
    };
    Links::removeGuide = [] { ButtonItemBuy::RemoveGuide(); };
    Links::createButtonItemBuys = [] { CreateButtonItemBuys(); };
    Links::setAllowHoverbike = ApplyAllowHoverbike;
    Links::setPanelShowItem = ShowItemPanel;
    AddItemPanelsDumpSection();
}

}  // namespace td
