/*
 * Animates a list row between its two heights. A click only sets up a run (runTime, typeRun,
 * mesRun), and FixedUpdate carries it out, adding stepRun per physics step and then using one
 * further step to set the exact end height and flip statusOpen. While mesRun is set, this row
 * ignores further clicks.
 */
#include "ui/ButtonDownItem.h"

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace td {

namespace {
// The row is the button's grandparent: row / AllElements / ButDown.
GameObject* RowOf(const Component& c) {
    Transform* p = c.transform().parent();
    Transform* row = p ? p->parent() : nullptr;
    return row ? row->gameObject() : nullptr;
}

float ScreenHeight() {
    Engine* e = Engine::Current();
    const int h = e ? e->input().screenHeight() : 0;
    return h > 0 ? static_cast<float>(h) : Modules::KTCScenes.y;
}
}  // namespace

void ButtonDownItem::Start() {
    if (ScrollView* s = myScrollrect.Get()) {
        originElas = s->elasticity;
        originDeceler = s->decelerationRate;
    }
    // With the defaults this is (160 - 80) / 10 = 8 per step; a timeRun of zero leaves no steps,
    // so FixedUpdate goes straight to the end height.
    stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0;
    if (GameObject* row = RowOf(*this)) layoutEdit = row->GetComponent<LayoutElement>();
    started_ = true;
}

void ButtonDownItem::StartClosing() {
    runTime = 0;
    typeRun = -1;
    mesRun = true;
}

void ButtonDownItem::ButtonClick(float touchY) {
    if (!statusOpen) {
        ButtonDown(touchY);
    } else if (!mesRun) {
        StartClosing();
    }
}

void ButtonDownItem::ButtonUp() {
    if (!mesRun) StartClosing();
}

void ButtonDownItem::ButtonDown(float touchY) {
    if (mesRun) return;
    // The scroll view's own values must be stored before they are zeroed below, since FixedUpdate
    // restores them from originElas and originDeceler.
    if (!started_) Start();
    runTime = 0;
    typeRun = 1;
    mesRun = true;
    if (ScrollView* s = myScrollrect.Get()) {
        s->elasticity = 0;
        s->decelerationRate = 0;
    }
    // Scales the touch to reference pixels: on a screen twice as tall as KTCScenes.y, a touch at
    // 300 compares as 150.
    pullUp = touchY * Modules::KTCScenes.y / ScreenHeight() < pointWorld;
    GameObject* list = listItems.Get();
    if (!list) return;
    Transform& rows = list->transform();
    for (int i = 0; i < rows.childCount(); ++i) {
        Transform* all = rows.GetChild(i)->Find("AllElements");
        Transform* button = all ? all->Find("ButDown") : nullptr;
        auto* other = button ? button->gameObject()->GetComponent<ButtonDownItem>() : nullptr;
        if (other && other != this && other->statusOpen && !other->mesRun) other->StartClosing();
    }
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun) return;
    LayoutElement* row = layoutEdit.Get();
    if (runTime < timeRun) {
        ++runTime;
        const float step = stepRun * static_cast<float>(typeRun);
        // A negative preferredHeight counts as not set, so growth starts from the collapsed
        // height.
        if (row) row->preferredHeight = (row->preferredHeight < 0 ? minHeightItem : row->preferredHeight) + step;
        // statusOpen stays false until opening ends, so the content moves by the same step as the
        // row, and only while opening.
        if (!statusOpen && pullUp)
            if (GameObject* content = objParent.Get()) {
                Vec3 p = content->transform().localPosition();
                p.y += step;
                content->transform().SetLocalPosition(p);
            }
        return;
    }
    if (typeRun > 0) {
        if (row) row->preferredHeight = maxHeightItem;
        statusOpen = true;
        if (ScrollView* s = myScrollrect.Get()) {
            s->elasticity = originElas;
            s->decelerationRate = originDeceler;
        }
    } else {
        if (row) row->preferredHeight = minHeightItem;
        statusOpen = false;
    }
    pullUp = false;
    mesRun = false;
}

}  // namespace td
