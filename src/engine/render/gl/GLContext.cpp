/*
 * Opens an SDL window with a current OpenGL ES context, and builds an offscreen framebuffer with
 * colour and depth. GLContext::Open goes from video start-up through window and context to vsync,
 * and a failure in the first three leaves nothing open; Close unwinds them in the opposite order.
 * RenderTarget calls GL directly, so a context must be current while it creates, binds or deletes
 * its objects.
 */
#include "engine/render/gl/GLContext.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/gl/GL.h"

namespace td {

bool GLContext::Open(const GLContextConfig& config) {
    // Makes a second Open replace the first window instead of leaking it.
    Close();
    // Video already started elsewhere is left alone, and ownsVideo_ stays false so Close does not
    // stop it for others.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            TD_LOG_ERROR("window", "SDL video: %s", SDL_GetError());
            return false;
        }
        ownsVideo_ = true;
    }
    // These must be set before the window is created, since SDL uses them to choose its pixel
    // format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) {
        TD_LOG_ERROR("window", "cannot open a %dx%d window: %s", config.width, config.height, SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        TD_LOG_ERROR("window", "no OpenGL ES 3.0 context: %s", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The result is ignored: a refused swap interval is logged and the window still opens.
    SetVsync(config.vsync);
    return true;
}

// Context goes before window and window before video, as each depends on the next. Clearing the
// handles lets Close run again, as it does from the destructor.
void GLContext::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void GLContext::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool GLContext::SetVsync(bool on) {
    if (!context_) return false;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    TD_LOG_INFO("window", "swap interval %d refused: %s", on ? 1 : 0, SDL_GetError());
    return false;
}

void GLContext::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool RenderTarget::Create(int width, int height) {
    Destroy();
    if (width <= 0 || height <= 0) return false;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Checked while fbo_ is still bound, because the query is about the bound framebuffer.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The default framebuffer is left bound, so drawing into the target needs a Bind first.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        TD_LOG_ERROR("render", "framebuffer %dx%d incomplete (0x%x)", width, height, status);
        Destroy();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void RenderTarget::Destroy() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void RenderTarget::BindDefault() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

}  // namespace td
