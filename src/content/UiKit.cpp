// The main scene's interface pieces (see UiKit.h).
#include "content/UiKit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ui/DeactiveMessageBox.h"
#include "ui/RunSupport.h"

namespace td {

// Placement is settled here and the other helpers add to the object returned. With anchor and
// pivot both {1, 1}, a pos of {-10, -10} puts the element's top right corner ten units in from the
// parent's, as CloseCross does.
GameObject* Ui::Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos, Vec2 pivot) {
    GameObject* o = w.CreateObject(name, &parent->transform());
    o->AddComponent<UIRect>()->SetPoint(anchor, size, pos, pivot);
    return o;
}

GameObject* Ui::Stretch(const char* name, GameObject* parent) {
    GameObject* o = w.CreateObject(name, &parent->transform());
    o->AddComponent<UIRect>()->SetStretch();
    return o;
}

// Touches start switched off so that decoration never blocks a button. Clickable turns them back
// on, and Dialog does so by hand for its dimmer and card.
Image* Ui::Panel(GameObject* o, Color c, float radius, bool shadow) {
    Image* img = o->AddComponent<Image>();
    img->color = c;
    img->cornerRadius = radius;
    img->shadow = shadow;
    img->shadowSoftness = 9;
    img->raycastTarget = false;
    return img;
}

// A square whose corner radius is half its side draws as a circle.
void Ui::Disc(const char* name, GameObject* parent, Vec2 pos, float d, Color c) {
    Panel(Element(name, parent, {0.5f, 0.5f}, {d, d}, pos), c, d * 0.5f, false);
}

// Half the shorter side as radius gives fully round ends: a 32 x 8 bar gets radius 4.
GameObject* Ui::Bar(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color c, float angle) {
    GameObject* o = Element(name, parent, {0.5f, 0.5f}, size, pos);
    if (angle != 0) o->transform().SetLocalEulerAngles({0, 0, angle});
    Panel(o, c, std::min(size.x, size.y) * 0.5f, false);
    return o;
}

// The size is an upper bound: best fit may shrink a long caption to half of it (26 down to 13)
// inside the element's box, on one line as wrapping is off. An outline of 0 leaves the label's own
// outline settings untouched.
Label* Ui::Text(GameObject* o, std::string text, float size, Color c, FontRole role, TextAnchor align, float outline) {
    Label* l = o->AddComponent<Label>();
    l->text = std::move(text);
    l->fontSize = size;
    l->color = c;
    l->font = FontLibrary::ForLanguage("en", role);
    l->alignment = align;
    l->wrap = false;
    l->bestFit = true;
    l->minFontSize = size * 0.5f;
    if (outline > 0) {
        l->outline = true;
        l->outlineColor = ink::kOutline;
        l->outlineWidth = outline;
    }
    return l;
}

// The label starts empty and run::SetLanguageText fills it from the key. The font role and the
// flag passed on both come from `second`, so the two have to stay in step.
Label* Ui::Lang(GameObject* o, std::string_view key, float size, bool second, Color c) {
    Label* l = Text(o, "", size, c, second ? FontRole::B : FontRole::A);
    run::SetLanguageText(LabelRef(l), key, second);
    return l;
}

Button* Ui::Clickable(GameObject* o, std::function<void()> onClick, ButtonTransition look) {
    // Looks for an Image already on the object, so Panel must come before Clickable; without one,
    // this turns no touch target on.
    if (auto* img = o->GetComponent<Image>()) img->raycastTarget = true;
    Button* b = o->AddComponent<Button>();
    b->transition = look;
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// The caption's box leaves 8 units free at either side and 4 above and below, so best fit shrinks
// a long translation before it reaches the rounded edge.
Button* Ui::TextButton(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color c, std::string_view key,
                       std::function<void()> onClick) {
    GameObject* o = Element(name, parent, {0.5f, 0.5f}, size, pos);
    Panel(o, c, 18);
    Lang(Element("Caption", o, {0.5f, 0.5f}, {size.x - 16, size.y - 8}), key, 26);
    return Clickable(o, std::move(onClick));
}

Button* Ui::CloseCross(GameObject* card, std::function<void()> onClick, CrossSize size, const char* name) {
    const bool large = size == CrossSize::Large;
    const float side = large ? 56 : 48;
    GameObject* close = Element(name, card, {1, 1}, {side, side}, {-10, -10}, {1, 1});
    Panel(close, ink::kCancel, side * 0.5f);
    const Vec2 stroke = large ? Vec2{32, 8} : Vec2{28, 7};
    // The small cross gives both strokes the same name, so a search by name cannot tell them
    // apart; the large one numbers them.
    Bar(large ? "Stroke1" : "Stroke", close, {0, 0}, stroke, ink::kText, 45);
    Bar(large ? "Stroke2" : "Stroke", close, {0, 0}, stroke, ink::kText, -45);
    return Clickable(close, std::move(onClick));
}

// The icon element comes back empty for the caller to draw into. Across the 122 wide panel the
// icon covers 10 to 40 and the number 46 to 118, growing rightwards from its left edge.
Label* Ui::Counter(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 pivot, GameObject*& icon) {
    GameObject* panel = Element(name, parent, anchor, {122, 46}, pos, pivot);
    Panel(panel, ink::kPanel, 14);
    icon = Element("Icon", panel, {0, 0.5f}, {30, 30}, {25, 0});
    return Text(Element("Count", panel, {0, 0.5f}, {72, 40}, {46, 0}, {0, 0.5f}), "0", 28, ink::kText, FontRole::A,
                TextAnchor::MiddleLeft);
}

void Ui::CoinIcon(GameObject* icon) {
    Disc("Rim", icon, {0, 0}, 30, ink::kGoldRim);
    Disc("Face", icon, {0, 0}, 24, ink::kGold);
}

// The hole is a disc in the counter panel's colour, not an opening, so it blends in on such a
// panel but would show as a spot elsewhere. The shaft starts at x = -1.5 and the ring ends at 1.5,
// an overlap that hides the joint.
void Ui::KeyIcon(GameObject* icon) {
    Disc("Ring", icon, {-7, 0}, 17, ink::kKey);
    Disc("Hole", icon, {-7, 0}, 7, ink::kPanel);
    Panel(Element("Shaft", icon, {0.5f, 0.5f}, {17, 5}, {7, 0}), ink::kKey, 2, false);
    Panel(Element("Tooth", icon, {0.5f, 0.5f}, {4, 7}, {10, -4}), ink::kKey, 1.5f, false);
}

void Ui::BoardIcon(GameObject* icon) {
    Panel(Element("Deck", icon, {0.5f, 0.5f}, {30, 12}), ink::kBoard, 6, false);
    Panel(Element("Stripe", icon, {0.5f, 0.5f}, {20, 3}), ink::kText, 1.5f, false);
}

// Calls shape side x side x samples x samples times (64 and 4 make 65536 calls), so it suits
// pictures painted once and kept. Both counts must be at least 1, as both are divided by.
std::shared_ptr<const Sprite> PaintSprite(int side, int samples, const std::function<Color(float x, float y)>& shape) {
    auto tex = std::make_shared<UITexture>();
    tex->id = NewUITextureId();
    tex->width = side;
    tex->height = side;
    tex->channels = 4;
    tex->pixels.resize(static_cast<size_t>(side) * side * 4);
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            // Colours add up by their cover, which averages over the samples.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the middle of their sub-cells: with two per side, at 0.25 and
                    // 0.75 of the pixel.
                    const float x = (px + (sx + 0.5f) / samples) / side;
                    // Texture rows run from the top.
                    const float y = 1 - (py + (sy + 0.5f) / samples) / side;
                    const Color c = shape(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* p = &tex->pixels[(static_cast<size_t>(py) * side + px) * 4];
            // Clamped before the cast, since converting an out-of-range float to a byte is
            // undefined; the 0.5 rounds to nearest.
            const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
            // Dividing by the summed cover keeps edge colours pure. With 2 x 2 samples, two of
            // them opaque red, r and a are both 2: the pixel stays full red and its alpha is 2 /
            // 4, stored as 128. Without cover the colour is 0, which avoids 0 / 0.
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / (samples * samples));
        }
    tex->version = 1;
    return Sprite::FromTexture(std::move(tex));
}

// Built on the first call and shared by all dialogs afterwards, so a change to a clip or
// transition here changes every one of them.
AnimatorControllerRef DialogController() {
    static AnimatorControllerRef shared = [] {
        auto clip = [](const char* name, float length, const char* wrap, std::vector<std::pair<float, float>> keys,
                       const char* event, float eventTime) {
            auto c = std::make_shared<AnimationClip>();
            c->name = name;
            c->length = length;
            ParseWrapMode(wrap, c->wrapMode);
            for (AnimatedProperty p : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY}) {
                AnimationTrack t;
                // Must match the name Dialog gives the card. The dimmer, being the animated object
                // itself, keeps its size.
                t.path = "Card";
                t.property = p;
                t.curve.interpolation = Interpolation::Hermite;
                for (auto [time, v] : keys) t.curve.AddKey(time, v);
                t.curve.SmoothTangents();
                c->tracks.push_back(std::move(t));
            }
            if (event) c->events.push_back(AnimationEvent{eventTime, event, "", 0, 0});
            c->Finish();
            return AnimationClipRef(c);
        };
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->name = "Dialog";
        ctrl->AddParameter("TriOpen", AnimatorParameterType::Trigger);
        ctrl->AddParameter("TriClose", AnimatorParameterType::Trigger);
        ctrl->AddState("Shown", clip("DialogShown", 1, "loop", {{0, 1}, {1, 1}}, nullptr, 0));
        // The card overshoots to 1.06 at 0.15 s before settling at 1, which makes the pop.
        ctrl->AddState("Open",
                       clip("DialogOpen", 0.22f, "once", {{0, 0.6f}, {0.15f, 1.06f}, {0.22f, 1}}, "PlayAudioShow", 0));
        // The card is still at half size when the clip ends, so it is the event at 0.16 s, not the
        // scale, that takes the dialog away.
        ctrl->AddState("Close", clip("DialogClose", 0.16f, "once", {{0, 1}, {0.16f, 0.5f}}, "DeactiveBox", 0.16f));
        ctrl->defaultState = "Shown";
        AnimatorTransition& open = ctrl->AddTransition("", "Open");
        open.conditions.push_back({"TriOpen", ConditionMode::If});
        AnimatorTransition& close = ctrl->AddTransition("", "Close");
        close.conditions.push_back({"TriClose", ConditionMode::If});
        // Open passes to Shown when its clip has played out, without a trigger. Close has no such
        // way back.
        AnimatorTransition& rest = ctrl->AddTransition("Open", "Shown");
        rest.hasExitTime = true;
        rest.exitTime = 1;
        ctrl->Finish();
        return AnimatorControllerRef(ctrl);
    }();
    return shared;
}

GameObject* Dialog(Ui& ui, const char* name, GameObject* canvas, Vec2 cardSize, GameObject*& card) {
    GameObject* d = ui.Stretch(name, canvas);
    ui.Panel(d, ink::kDim, 0, false)->raycastTarget = true;  // touches never reach the game under it
    card = ui.Element("Card", d, {0.5f, 0.5f}, cardSize, {0, 40});
    // The card takes touches too, so a tap between its buttons lands on it and not on the dimmer
    // behind.
    ui.Panel(card, ink::kCard, 26)->raycastTarget = true;
    d->AddComponent<Animator>()->runtimeAnimatorController = DialogController();
    d->AddComponent<DeactiveMessageBox>();
    d->SetActive(false);
    return d;
}

}  // namespace td
