/*
 * Lays out the element trees of the active canvases, routes touches to the components on them, and
 * fills the draw list and the state dump. Rebuild flattens the trees into nodes_, parents before
 * children and lower canvases first. Drawing reads that list forwards and hit testing reads it
 * backwards, so what is drawn last is touched first. Tick rebuilds once per frame, then feeds the
 * frame's pointer events through HandleEvent and calls the held handlers. HitTest and Elements
 * work on nodes_ as it stands, so a Rebuild has to come before them.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/DumpValue.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchSurface.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/UIRect.h"

namespace td {

namespace {

// Systems nest: the constructor saves the old value in previous_ and the destructor puts it back,
// so they have to be destroyed in the reverse order of their creation.
UISystem* gCurrent = nullptr;
// Null means left to right. The function is asked again at each Rebuild, so a change of language
// shows in the next layout.
bool (*gRightToLeft)() = nullptr;

// The nearest object, from o up, with a live component handling H.
template <class H>
GameObject* FindHandler(GameObject* o) {
    // Disabled components are passed over, so a touch on a disabled control can go to an ancestor
    // that handles H. A null o gives null, which lets HandleEvent pass on a miss unchecked.
    for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        for (const auto& c : o->components())
            if (c->IsActiveAndEnabled() && ComponentCast<H>(c.get())) return o;
    return nullptr;
}

// A live component that takes pointer events of any kind.
bool TakesTouches(const Component* c) {
    // A handler interface missing from this list would leave its components out of Elements and
    // out of the search for what takes a tap.
    return c->IsActiveAndEnabled() &&
           (ComponentCast<const IPointerDownHandler>(c) || ComponentCast<const IPointerUpHandler>(c) ||
            ComponentCast<const IPointerClickHandler>(c) || ComponentCast<const IPointerHeldHandler>(c) ||
            ComponentCast<const IDragHandler>(c));
}

bool TakesTouches(const GameObject* o) {
    for (const auto& c : o->components())
        if (TakesTouches(c.get())) return true;
    return false;
}

// What kind of control an element is, and whether its own flags (and the
// canvas groups above it) let it answer.
void DescribeControl(const GameObject* o, UIElementInfo& out) {
    // Defaults for a touch component of no known kind. The first button, toggle, slider or scroll
    // view in component order settles the answer and returns; a surface or unknown handler lets
    // the loop go on, so a later known control still overrides it.
    out.kind = "control";
    out.interactable = true;
    for (const auto& k : o->components()) {
        const Component* c = k.get();
        if (!TakesTouches(c)) continue;
        if (const auto* b = ComponentCast<const Button>(c)) {
            out.kind = "button";
            out.interactable = b->IsInteractable();
            return;
        }
        if (const auto* t = ComponentCast<const Toggle>(c)) {
            out.kind = "toggle";
            out.interactable = t->interactable && InteractableInGroups(t);
            return;
        }
        if (const auto* s = ComponentCast<const Slider>(c)) {
            out.kind = "slider";
            out.interactable = s->interactable && InteractableInGroups(s);
            return;
        }
        if (ComponentCast<const ScrollView>(c)) {
            out.kind = "scroll";
            out.interactable = InteractableInGroups(c);
            return;
        }
        if (ComponentCast<const TouchSurface>(c)) out.kind = "surface";
        out.interactable = InteractableInGroups(c);
    }
}

// The first non-empty label on the object or under it, depth first.
const Label* FirstLabel(GameObject* o) {
    // activeSelf is enough, because the search goes down from the element and leaves out an
    // inactive child with all that is under it.
    if (!o->activeSelf()) return nullptr;
    if (const Label* l = o->GetComponent<Label>(); l && l->enabled() && !l->text.empty()) return l;
    Transform& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (const Label* l = FirstLabel(t.GetChild(i)->gameObject())) return l;
    return nullptr;
}

// Calls f on each live component of o that handles H, in component order, not just on the first.
// Null and destroyed objects are accepted, so callers can pass the result of a handle's Get()
// directly.
template <class H, class F>
void Send(GameObject* o, F&& f) {
    if (!o || o->IsDestroyed()) return;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (H* h = ComponentCast<H>(c)) f(*h);
        // The handler just called may have destroyed the object, so its other components get
        // nothing more.
        if (o->IsDestroyed()) return;
    }
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
    previous_ = gCurrent;
    gCurrent = this;
    // The callback captures this, so the id is kept for the destructor to remove it.
    systemId_ = engine_.AddSystem(Engine::Phase::Input, [this] { Tick(); });
    // Whatever interface system is current answers; registering again
    // just keeps the section where it is.
    StateDump::AddSection("ui", [] {
        UISystem* s = Current();
        return nlohmann::json{{"ui", s ? s->VisibleElementsJson() : nlohmann::json::array()}};
    });
    StateDump::AddSection("texts", [] {
        UISystem* s = Current();
        return nlohmann::json{{"texts", s ? s->VisibleTextsJson() : nlohmann::json::array()}};
    });
}

// The dump sections look up Current() when they run and hold no pointer to this system. They can
// therefore stay while an outer system takes over, and go only with the last one.
UISystem::~UISystem() {
    engine_.RemoveSystem(systemId_);
    gCurrent = previous_;
    if (!gCurrent) {
        StateDump::RemoveSection("ui");
        StateDump::RemoveSection("texts");
    }
}

UISystem* UISystem::Current() { return gCurrent; }

void UISystem::SetRightToLeft(bool (*isRightToLeft)()) { gRightToLeft = isRightToLeft; }

bool UISystem::RightToLeft() { return gRightToLeft && gRightToLeft(); }

Vec2 UISystem::screenSize() const {
    // The fixed size counts only when both of its sides are positive; otherwise the size comes
    // from the input.
    if (fixedScreen_.x > 0 && fixedScreen_.y > 0) return fixedScreen_;
    return {static_cast<float>(engine_.input().screenWidth()), static_cast<float>(engine_.input().screenHeight())};
}

void UISystem::ApplyLayout(GameObject* o) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    Transform& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) ApplyLayout(t.GetChild(i)->gameObject());
    // Children are sized first, so a fitter sees their final sizes.
    if (ContentSizeFitter* f = o->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Apply();
    // The group runs after the fitter of the same object, so a size set by the fitter is already
    // in place when the children are arranged.
    if (LayoutGroup* g = o->GetComponent<LayoutGroup>(); g && g->enabled()) g->Apply();
}

// Appends a node for o and then its children, so a parent is drawn under them. Clip, alpha, blocks
// and mirror go down as arguments, which keeps a change made for one branch away from its
// siblings. An inactive object drops its whole subtree.
void UISystem::Walk(GameObject* o, const Affine2& parentM, const Rect2& parentRect, bool hasClip, const Rect2& clip,
                    float alpha, bool blocks, float ppu, bool place, bool mirror) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    Node n{};
    n.obj = o;
    n.rect = nullptr;
    n.graphic = nullptr;
    n.gradient = nullptr;
    const CanvasGroup* group = nullptr;
    bool mask = false;
    for (const auto& c : o->components()) {
        Component* k = c.get();
        // The first rect and the first graphic win, but the last enabled gradient and group do. A
        // graphic is recorded even when disabled, so the users of nodes_ check enabled()
        // themselves.
        if (!n.rect) n.rect = ComponentCast<UIRect>(k);
        if (!n.graphic) n.graphic = ComponentCast<Graphic>(k);
        if (auto* g = ComponentCast<UIGradient>(k); g && g->enabled()) n.gradient = g;
        if (auto* g = ComponentCast<CanvasGroup>(k); g && g->enabled()) group = g;
        if (auto* m = ComponentCast<RectMask>(k); m && m->enabled()) mask = true;
    }
    // With place false nothing is computed or written; the element is read back from its UIRect.
    if (n.rect && !place) {
        // Where the last layout that reached it put it.
        n.m = n.rect->toScreen_;
        n.local = n.rect->lastRect_;
    } else if (n.rect) {
        Rect2 lr = n.rect->LocalRectIn(parentRect);
        Transform& t = o->transform();
        Vec3 lp = t.localPosition(), ls = t.localScale();
        Vec2 pos = n.rect->PivotPositionIn(parentRect) + Vec2{lp.x, lp.y};
        float rz = t.localEulerAngles().z;
        if (mirror) {
            // The mirror image in the parent: the pivot reflected across the
            // parent's middle, the rect reflected about the pivot, and a
            // turn the other way, so shapes built of turned parts mirror
            // whole. Children are placed in this rect, mirrored again.
            pos.x = parentRect.min.x + parentRect.max.x - pos.x;
            // With a parent spanning -240..240, a pivot at x = -100 moves to 100, and a rect of
            // -20..80 about the pivot becomes -80..20.
            lr = Rect2{{-lr.max.x, lr.min.y}, {-lr.min.x, lr.max.y}};
            // An element that keeps its inside left to right also keeps its direction of turn.
            if (!n.rect->keepLeftToRight) rz = -rz;
        }
        // The factors act from right to left: scale about the pivot, which is the local origin,
        // then turn, then move into the parent. Another order would scale or turn the offset too.
        Affine2 local = Affine2::Translate(pos);
        if (rz != 0) local = local * Affine2::Rotate(rz);
        Vec2 vs = n.rect->visualScale;
        if (ls.x != 1 || ls.y != 1 || vs.x != 1 || vs.y != 1)
            local = local * Affine2::Scale({ls.x * vs.x, ls.y * vs.y});
        // The root map scales canvas units to pixels, so this product leads from local units
        // straight to the screen.
        n.m = parentM * local;
        n.local = lr;
        n.rect->toScreen_ = n.m;
        n.rect->lastRect_ = lr;
        n.rect->mirrored_ = mirror && !n.rect->keepLeftToRight;
    } else {
        // An object without a UIRect adds no placement: its own Transform is not used, and its
        // children are laid out in the parent's rect.
        n.m = parentM;
        n.local = parentRect;
    }
    // Groups add up on the way down: alphas of 0.5 inside 0.5 give 0.25, and once a group stops
    // blocking raycasts no group below it can turn that on again.
    if (group) {
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    if (mask) {
        // Never wider than the screen: a mask scrolled off it hides all.
        Rect2 b = n.m.Bounds(n.local).Intersect(screenRect_);
        // Nested masks intersect, so a clip can only shrink on the way down. A turned mask clips
        // to its bounding box on screen, and the clip also applies to the mask's own graphic.
        if (hasClip) b = b.Intersect(clip);
        n.clip = b;
        n.hasClip = true;
    } else {
        n.clip = clip;
        n.hasClip = hasClip;
    }
    n.alpha = alpha;
    n.blocks = blocks;
    // The canvas scale alone; the scales of the elements on the way are in n.m.
    n.ppu = ppu;
    // Without a new layout the element keeps the side the last one gave it.
    n.mirrored = n.rect ? (place ? mirror && !n.rect->keepLeftToRight : n.rect->mirrored_) : mirror;
    nodes_.push_back(n);
    const Affine2 m = n.m;
    const Rect2 lr = n.local, cl = n.clip;
    const bool hc = n.hasClip;
    Transform& t = o->transform();
    // Children get n.mirrored and not mirror, so under a keepLeftToRight element the whole subtree
    // is laid out unmirrored without setting the flag itself.
    for (int i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i)->gameObject(), m, lr, hc, cl, alpha, blocks, ppu, place, n.mirrored);
}

// Refills nodes_ for the current state of the scene. With place false it sets no screen size, runs
// no fitters or groups and leaves the UIRects as they are. The nodes hold plain object pointers,
// so the list should not be relied on after objects have been destroyed.
void UISystem::Rebuild(bool place) {
    Vec2 screen = screenSize();
    if (place) Canvas::SetScreenSize(screen);
    screenRect_ = {{0, 0}, screen};
    canvases_.clear();
    // A canvas nested in another is not a start point; Walk reaches it as an ordinary child.
    for (Canvas* c : Canvas::All())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) canvases_.push_back(c);
    // Insertion sort: stable, no allocation, a handful of canvases.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    // Runs before any Walk, because Walk places elements from the sizes and positions that fitters
    // and groups may change.
    if (place)
        for (Canvas* c : canvases_) ApplyLayout(c->gameObject());
    nodes_.clear();
    const bool rtl = RightToLeft();
    for (Canvas* c : canvases_) {
        GameObject* o = c->gameObject();
        float k = c->scaleFactor();
        Rect2 cr = c->CanvasRect();
        // Canvas units to pixels: with a factor of 2, the point (10, 5) lands on pixel (20, 10).
        Affine2 m = Affine2::Scale({k, k});
        // The canvas itself: the whole screen.
        Node n{};
        n.obj = o;
        n.rect = o->GetComponent<UIRect>();
        n.graphic = o->GetComponent<Graphic>();
        n.gradient = nullptr;
        n.m = m;
        n.local = cr;
        n.clip = {};
        n.hasClip = false;
        n.blocks = true;
        n.alpha = 1;
        n.ppu = k;
        // The screen is its own mirror image: the canvas stays, its
        // children take their mirrored places.
        n.mirrored = rtl && !(n.rect && n.rect->keepLeftToRight);
        // Plain assignment, as a root canvas has no group above it to combine with.
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            n.alpha = g->alpha;
            n.blocks = g->blocksRaycasts;
        }
        if (n.rect && place) {
            n.rect->toScreen_ = m;
            n.rect->lastRect_ = cr;
            n.rect->mirrored_ = n.mirrored;
        } else if (n.rect) {
            n.mirrored = n.rect->mirrored_;
        }
        nodes_.push_back(n);
        Transform& t = o->transform();
        for (int i = 0; i < t.childCount(); ++i)
            Walk(t.GetChild(i)->gameObject(), m, cr, false, {}, n.alpha, n.blocks, k, place, n.mirrored);
    }
}

void UISystem::UpdateLayout() { Rebuild(); }

// Index in nodes_ of the topmost element at p (screen pixels, y up), or -1. Alpha is not looked
// at, so a fully transparent graphic still takes touches unless raycastTarget or a group's
// blocksRaycasts is off.
int UISystem::HitTest(Vec2 p) const {
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        if (!n.graphic || !n.blocks || !n.graphic->raycastTarget || !n.graphic->enabled()) continue;
        if (n.hasClip && !n.clip.Contains(p)) continue;
        // The point is taken into local space and not compared with screen bounds, so a turned
        // element is hit on its real shape.
        Affine2 inv = n.m.Inverse();
        // Inverse gives an all-zero map for an element scaled to 0, which thus cannot be hit.
        if (inv.Determinant() == 0) continue;
        if (n.local.Contains(inv.Apply(p))) return static_cast<int>(i);
    }
    return -1;
}

std::vector<UIElementInfo> UISystem::VisibleElements() {
    Rebuild();
    return Elements();
}

// Reports the elements where the last layout left them, so asking does not move anything.
std::vector<UIElementInfo> UISystem::LaidOutElements() {
    Rebuild(false);
    return Elements();
}

std::vector<UIElementInfo> UISystem::Elements() {
    std::vector<UIElementInfo> out;
    for (const Node& n : nodes_) {
        if (!n.rect || n.alpha <= 0 || !TakesTouches(n.obj)) continue;
        // Only the part on screen and inside the clip is reported. An element spanning x 100..300
        // under a clip that ends at 200 is listed as 100..200, and the tap test below is made at
        // 150.
        Rect2 r = n.m.Bounds(n.local).Intersect(screenRect_);
        if (n.hasClip) r = r.Intersect(n.clip);
        if (r.IsEmpty()) continue;
        UIElementInfo e;
        e.object = n.obj;
        e.name = n.obj->name();
        e.screenRect = r;
        DescribeControl(n.obj, e);
        if (const Label* l = FirstLabel(n.obj)) {
            RichText plain;
            ParseRichText(l->text, plain);
            e.text = plain.plain;
            e.textColor = l->color;
            e.hasLabel = true;
        }
        // Interactable means a tap at the centre reaches this element: its
        // own flags allow it, and nothing drawn above (a dialog, a cover)
        // takes the touch first.
        if (e.interactable) {
            // The topmost graphic is often a child, such as a button's label. The loop climbs from
            // it to the first object that takes touches, and the element counts as interactable
            // when that object is itself. With no hit, taker stays null and the answer is false.
            const int hit = n.blocks ? HitTest(r.center()) : -1;
            GameObject* taker = nullptr;
            for (GameObject* o = hit >= 0 ? nodes_[hit].obj : nullptr; o && !taker;
                 o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
                if (TakesTouches(o)) taker = o;
            e.interactable = taker == n.obj;
        }
        out.push_back(std::move(e));
    }
    return out;
}

nlohmann::json UISystem::VisibleElementsJson() {
    nlohmann::json list = nlohmann::json::array();
    // A label's colour as a player reads it: "#rrggbb" (alpha left out).
    auto hex = [](const Color& c) {
        // Clamping first keeps each channel to two digits, so '#', six digits and the terminator
        // just fit in buf. 0.5 gives 127.5, rounded to 128, or "80".
        auto byte = [](float v) { return static_cast<unsigned>(std::lround(Clamp01(v) * 255)); };
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
        return std::string(buf);
    };
    for (const UIElementInfo& e : VisibleElements()) {
        const Rect2& r = e.screenRect;
        // The rect is x, y, width, height in pixels with y up. textColor is null when there is no
        // label, to tell that from a black one.
        list.push_back({{"name", e.name},
                        {"kind", e.kind},
                        {"text", e.text},
                        {"textColor", e.hasLabel ? nlohmann::json(hex(e.textColor)) : nlohmann::json(nullptr)},
                        {"rect", {DumpFloat(r.min.x), DumpFloat(r.min.y), DumpFloat(r.width()), DumpFloat(r.height())}},
                        {"interactable", e.interactable}});
    }
    return list;
}

nlohmann::json UISystem::VisibleTextsJson() {
    Rebuild();
    auto rectJson = [](const Rect2& r) {
        return nlohmann::json{DumpFloat(r.min.x), DumpFloat(r.min.y), DumpFloat(r.width()), DumpFloat(r.height())};
    };
    // Indexed by the label's alignment value modulo 3, so the order here must follow that enum.
    static const char* const kSides[3] = {"left", "center", "right"};
    nlohmann::json list = nlohmann::json::array();
    for (const Node& n : nodes_) {
        auto* l = n.graphic ? ComponentCast<Label>(n.graphic) : nullptr;
        if (!l || !l->enabled() || n.alpha <= 0 || l->color.a <= 0 || l->text.empty()) continue;
        // Decides only whether the text is listed; the rects reported further down are not
        // clipped.
        Rect2 shown = n.m.Bounds(n.local).Intersect(screenRect_);
        if (n.hasClip) shown = shown.Intersect(n.clip);
        if (shown.IsEmpty()) continue;
        // Rect, scale and mirroring are set as in BuildDrawList, so the text is measured under the
        // conditions it is drawn with. The box comes back in local units and is mapped to the
        // screen below.
        UIDrawContext ctx;
        ctx.rect = n.local;
        ctx.pixelsPerUnit = n.ppu;
        ctx.mirrored = n.mirrored;
        const Rect2 box = l->TextBounds(ctx);
        RichText plain;
        ParseRichText(l->shownText(), plain);
        list.push_back({{"name", n.obj->name()},
                        {"text", plain.plain},
                        {"rect", rectJson(n.m.Bounds(n.local))},
                        {"textRect", rectJson(box.IsEmpty() ? box : n.m.Bounds(box))},
                        {"size", DumpFloat(l->shownFontSize())},
                        {"align", kSides[static_cast<int>(l->shownAlignment()) % 3]}});
    }
    return list;
}

// Returns the object of the topmost graphic, which need not have a handler itself.
GameObject* UISystem::Raycast(Vec2 p) {
    Rebuild();
    int i = HitTest(p);
    return i >= 0 ? nodes_[i].obj : nullptr;
}

// The result points into pointers_ and is lost when that vector grows or is erased from. Ended
// pointers are still found until the next Tick.
UISystem::Pointer* UISystem::FindPointer(int finger) {
    for (Pointer& p : pointers_)
        if (p.finger == finger) return &p;
    return nullptr;
}

const UISystem::Pointer* UISystem::FindPointer(int finger) const {
    for (const Pointer& p : pointers_)
        if (p.finger == finger) return &p;
    return nullptr;
}

// Settled at the press and kept while the finger moves, whatever it passes over.
bool UISystem::IsPointerOverUI(int finger) const {
    const Pointer* p = FindPointer(finger);
    return p && p->overUI;
}

// Null as well once a drag on another object has taken the touch.
GameObject* UISystem::PressedObject(int finger) const {
    const Pointer* p = FindPointer(finger);
    return p ? p->press.Get() : nullptr;
}

// A snapshot: callers update the pointer's flags first, and what a handler changes in it is not
// written back to the pointer.
PointerEventData UISystem::EventData(const Pointer& p, Vec2 delta, GameObject* hit) const {
    PointerEventData e;
    e.finger = p.finger;
    e.position = p.pos;
    e.delta = delta;
    e.pressPosition = p.pressPos;
    e.dragging = p.dragging;
    e.eligibleForClick = p.eligible;
    e.pressed = p.press;
    e.hit = hit;
    return e;
}

// Runs one finger through press, moves and release. The press picks the press, drag and held
// targets separately, each the nearest handler from the hit object up, so a button inside a scroll
// view can take the press while the scroll view waits for a drag.
void UISystem::HandleEvent(const PointerEvent& ev) {
    Pointer* p = FindPointer(ev.finger);
    if (ev.phase == TouchPhase::Began) {
        if (p && !p->ended) {
            // A press with no release seen: finish the old one quietly.
            PointerEvent cancel{ev.finger, TouchPhase::Canceled, p->pos};
            HandleEvent(cancel);
            p = FindPointer(ev.finger);
        }
        // A finger that lifted earlier in the same frame still has its ended record, which is
        // reset and used again.
        if (!p) {
            pointers_.push_back({});
            p = &pointers_.back();
        }
        *p = Pointer{};
        p->finger = ev.finger;
        p->pos = p->pressPos = ev.position;
        int hit = HitTest(ev.position);
        GameObject* hitObj = hit >= 0 ? nodes_[hit].obj : nullptr;
        // A component that handles clicks but not presses must still become the pressed object, or
        // the release would find nothing to click.
        GameObject* press = FindHandler<IPointerDownHandler>(hitObj);
        if (!press) press = FindHandler<IPointerClickHandler>(hitObj);
        p->press = press;
        p->drag = FindHandler<IDragHandler>(hitObj);
        p->held = FindHandler<IPointerHeldHandler>(hitObj);
        // A press taken by an object with a TouchSurface does not count as being over the
        // interface.
        p->overUI = hitObj && !(press && press->GetComponent<TouchSurface>());
        PointerEventData e = EventData(*p, {}, hitObj);
        Send<IDragHandler>(p->drag.Get(), [&](IDragHandler& h) { h.OnInitializePotentialDrag(e); });
        Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        return;
    }
    if (!p || p->ended) return;  // a move or lift with no press: ignore
    // Must be taken before the stored position is overwritten.
    Vec2 delta = ev.position - p->pos;
    p->pos = ev.position;
    if (ev.phase == TouchPhase::Moved || ev.phase == TouchPhase::Stationary) {
        GameObject* drag = p->drag.Get();
        // Measured in a straight line from the press, so small movements back and forth do not add
        // up to a drag.
        if (drag && !p->dragging && (p->pos - p->pressPos).Length() >= dragThreshold) {
            p->dragging = true;
            PointerEventData e = EventData(*p, delta, nullptr);
            Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(e); });
            // An object that handles both press and drag keeps its press, its held calls and its
            // chance of a click.
            if (GameObject* press = p->press.Get(); press != drag) {
                // The drag takes the touch: the press ends without a click.
                Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                p->eligible = false;
                p->press = {};
                p->held = {};
            }
        }
        // The move that starts a drag also delivers the first OnDrag, with the same delta.
        if (p->dragging) {
            PointerEventData e = EventData(*p, delta, nullptr);
            Send<IDragHandler>(p->drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
        }
        return;
    }
    // Ended or canceled.
    int hit = HitTest(ev.position);
    GameObject* hitObj = hit >= 0 ? nodes_[hit].obj : nullptr;
    PointerEventData e = EventData(*p, delta, hitObj);
    GameObject* press = p->press.Get();
    // Sent for a cancel too, so a pressed control can let go; the click below needs a real lift.
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The click handler is looked up from the object under the finger, so lifting over a child of
    // the pressed object still clicks it, while lifting elsewhere does not.
    if (ev.phase == TouchPhase::Ended && p->eligible && press && FindHandler<IPointerClickHandler>(hitObj) == press)
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (p->dragging) Send<IDragHandler>(p->drag.Get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
    p = FindPointer(ev.finger);  // handlers may have run events of their own
    if (p) {
        // Marked and not erased, so IsPointerOverUI and PressedObject still answer for this finger
        // during the rest of the frame.
        p->ended = true;
        p->dragging = false;
        p->held = {};
    }
}

void UISystem::Tick() {
    // Lifts of the last frame are forgotten now.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.ended; }),
                    pointers_.end());
    // One layout serves all events of the frame: what a handler moves or opens is hit at its new
    // place from the next rebuild on.
    Rebuild();
    for (const PointerEvent& e : engine_.input().events()) HandleEvent(e);
    // Goes by index, and p is not used after Send, since a handler may change pointers_. A press
    // that began in this frame gets its first held call here too.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        Pointer& p = pointers_[i];
        if (p.ended) continue;
        GameObject* h = p.held.Get();
        if (!h) continue;
        PointerEventData e = EventData(p, {}, nullptr);
        Send<IPointerHeldHandler>(h, [&](IPointerHeldHandler& k) { k.OnPointerHeld(e); });
    }
}

// Lays out again, so that changes made since Tick are drawn in this frame.
void UISystem::BuildDrawList(UIDrawList& out) {
    Rebuild();
    builder_.Begin(out, screenSize());
    for (const Node& n : nodes_) {
        if (!n.graphic || !n.graphic->enabled() || n.alpha <= 0) continue;
        // The builder keeps its transform and clip between calls, so both are set anew for each
        // graphic, even when it has no clip.
        builder_.SetTransform(n.m);
        builder_.SetClip(n.hasClip, n.clip);
        UIDrawContext ctx;
        ctx.rect = n.local;
        ctx.pixelsPerUnit = n.ppu;
        ctx.alpha = n.alpha;
        ctx.gradient = n.gradient;
        ctx.mirrored = n.mirrored;
        n.graphic->Populate(builder_, ctx);
    }
    builder_.End();
}

}  // namespace td
