// The pieces every screen of the main scene is built from: placed elements,
// rounded panels with soft shadows, outlined captions (plain or from the
// language tables), buttons, the coin / key / board icons drawn from
// rounded rects, and the dialog frame with its open and close motion.
// Colours come from UiPalette.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/UiPalette.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

namespace td {

struct Ui {
    World& w;

    // An element anchored to one point of its parent, with a plain size.
    GameObject* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos = {},
                        Vec2 pivot = {0.5f, 0.5f});
    // An element filling its parent.
    GameObject* Stretch(const char* name, GameObject* parent);
    // A rounded panel on the object; it takes no touches unless made clickable.
    Image* Panel(GameObject* o, Color c, float radius, bool shadow = true);
    void Disc(const char* name, GameObject* parent, Vec2 pos, float d, Color c);
    // A bar (a rounded rect) centred at pos, turned by angle degrees.
    GameObject* Bar(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color c, float angle = 0);
    Label* Text(GameObject* o, std::string text, float size, Color c = ink::kText, FontRole role = FontRole::A,
                TextAnchor align = TextAnchor::MiddleCenter, float outline = 2);
    // A translated label, in the language's first (or second) font.
    Label* Lang(GameObject* o, std::string_view key, float size, bool second = false, Color c = ink::kText);
    // A clickable surface or card; the handler runs on a click.
    Button* Clickable(GameObject* o, std::function<void()> onClick, ButtonTransition look = ButtonTransition::Scale);
    // A rounded button with a caption from the language tables.
    Button* TextButton(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color c, std::string_view key,
                       std::function<void()> onClick);
    // The close cross in a card's top right corner: a red disc with a white
    // X. The small one closes the settings and sharing cards.
    enum class CrossSize { Large, Small };
    Button* CloseCross(GameObject* card, std::function<void()> onClick, CrossSize size = CrossSize::Large,
                       const char* name = "ButtonClose");
    // Counter panel: an icon on the left, a number after it. Returns the number.
    Label* Counter(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 pivot, GameObject*& icon);

    // Icons, drawn into a 30 x 30 element (they scale with it).
    void CoinIcon(GameObject* icon);
    void KeyIcon(GameObject* icon);
    void BoardIcon(GameObject* icon);
};

// A square picture `side` pixels wide painted from a shape function over
// [0,1]^2 (y up) that gives each point's colour and cover, `samples` x
// `samples` samples a pixel so that the edges are smooth.
std::shared_ptr<const Sprite> PaintSprite(int side, int samples, const std::function<Color(float x, float y)>& shape);

// A click handler calling `op` on the object's T, if both still stand when
// it runs (a dialog's buttons may outlive the page they drive).
template <class T>
std::function<void()> On(ObjectHandle self, void (T::*op)()) {
    return [self, op] {
        if (GameObject* o = self.Get())
            if (auto* m = o->GetComponent<T>()) (m->*op)();
    };
}

// The shared open / close motion of the dialogs: they rest fully shown;
// "TriOpen" pops the card in (with the dialog sound), "TriClose" shrinks it
// away and hides the dialog at the end.
AnimatorControllerRef DialogController();

// A dialog: a full-screen dimmer (which takes touches outside the card),
// the card in the middle, the motion and its events. Starts hidden.
GameObject* Dialog(Ui& ui, const char* name, GameObject* canvas, Vec2 cardSize, GameObject*& card);

}  // namespace td
