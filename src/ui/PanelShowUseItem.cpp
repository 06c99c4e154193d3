// Use panels: opening and refreshing (ShowItemPanel), the
// timer, closing, the columns moving down, and the "itemPanels" dump.
#include "ui/PanelShowUseItem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/core/DumpValue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "runner/HeroController.h"
#include "runner/WornItems.h"
#include "ui/ButtonItemBuy.h"

namespace td {

namespace {

// The push: a quick start downward, then gravity, stopped by the row below.
constexpr float kPushSpeed = 140;  // canvas units per second
// From the push, a panel covers about 140 * 0.1 + 2000 * 0.1 * 0.1 / 2 = 24 units in the first
// tenth of a second, and its speed has grown to 340.
constexpr float kGravity = 2000;   // canvas units per second squared

// Looked up on each use, as the character can be missing; callers must allow for null.
HeroController* Runner() {
    GameObject* o = Modules::mainCharacter.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

// Refilled on every call, so asking for the open panels allocates nothing
// once it has held the most there are. Callers copy what they keep.
const std::vector<PanelShowUseItem*>& OpenPanels() {
    static std::vector<PanelShowUseItem*> out;
    out.clear();
    // Lists the holder's children whether active or not, so closed panels must not stay there.
    // Park moves them to the template's parent, which therefore has to be another object than this
    // holder.
    GameObject* holder = Modules::containMesItems.Get();
    if (!holder) return out;
    Transform& t = holder->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* o = t.GetChild(i)->gameObject();
        if (o->IsDestroyed()) continue;
        if (auto* p = o->GetComponent<PanelShowUseItem>()) out.push_back(p);
    }
    return out;
}

void SetChildImage(GameObject& panel, const char* name, const ImageRef& icon) {
    Transform* t = panel.transform().Find(name);
    Image* image = t ? t->gameObject()->GetComponent<Image>() : nullptr;
    if (image) image->sprite = icon.sprite;
}

void Fire(GameObject& o, const char* trigger) {
    if (auto* an = o.GetComponent<Animator>()) an->SetTrigger(trigger);
}

// The left column is kept for the item buttons while any are owned.
int ChooseSlot(const std::vector<PanelShowUseItem*>& open) {
    // Slots number both columns at once: even ones are left, odd ones right, and slot / 2 is the
    // row. While the left column is reserved, even slots count as used, though panels already
    // there stay.
    const bool reserved = Modules::totalHeadStart > 0 || Modules::totalScoreBooster > 0;
    const int fallback = reserved ? 1 : 0;
    if (open.empty()) return fallback;
    static std::vector<int> taken;
    taken.clear();
    for (const PanelShowUseItem* p : open) taken.push_back(p->numberSlot);
    std::sort(taken.begin(), taken.end());
    // Two past the highest taken slot always includes a free one in either column. With the left
    // reserved and 1 and 3 taken, last is 5: 0, 2 and 4 are refused, 1 and 3 are used, and 5 is
    // returned.
    const int last = taken.back() + 2;
    for (int s = 0; s <= last; ++s) {
        const bool used = std::binary_search(taken.begin(), taken.end(), s) || (reserved && s % 2 == 0);
        if (!used) return s;
    }
    return fallback;
}

// Closed panels wait here, hidden, for the next power-up of their column:
// opening a panel then clones nothing. A spare lost with its scene is
// simply not there, and a new one is cloned from the template.
std::vector<ObjectHandle>& Spares(bool right) {
    static std::vector<ObjectHandle> spares[2];
    return spares[right ? 1 : 0];
}

// Takes from the back and drops dead handles on the way. The panel returned is no longer in the
// pool, so the caller has to place it or it is lost to later calls.
GameObject* TakeSpare(bool right) {
    auto& spares = Spares(right);
    while (!spares.empty()) {
        GameObject* o = spares.back().Get();
        spares.pop_back();
        if (o && !o->IsDestroyed()) return o;
    }
    return nullptr;
}

}  // namespace

// Keeps one panel per item: picking up the same item again restarts the time of its panel, and
// only an item without one gets a new slot. The fields set at the end are what Start later works
// from.
void ShowItemPanel(TypeItems codeItem, const ImageRef& icon) {
    const std::vector<PanelShowUseItem*>& open = OpenPanels();
    for (PanelShowUseItem* p : open) {
        if (p->codeItemNow != ToInt(codeItem)) continue;
        if (auto* an = p->gameObject()->GetComponent<Animator>()) {
            // Both triggers are cleared first, so that one still waiting from before does not play
            // along with the new opening.
            an->ResetTrigger("TriOpen");
            an->ResetTrigger("TriClose");
            an->SetTrigger("TriOpen");
        }
        p->ResetTime(GetTimeItemUse(codeItem));
        return;
    }
    GameObject* holder = Modules::containMesItems.Get();
    // The slot is chosen first because its column decides which template and which pool of spares
    // are used.
    const int slot = ChooseSlot(open);
    const bool right = slot % 2 == 1;
    GameObject* templ = (right ? Modules::panelShowEatItemsRight : Modules::panelShowEatItemsLeft).Get();
    if (!holder || !templ) {
        TD_LOG_WARN("hud", "no use panel template or holder; %s runs without a panel", ToString(codeItem));
        return;
    }
    // Slot 3, for example, is the right column and row 1, so it starts one kRowHeight above slot
    // 1.
    const Vec3 at{right ? PanelShowUseItem::kRightX : PanelShowUseItem::kLeftX,
                  static_cast<float>(slot / 2) * PanelShowUseItem::kRowHeight, 0};
    PanelShowUseItem* use = nullptr;
    GameObject* panel = TakeSpare(right);
    if (panel) {
        // Last in the holder, as a new panel would be, and placed as one.
        panel->transform().SetParent(&holder->transform(), false);
        panel->transform().SetLocalPosition(at);
        // A spare takes its rotation and scale from the template again, so nothing of its last use
        // shows.
        panel->transform().SetLocalRotation(templ->transform().localRotation());
        panel->transform().SetLocalScale(templ->transform().localScale());
        // Undoes the mark that Park or PrewarmItemPanels set on the waiting panel.
        panel->MarkPrefab(false);
        use = panel->GetComponent<PanelShowUseItem>();
        // Has to come before the fields are filled in below, since it sets slot, item and time
        // back to zero.
        if (use) use->Reuse();
        panel->SetActive(true);
    } else {
        panel = templ->world().Instantiate(templ, at, Quat::Identity());
        panel->MarkPrefab(false);
        panel->SetActive(true);
        panel->transform().SetParent(&holder->transform(), false);
    }
    // Reached with null for a fresh clone, or for a spare without the component; a normal spare
    // keeps the one it has.
    if (!use) use = panel->AddComponent<PanelShowUseItem>();
    use->rightColumn = right;
    use->numberSlot = slot;
    use->codeItemNow = ToInt(codeItem);
    // This is only the range of seconds. Start draws the actual length from it through ResetTime.
    use->timeUseItem = GetTimeItemUse(codeItem);
    SetChildImage(*panel, "Icon", icon);
    if (Transform* bar = panel->transform().Find("RunTime"))
        if (auto* image = bar->gameObject()->GetComponent<Image>()) image->fillAmount = 1;
    // Only the hoverboard shows a number, one less than the stock: with totalSkis at 5 it reads 4.
    // Other items get an empty text, which also wipes the number a reused panel had.
    if (Transform* number = panel->transform().Find("Number"))
        if (auto* label = number->gameObject()->GetComponent<Label>())
            label->SetText(codeItem == TypeItems::hoverboard ? std::to_string(Modules::totalSkis - 1) : std::string{});
    Fire(*panel, "TriOpen");
}

// ---------------------------------------------------------------- the panel

void PanelShowUseItem::Start() {
    // A panel already on its row stops in the first step, because FixedUpdate never lets it go
    // below the row's height.
    Push();
    // Sets runTimeCool to 0 and would so undo a RemovePanel made before this point, which is why
    // removedEarly_ is looked at afterwards.
    ResetTime(timeUseItem);
    // A panel closed before its first step stays closed.
    if (removedEarly_) runTimeCool = totalTime;
    if (Transform* bar = transform().Find("RunTime")) imgProgressBar = bar->gameObject()->GetComponent<Image>();
}

// Tops the pool of each column up to perColumn, so it can be called again: with one spare left and
// perColumn 3 it makes two more. Panels in use are not counted.
void PrewarmItemPanels(int perColumn) {
    for (bool right : {false, true}) {
        GameObject* templ = (right ? Modules::panelShowEatItemsRight : Modules::panelShowEatItemsLeft).Get();
        if (!templ || !templ->transform().parent()) continue;
        std::erase_if(Spares(right), [](ObjectHandle h) { return !h.Get(); });  // gone with an earlier scene
        for (int i = static_cast<int>(Spares(right).size()); i < perColumn; ++i) {
            GameObject* panel = templ->world().Instantiate(templ, Vec3{}, Quat::Identity());
            panel->SetActive(false);
            panel->AddComponent<PanelShowUseItem>()->rightColumn = right;
            panel->MarkPrefab(true);
            panel->transform().SetParent(templ->transform().parent(), false);
            Spares(right).push_back(panel);
        }
    }
}

// Puts a spare back to the state of a new component and has Start run again. A field added to the
// class needs its reset here, or it carries over to the next item. rightColumn is left out, as
// ShowItemPanel sets it.
void PanelShowUseItem::Reuse() {
    StartAgain();
    numberSlot = 0;
    codeItemNow = 0;
    timeUseItem = {0, 0};
    totalTime = 0;
    runTimeCool = 0;
    imgProgressBar = {};
    handleContent = true;
    fallSpeed_ = 0;
    falling_ = false;
    closing_ = false;
    removedEarly_ = false;
}

// Returns a closed panel to the pool of its column. If the template or its parent is gone there is
// no place to keep it, and it is destroyed instead.
void PanelShowUseItem::Park() {
    GameObject* o = gameObject();
    GameObject* templ = (rightColumn ? Modules::panelShowEatItemsRight : Modules::panelShowEatItemsLeft).Get();
    if (!templ || !templ->transform().parent()) {
        o->world().Destroy(o);
        return;
    }
    o->SetActive(false);
    o->MarkPrefab(true);
    o->transform().SetParent(templ->transform().parent(), false);
    // Whoever still holds the closed panel finds it gone, as before.
    o->world().Reissue(*o);
    // Stored only after Reissue, so the pool holds a handle to the panel as it is now; one made
    // earlier would count as gone like all the others.
    Spares(rightColumn).push_back(o);
}

// Draws a length within the range, rounds it to whole seconds and turns it into fixed steps, the
// unit FixedUpdate counts in. Halves go to the even second: 10.5 becomes 10, 11.5 becomes 12.
void PanelShowUseItem::ResetTime(Vec2 newTime) {
    timeUseItem = newTime;
    const float seconds = Random::Range(newTime.x, newTime.y);
    totalTime = Modules::SecondsToTimePerFrame(static_cast<int>(std::nearbyint(seconds)));
    runTimeCool = 0;
}

// Also restarts the speed of a panel that is still falling, for instance when two rows below it
// close shortly after each other.
void PanelShowUseItem::Push() {
    falling_ = true;
    fallSpeed_ = kPushSpeed;
}

// Steps left times the step length: 150 steps of 0.02 s give 3 s. The real wait can be longer,
// since the count stands still during flights for most items.
float PanelShowUseItem::TimeLeft() const {
    return static_cast<float>(std::max(0, totalTime - runTimeCool)) * Time::fixedDeltaTime();
}

void PanelShowUseItem::FixedUpdate() {
    if (Modules::statusGame == StatusGame::over) {
        // The run's end clears the power-ups itself.
        gameObject()->world().Destroy(gameObject());
        return;
    }
    // Runs before the closing check, so a panel on its way out still settles on its row. The row
    // is worked out anew each step, which lets DestroyPanel lower the slot in mid-fall.
    if (falling_) {
        const float dt = Time::fixedDeltaTime();
        Vec3 p = transform().localPosition();
        const float floor = static_cast<float>(numberSlot / 2) * kRowHeight;
        p.y = std::max(floor, p.y - fallSpeed_ * dt);
        fallSpeed_ += kGravity * dt;
        if (p.y <= floor) falling_ = false;
        transform().SetLocalPosition(p);
    }
    if (closing_) return;
    Image* bar = imgProgressBar.Get();
    if (runTimeCool < totalTime) {
        // Jetpack and hoverbike are flights themselves; if they waited like the others, their own
        // time would never run out.
        const bool ownClock = codeItemNow == ToInt(TypeItems::jetpack) || codeItemNow == ToInt(TypeItems::hoverbike);
        const bool flight = Modules::useJumper || Modules::useRocket || Modules::useCable;
        // Other timers wait during flights, the balloon and the bonus road.
        if (ownClock || (!flight && Modules::statusGame == StatusGame::play)) runTimeCool += 1;
        if (bar && totalTime > 0)
            bar->fillAmount = static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime);
        // On the last step this does not return, so the panel starts to close in the same step
        // that uses up its time.
        if (runTimeCool < totalTime) return;
    }
    if (bar) bar->fillAmount = 0;
    SetClosePanel();
}

// Does not close at once: it makes the time look used up, and the next FixedUpdate starts the
// closing. With false the hero's power-up is left untouched in DestroyPanel.
void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    runTimeCool = totalTime;
    removedEarly_ = true;
}

// FixedUpdate and other callers may both get here; the flag makes sure that DestroyPanel is
// scheduled once per use. The 0.3 s leave time for "TriClose" to play.
void PanelShowUseItem::SetClosePanel() {
    if (closing_) return;
    closing_ = true;
    Fire(*gameObject(), "TriClose");
    Invoke("DestroyPanel", 0.3f, [this] { DestroyPanel(); });
}

// Ends the power-up, closes the gap in the column and parks the panel, in that order: the slot of
// this panel is still needed to find the ones above it.
void PanelShowUseItem::DestroyPanel() {
    if (handleContent)
        if (HeroController* hero = Runner()) {
            switch (static_cast<TypeItems>(codeItemNow)) {
                case TypeItems::sneaker:
                    hero->RemovePowerItem();
                    break;
                case TypeItems::magnet:
                    hero->RemoveMagnetItem(true);
                    break;
                case TypeItems::xpoint:
                    hero->RemoveXPointItem();
                    break;
                case TypeItems::hoverboard:
                    hero->RemoveSkisItem(true);
                    break;
                default:
                    break;  // flights end with their fall
            }
        }
    // Same parity means same column. When slot 1 closes with 3 and 5 open, they become 1 and 3 and
    // each drops one row; the other column does not move.
    for (PanelShowUseItem* other : OpenPanels()) {
        if (other == this || other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
        other->numberSlot -= 2;
        other->Push();
    }
    Park();
}

// ---------------------------------------------------------------- state dump

nlohmann::json ItemPanelsJson() {
    // A panel playing its closing animation is still listed, as it stays in the holder until it is
    // parked.
    nlohmann::json a = nlohmann::json::array();
    for (const PanelShowUseItem* p : OpenPanels()) {
        a.push_back({{"codeItem", p->codeItemNow}, {"slot", p->numberSlot}, {"timeLeft", DumpFloat(p->TimeLeft())}});
    }
    return a;
}

void AddItemPanelsDumpSection() {
    // Makes repeated calls harmless, as the section is added only the first time.
    if (StateDump::HasSection("itemPanels")) return;
    StateDump::AddSection("itemPanels", [] { return nlohmann::json{{"itemPanels", ItemPanelsJson()}}; });
}

}  // namespace td
