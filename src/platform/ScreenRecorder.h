// The screen recorder: keeps the last seconds of what the player saw, as
// small frames read back from the renderer, and writes them as an animated
// picture (an animated WebP) into the player's folder on request.
//
// The front door that draws frames asks WantsFrame() once per frame and
// hands the read-back frames to AddFrame(); the game says when to keep
// frames (SetCapturing) and when to start afresh (Begin). Writing runs on a
// worker thread and its outcome is picked up on the main thread by Poll(),
// so neither reading back nor encoding holds up a frame. Where nothing draws
// (headless) the recorder is not available and keeps nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace td {

// One frame: 8-bit RGBA, top row first.
struct RecordedFrame {
    int width = 0, height = 0;
    double time = 0;  // seconds on the front door's clock
    std::vector<uint8_t> rgba;
};

// What became of a save.
struct RecordingSaved {
    bool ok = false;
    std::string path;  // the file written (ok), or the one that failed
    int frames = 0;
};

class ScreenRecorder {
public:
    // A recorder that keeps `seconds` of frames, `fps` a second, each at
    // most `maxSide` pixels on its longer side.
    explicit ScreenRecorder(bool available, double seconds = 6, int fps = 15, int maxSide = 320);
    ~ScreenRecorder();
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    // Where recordings are written: the player's folder (set by the front door).
    std::string folder;

    bool available() const { return available_; }
    // Frames from now on are kept, or not (the kept ones stay).
    void SetCapturing(bool on) { capturing_ = on && available_; }
    bool capturing() const { return capturing_; }
    // A new recording: the kept frames are dropped.
    void Begin();

    // The front door's side: whether to read this frame back (at most fps a
    // second while capturing), the size to read it at, and the frame read.
    bool WantsFrame(double now) const;
    void FrameSize(int screenW, int screenH, int& w, int& h) const;
    void AddFrame(RecordedFrame frame);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    double keptSeconds() const;

    // Writes the kept frames into `folder` (made when missing) as
    // "run-<stamp>.webp", on a worker thread. False (nothing started) with no
    // frames, or while a save is running or its outcome waits for Poll.
    bool Save(const std::string& folder, const std::string& stamp);
    bool saving() const;
    // The finished save, once, on the main thread.
    std::optional<RecordingSaved> Poll();
    // Waits for a running save (the end of a session).
    void Finish();

private:
    struct Worker;
    bool available_;
    double seconds_;
    int fps_;
    int maxSide_;
    bool capturing_ = false;
    double lastFrame_ = -1e9;
    std::deque<RecordedFrame> frames_;
    std::unique_ptr<Worker> worker_;
};

// Encodes frames (all of one size) as an animated WebP file, each shown
// until the next one's time. False with a log line when it cannot.
bool WriteAnimatedWebp(const std::string& path, const std::vector<RecordedFrame>& frames);

}  // namespace td
