// Shared helpers of the interface tests: a headless engine with the
// interface system, element builders, scripted touches, and draw-list maths.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace td::test {

class UIFixture : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::unique_ptr<UISystem> ui = std::make_unique<UISystem>(*engine);
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override { MakeCanvas(480, 800); }
    void TearDown() override {
        ui.reset();
        engine.reset();
    }

    void MakeCanvas(int w, int h) {
        engine->input().SetScreenSize(w, h);
        canvasObj = engine->world().CreateObject("Canvas");
        canvas = canvasObj->AddComponent<Canvas>();
    }

    // An image at a point anchor of its parent (the canvas by default).
    GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr, Vec2 anchor = {0, 0}) {
        GameObject* o = engine->world().CreateObject(name, &(parent ? parent : canvasObj)->transform());
        UIRect* r = o->AddComponent<UIRect>();
        r->SetPoint(anchor, size, pos, {0, 0});
        o->AddComponent<Image>();
        return o;
    }

    void Frame() { engine->Frame(1.0 / 60.0); }
    void Down(Vec2 p, int finger = 0) {
        engine->input().QueuePointer(finger, TouchPhase::Began, p);
        Frame();
    }
    void Move(Vec2 p, int finger = 0) {
        engine->input().QueuePointer(finger, TouchPhase::Moved, p);
        Frame();
    }
    void Up(Vec2 p, int finger = 0) {
        engine->input().QueuePointer(finger, TouchPhase::Ended, p);
        Frame();
    }
    // A drag in steps of at most 8 pixels per frame.
    void DragTo(Vec2 from, Vec2 to, int finger = 0) {
        Vec2 d = to - from;
        int steps = std::max(1, static_cast<int>(std::ceil(d.Length() / 8)));
        for (int i = 1; i <= steps; ++i) Move(from + d * (static_cast<float>(i) / steps), finger);
    }
};

// Area of the triangles of a draw list (pixels), optionally for one texture.
inline float DrawnArea(const UIDrawList& dl, int textureId = -1) {
    float area = 0;
    for (const UIDrawCmd& c : dl.commands) {
        if (textureId >= 0 && c.texture != static_cast<uint32_t>(textureId)) continue;
        for (uint32_t i = c.indexStart; i + 2 < c.indexStart + c.indexCount; i += 3) {
            const UIVertex& a = dl.vertices[dl.indices[i]];
            const UIVertex& b = dl.vertices[dl.indices[i + 1]];
            const UIVertex& d = dl.vertices[dl.indices[i + 2]];
            area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        }
    }
    return area;
}

}  // namespace td::test
