// An SDL2 window with a GLES 3.0 context, for the desktop front door, the
// offscreen tests and the benchmarks (SDL_VIDEODRIVER=offscreen needs no
// display at all).
#pragma once

#include <string>

struct SDL_Window;

namespace td {

struct GLContextConfig {
    std::string title = "Tarvelo Dash";
    int width = 540, height = 960;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
};

class GLContext {
public:
    GLContext() = default;
    ~GLContext() { Close(); }
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Starts SDL's video, opens the window and makes the context current.
    // False with a log line (and nothing left open) when it cannot.
    bool Open(const GLContextConfig& config);
    void Close();
    bool isOpen() const { return context_ != nullptr; }

    void Swap();
    // Vertical sync on or off; false when the driver refuses.
    bool SetVsync(bool on);
    // The framebuffer in pixels (larger than the window on high-density screens).
    void DrawableSize(int& width, int& height) const;
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
};

// A framebuffer of its own (colour and depth), so tests and screenshots do
// not depend on what a window system does with a hidden window.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Destroy(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool Create(int width, int height);
    void Destroy();
    void Bind() const;
    static void BindDefault();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace td
