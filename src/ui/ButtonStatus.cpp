// ButtonStatus: interactable and coloured, or not and greyed.
#include "ui/ButtonStatus.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/AnimatedButton.h"

namespace td {

void ButtonStatus::Enable() { Apply(true, enableColorBackground, enableColorText); }

void ButtonStatus::Disable() { Apply(false, disableColorBackground, disableColorText); }

void ButtonStatus::Apply(bool on, Color background, Color text) {
    // Whichever kind of button the object carries.
    if (auto* b = gameObject()->GetComponent<Button>()) b->interactable = on;
    if (auto* b = gameObject()->GetComponent<AnimatedButton>()) b->interactable = on;
    if (Graphic* g = myBackground.Get()) g->color = background;
    if (Graphic* g = myText.Get()) g->color = text;
    if (Graphic* g = myIcon.Get()) g->color = text;
}

}  // namespace td
