// One hidden GLES 3.0 context with a renderer and an offscreen target of a
// given size, shared by the cases of a pixel-test suite (opening a context
// per case would make the suites slow).
#pragma once

#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/Renderer.h"

namespace td {

struct OffscreenGL {
    GLContext* context = nullptr;
    Renderer* renderer = nullptr;
    RenderTarget* target = nullptr;

    // Leaves what could not be made null; the cases' SetUp reports it.
    void Open(int width, int height) {
        context = new GLContext;
        GLContextConfig cfg;
        cfg.width = width;
        cfg.height = height;
        cfg.hidden = true;
        cfg.vsync = false;
        if (!context->Open(cfg)) return;
        renderer = new Renderer;
        if (!renderer->Init()) return;
        target = new RenderTarget;
        target->Create(width, height);
    }
    void Close() {
        delete target;
        delete renderer;
        delete context;
        target = nullptr;
        renderer = nullptr;
        context = nullptr;
    }
};

}  // namespace td
