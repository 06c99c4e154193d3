// Reads the drawn frame back at a reduced size without stalling on it: the
// frame is scaled down on the GPU (a blit into a small framebuffer) and its
// pixels are copied into a pixel-pack buffer; they are mapped one capture
// later, by when the GPU has long finished, so the frame never waits for
// the copy.
#pragma once

#include <cstdint>
#include <vector>

namespace td {

class FrameGrabber {
public:
    FrameGrabber() = default;
    ~FrameGrabber() { Destroy(); }
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    // Starts reading the bound framebuffer (srcW x srcH) back at dstW x dstH.
    // The framebuffer bound before stays bound. False when GL refuses.
    bool Capture(int srcW, int srcH, int dstW, int dstH);
    // The pixels of the previous capture, top row first, RGBA; false when
    // there is none waiting.
    bool Collect(std::vector<uint8_t>& rgba, int& width, int& height);
    bool pending() const { return pending_; }
    void Destroy();

private:
    bool Ensure(int w, int h);
    unsigned fbo_ = 0, color_ = 0, pbo_ = 0;
    int width_ = 0, height_ = 0;
    bool pending_ = false;
};

}  // namespace td
