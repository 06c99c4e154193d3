/*
 * Resizes an element along the chosen axes to the preferred size of an enabled layout group beside
 * it, or else of a label there.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIRect.h"

namespace td {

void ContentSizeFitter::Apply() {
    UIRect* r = gameObject()->GetComponent<UIRect>();
    if (!r || (!fitWidth && !fitHeight)) return;
    Vec2 pref;
    if (const LayoutGroup* g = gameObject()->GetComponent<LayoutGroup>(); g && g->enabled()) {
        pref = g->PreferredSize();
    } else if (Label* l = gameObject()->GetComponent<Label>()) {
        pref = {l->preferredWidth(), 0};
        // Set before preferredHeight is read, so the label is asked for its height at the new
        // width.
        if (fitWidth) r->SetSizeWithCurrentAnchors(true, pref.x);
        pref.y = l->preferredHeight();
    } else {
        return;
    }
    if (fitWidth) r->SetSizeWithCurrentAnchors(true, pref.x);
    if (fitHeight) r->SetSizeWithCurrentAnchors(false, pref.y);
}

}  // namespace td
