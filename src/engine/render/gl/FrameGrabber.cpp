/*
 * Keeps one small framebuffer and one pixel-pack buffer, rebuilt together when the wanted size
 * changes. Capture blits the drawn frame into the framebuffer, starts the copy into the buffer and
 * sets pending_; Collect clears pending_ and hands the pixels out with their rows flipped. Just
 * one capture can be in flight, so Capture returns false until Collect or Destroy has run. Calls
 * that touch these GL objects need their context current, the destructor's included.
 */
#include "engine/render/gl/FrameGrabber.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/gl/GL.h"

namespace td {

bool FrameGrabber::Ensure(int w, int h) {
    if (fbo_ && w == width_ && h == height_) return true;
    Destroy();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    // Capture asks for the draw binding after Ensure returns; left on fbo_, it would blit the
    // small buffer onto itself.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glGenBuffers(1, &pbo_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(w) * h * 4, nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!complete) {
        TD_LOG_WARN("recording", "no framebuffer to read frames back at %dx%d", w, h);
        Destroy();
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

bool FrameGrabber::Capture(int srcW, int srcH, int dstW, int dstH) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || pending_) return false;
    if (!Ensure(dstW, dstH)) return false;
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, srcW, srcH, 0, 0, dstW, dstH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer means offset 0 in that buffer, so the call need
    // not wait for the pixels.
    glReadPixels(0, 0, dstW, dstH, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    pending_ = true;
    return true;
}

bool FrameGrabber::Collect(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!pending_) return false;
    // Cleared before mapping, so a failed map drops this capture and the next one can start.
    pending_ = false;
    const size_t row = static_cast<size_t>(width_) * 4;
    const size_t size = row * static_cast<size_t>(height_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    const auto* mapped = static_cast<const uint8_t*>(
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT));
    if (!mapped) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        return false;
    }
    // GL's rows run bottom up; pictures run top down.
    rgba.resize(size);
    // With a height of 4, picture row 0 comes from GL row 3 and row 3 from GL row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, mapped + static_cast<size_t>(height_ - 1 - y) * row,
                    row);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    width = width_;
    height = height_;
    return true;
}

void FrameGrabber::Destroy() {
    if (pbo_) glDeleteBuffers(1, &pbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    pbo_ = color_ = fbo_ = 0;
    width_ = height_ = 0;
    pending_ = false;
}

}  // namespace td
