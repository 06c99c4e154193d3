// The interface system: lays out every canvas, routes this frame's pointer
// events to the topmost element under them, and builds the draw list.
//
// It runs in the engine's Input phase, before any game code of the frame, so
// a touch that lands on a button is known as such when the game reads input
// (IsPointerOverUI). Draw order is the canvases' sortingOrder, then the
// hierarchy (parents before children, siblings in order); touches go the
// other way round and stop at the first raycast target hit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UIDrawBuilder.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIMath.h"

namespace td {

class Engine;
class Canvas;
class GameObject;
class Graphic;
class UIGradient;
class UIRect;

// One element a player can see and touch, as a test script finds it.
struct UIElementInfo {
    GameObject* object = nullptr;
    std::string name;
    std::string kind;  // "button", "toggle", "slider", "scroll", "surface", "control"
    std::string text;  // the element's own label, or the first one inside it, without tags
    Color textColor;   // that label's colour
    bool hasLabel = false;
    Rect2 screenRect;  // pixels, y up, clipped to the screen and any mask
    bool interactable = false;
};

class UISystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem* Current();

    // A fixed screen size in pixels; {0, 0} follows the input's screen size.
    void SetScreenSize(Vec2 pixels) { fixedScreen_ = pixels; }
    Vec2 screenSize() const;
    // Movement (pixels) after which a press becomes a drag.
    float dragThreshold = 10;

    // Right-to-left languages read the interface as its mirror image: the
    // game names a function that says whether the language in use is one,
    // asked at every layout pass, so a change of language turns every
    // screen at the next layout. None (the default): left to right.
    static void SetRightToLeft(bool (*isRightToLeft)());
    static bool RightToLeft();

    // The Input-phase work: layout, then this frame's pointer events, then
    // the held reports. Registered with the engine; public for tests.
    void Tick();
    // Layout groups, fitters and every element's screen placement.
    void UpdateLayout();
    // The frame's interface, after the game has run (call before rendering).
    void BuildDrawList(UIDrawList& out);

    // Topmost raycast target under a screen point (pixels, y up), or nullptr.
    GameObject* Raycast(Vec2 screenPos);
    // The finger's current (or just lifted) press began on an interface
    // element other than a touch surface: the game should not read it as a
    // swipe or tap of its own.
    bool IsPointerOverUI(int finger) const;
    // The object that took the finger's press, if any.
    GameObject* PressedObject(int finger) const;
    // Every element on screen now that takes touches (it or a component on
    // it handles a pointer event), in draw order. Hidden, fully faded,
    // masked-off and off-screen elements are left out. Lays out first.
    std::vector<UIElementInfo> VisibleElements();
    // The same, without laying out again: each element where the last
    // layout that reached it put it (in the window, the frame on screen;
    // headless, the frame's start). One never laid out is not among them.
    std::vector<UIElementInfo> LaidOutElements();
    // The same as the state dump's "ui" section: [{"name", "kind", "text",
    // "rect": [x, y, w, h], "interactable"}], rects in screen pixels with the
    // origin at the bottom left, as scripts give touches.
    nlohmann::json VisibleElementsJson();
    // Every label with text on screen now, in draw order, as the state
    // dump's "texts" section: [{"name", "text", "rect", "textRect", "size",
    // "align"}]: the label's rect, the box its lines fill (screen pixels,
    // origin at the bottom left), the font size shown after any shrinking
    // (canvas units) and the side the lines keep to ("left", "center",
    // "right"; swapped from the label's own while mirrored).
    nlohmann::json VisibleTextsJson();

private:
    struct Node {
        GameObject* obj;
        UIRect* rect;
        Graphic* graphic;
        const UIGradient* gradient;
        Affine2 m;
        Rect2 local;
        Rect2 clip;
        bool hasClip;
        bool blocks;
        float alpha;
        float ppu;
        bool mirrored;
    };
    struct Pointer {
        int finger = 0;
        ObjectHandle press, drag, held;
        Vec2 pressPos{}, pos{};
        bool dragging = false, eligible = true, overUI = false, ended = false;
    };

    // The draw and touch order; `place` lays everything out anew, else the
    // elements keep the placement of the last layout.
    void Rebuild(bool place = true);
    void ApplyLayout(GameObject* o);
    void Walk(GameObject* o, const Affine2& parentM, const Rect2& parentRect, bool hasClip, const Rect2& clip,
              float alpha, bool blocks, float ppu, bool place, bool mirror);
    // The elements that take touches, from the nodes as they stand.
    std::vector<UIElementInfo> Elements();
    int HitTest(Vec2 p) const;
    void HandleEvent(const PointerEvent& e);
    Pointer* FindPointer(int finger);
    const Pointer* FindPointer(int finger) const;
    PointerEventData EventData(const Pointer& p, Vec2 delta, GameObject* hit) const;

    Engine& engine_;
    int systemId_ = 0;
    UISystem* previous_ = nullptr;
    Vec2 fixedScreen_{0, 0};
    Rect2 screenRect_{};
    std::vector<Canvas*> canvases_;
    std::vector<Node> nodes_;
    std::vector<Pointer> pointers_;
    UIDrawBuilder builder_;
};

}  // namespace td
