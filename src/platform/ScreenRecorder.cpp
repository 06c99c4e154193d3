#include "platform/ScreenRecorder.h"

#if TD_HAVE_WEBP
#include <webp/encode.h>
#include <webp/mux.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"

namespace td {

struct ScreenRecorder::Worker {
    std::thread thread;
    std::atomic<bool> done{false};
    RecordingSaved result;
    ~Worker() {
        if (thread.joinable()) thread.join();
    }
};

ScreenRecorder::ScreenRecorder(bool available, double seconds, int fps, int maxSide)
    : available_(available), seconds_(seconds), fps_(std::max(1, fps)), maxSide_(std::max(16, maxSide)) {}

ScreenRecorder::~ScreenRecorder() { Finish(); }

void ScreenRecorder::Begin() {
    frames_.clear();
    lastFrame_ = -1e9;
}

bool ScreenRecorder::WantsFrame(double now) const {
    // A little slack, so a 60 Hz display keeps every fourth frame at 15 a second.
    return capturing_ && now - lastFrame_ >= 0.9 / fps_;
}

void ScreenRecorder::FrameSize(int screenW, int screenH, int& w, int& h) const {
    const int side = std::max(screenW, screenH);
    const double scale = side > maxSide_ ? static_cast<double>(maxSide_) / side : 1.0;
    // Even sides: every player and encoder takes them.
    w = std::max(2, static_cast<int>(std::lround(screenW * scale)) & ~1);
    h = std::max(2, static_cast<int>(std::lround(screenH * scale)) & ~1);
}

void ScreenRecorder::AddFrame(RecordedFrame frame) {
    if (!available_ || frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != static_cast<size_t>(frame.width) * frame.height * 4)
        return;
    // A new size (the window was resized) starts the recording afresh: one
    // file has one size.
    if (!frames_.empty() && (frames_.back().width != frame.width || frames_.back().height != frame.height))
        frames_.clear();
    lastFrame_ = frame.time;
    frames_.push_back(std::move(frame));
    const size_t keep = static_cast<size_t>(std::ceil(seconds_ * fps_));
    while (frames_.size() > keep) frames_.pop_front();
}

double ScreenRecorder::keptSeconds() const {
    if (frames_.size() < 2) return 0;
    return frames_.back().time - frames_.front().time;
}

bool ScreenRecorder::saving() const { return worker_ && !worker_->done.load(); }

bool ScreenRecorder::Save(const std::string& folder, const std::string& stamp) {
#if !TD_HAVE_WEBP
    // No encoder and no worker threads in the browser build.
    (void)folder;
    (void)stamp;
    return false;
#else
    // One save at a time, and a finished one's outcome is picked up by Poll
    // before the next may start: no outcome is ever lost.
    if (frames_.empty() || worker_) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / ("run-" + stamp + ".webp")).string();
    // The worker gets its own copy: the game goes on recording meanwhile.
    std::vector<RecordedFrame> frames(frames_.begin(), frames_.end());
    worker_ = std::make_unique<Worker>();
    Worker* w = worker_.get();
    w->thread = std::thread([w, path, frames = std::move(frames)] {
        w->result.path = path;
        w->result.frames = static_cast<int>(frames.size());
        w->result.ok = WriteAnimatedWebp(path, frames);
        w->done.store(true);
    });
    return true;
#endif
}

std::optional<RecordingSaved> ScreenRecorder::Poll() {
    if (!worker_ || !worker_->done.load()) return std::nullopt;
    worker_->thread.join();
    RecordingSaved r = worker_->result;
    worker_.reset();
    return r;
}

void ScreenRecorder::Finish() {
    if (worker_ && worker_->thread.joinable()) worker_->thread.join();
}

#if !TD_HAVE_WEBP
// The browser build records nothing: it has no encoder.
bool WriteAnimatedWebp(const std::string&, const std::vector<RecordedFrame>&) { return false; }
#else
bool WriteAnimatedWebp(const std::string& path, const std::vector<RecordedFrame>& frames) {
    if (frames.empty()) return false;
    const auto began = std::chrono::steady_clock::now();
    const int w = frames.front().width, h = frames.front().height;
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return false;
    options.anim_params.loop_count = 0;  // loops for ever, as a shared clip does
    options.allow_mixed = 0;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(w, h, &options);
    if (!encoder) {
        TD_LOG_WARN("recording", "the WebP encoder did not start (%dx%d)", w, h);
        return false;
    }
    WebPConfig config;
    WebPConfigInit(&config);
    config.quality = 75;
    config.method = 3;  // a fair trade of time for size on a worker thread
    bool ok = true;
    const double start = frames.front().time;
    int lastMs = -1;
    for (const RecordedFrame& f : frames) {
        if (f.width != w || f.height != h) continue;
        int ms = static_cast<int>(std::lround((f.time - start) * 1000.0));
        if (ms <= lastMs) ms = lastMs + 1;
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) {
            ok = false;
            break;
        }
        picture.width = w;
        picture.height = h;
        picture.use_argb = 1;
        ok =
            WebPPictureImportRGBA(&picture, f.rgba.data(), w * 4) && WebPAnimEncoderAdd(encoder, &picture, ms, &config);
        WebPPictureFree(&picture);
        if (!ok) break;
        lastMs = ms;
    }
    // The last frame shows as long as the one before it did.
    const int endMs = lastMs + (frames.size() > 1 ? std::max(1, lastMs / static_cast<int>(frames.size() - 1)) : 100);
    WebPData data;
    WebPDataInit(&data);
    if (ok) ok = WebPAnimEncoderAdd(encoder, nullptr, endMs, nullptr) && WebPAnimEncoderAssemble(encoder, &data);
    if (!ok) TD_LOG_WARN("recording", "encoding failed: %s", WebPAnimEncoderGetError(encoder));
    WebPAnimEncoderDelete(encoder);
    if (ok) {
        // Written whole beside the final name, then renamed: a file by that
        // name is always a complete one.
        const std::string part = path + ".part";
        FILE* out = std::fopen(part.c_str(), "wb");
        ok = out && std::fwrite(data.bytes, 1, data.size, out) == data.size;
        if (out) ok = std::fclose(out) == 0 && ok;
        std::error_code ec;
        if (ok) std::filesystem::rename(part, path, ec);
        if (!ok || ec) {
            ok = false;
            std::filesystem::remove(part, ec);
            TD_LOG_WARN("recording", "cannot write '%s'", path.c_str());
        } else {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            TD_LOG_INFO("recording", "wrote %zu frames %dx%d, %zu bytes in %.0f ms to %s", frames.size(), w, h,
                        data.size, ms, path.c_str());
        }
    }
    WebPDataClear(&data);
    return ok;
}
#endif

}  // namespace td
