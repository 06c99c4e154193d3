// The screen recorder's ring of frames and its writes, and which addresses
// the desktop hands to the system's opener.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Browser.h"
#include "platform/ScreenRecorder.h"

namespace td {
namespace {

namespace fs = std::filesystem;

// Drives a recorder through its capture cycle with made-up frames, then checks which addresses the
// desktop browser accepts. Capturing must be switched on before frames are wanted; AddFrame fills
// the ring, and Save hands its contents to a write whose outcome comes back later through Poll.
// WaitForSave polls for that outcome, so a failed write is seen there and not in Save's return
// value. Frame builds the input: a buffer of width times height times four bytes.
RecordedFrame Frame(double time, int w = 8, int h = 6, uint8_t shade = 0) {
    RecordedFrame f;
    f.width = w;
    f.height = h;
    f.time = time;
    f.rgba.assign(static_cast<size_t>(w) * h * 4, shade);
    // Only the first byte of each pixel varies, by 28 per pixel modulo 256: with shade 20 the
    // first three are 20, 48 and 76. Different shades therefore give different frames.
    for (size_t i = 0; i < f.rgba.size(); i += 4) f.rgba[i] = static_cast<uint8_t>(i * 7 + shade);
    return f;
}

// A save's outcome, waited for with a generous deadline.
std::optional<RecordingSaved> WaitForSave(ScreenRecorder& r) {
    // The steady clock keeps the deadline right even if the system time is changed during the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto saved = r.Poll()) return saved;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

TEST(ScreenRecorderTest, KeepsOnlyTheLastSecondsAtItsRate) {
    ScreenRecorder r(true, 2, 10, 320);  // 20 frames at most
    EXPECT_FALSE(r.WantsFrame(0)) << "not capturing yet";
    r.SetCapturing(true);
    for (int i = 0; i < 50; ++i) {
        // The times run from 0 to 4.9 s. The last 20 frames are those from 3.0 to 4.9, which is
        // why the span checked below is 1.9 and not 2.
        const double t = i / 60.0 * 6;  // every 0.1 s
        ASSERT_TRUE(r.WantsFrame(t)) << i;
        r.AddFrame(Frame(t));
        EXPECT_FALSE(r.WantsFrame(t + 0.02)) << "at most ten a second";
    }
    EXPECT_EQ(r.frameCount(), 20);
    EXPECT_NEAR(r.keptSeconds(), 1.9, 1e-9) << "the newest ones";
    // A frame of another size starts afresh; a malformed one is ignored.
    r.AddFrame(Frame(10, 4, 4));
    EXPECT_EQ(r.frameCount(), 1);
    // It has the size of the frame already kept, so only its byte count, 63 instead of 64, can get
    // it turned away. Had it been accepted, the count would be 2.
    RecordedFrame bad = Frame(11, 4, 4);
    bad.rgba.pop_back();
    r.AddFrame(bad);
    EXPECT_EQ(r.frameCount(), 1);
    r.Begin();
    EXPECT_EQ(r.frameCount(), 0);
}

TEST(ScreenRecorderTest, WhereNothingDrawsNothingIsKept) {
    ScreenRecorder r(false);
    // The request to capture has no effect on a recorder built with false, so the later checks
    // hold although capturing was asked for.
    r.SetCapturing(true);
    EXPECT_FALSE(r.capturing());
    EXPECT_FALSE(r.WantsFrame(100));
    r.AddFrame(Frame(0));
    EXPECT_EQ(r.frameCount(), 0);
    EXPECT_FALSE(r.Save(::testing::TempDir(), "x")) << "nothing to write";
}

TEST(ScreenRecorderTest, TheSizeReadBackKeepsTheShapeWithinItsLongerSide) {
    ScreenRecorder r(true, 6, 15, 320);
    // The longer side is brought down to 320 and the other follows: 1080x2400 scales by 320/2400,
    // giving 144x320. A picture already within the limit, such as 200x100, is not enlarged.
    const struct {
        int w, h, ew, eh;
    } cases[] = {{540, 960, 180, 320}, {1080, 2400, 144, 320}, {1280, 720, 320, 180}, {200, 100, 200, 100}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        r.FrameSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    }
}

TEST(ScreenRecorderTest, ASaveWritesOneWholeFileAndAFailedOneLeavesNone) {
    // The process id keeps test processes running side by side out of each other's folder; what an
    // earlier run with the same id left is removed first.
    const fs::path dir = fs::path(::testing::TempDir()) / ("td_recorder_" + std::to_string(getpid()));
    fs::remove_all(dir);
    ScreenRecorder r(true, 6, 15, 320);
    r.SetCapturing(true);
    // Twelve frames are far below the 90 that 6 s at 15 a second allow, so none is dropped and the
    // saved count must be exactly 12.
    for (int i = 0; i < 12; ++i) r.AddFrame(Frame(i / 15.0, 8, 6, static_cast<uint8_t>(i * 20)));
    ASSERT_TRUE(r.Save((dir / "recordings").string(), "20270105-100000"));
    EXPECT_FALSE(r.Save((dir / "recordings").string(), "again")) << "one save at a time";
    r.AddFrame(Frame(1.0, 8, 6));  // recording goes on meanwhile
    const auto saved = WaitForSave(r);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->ok);
    // The frame added after Save began is not counted, so the write works on the frames held at
    // the time of the call.
    EXPECT_EQ(saved->frames, 12);
    EXPECT_EQ(saved->path, (dir / "recordings" / "run-20270105-100000.webp").string());
    ASSERT_TRUE(fs::exists(saved->path));
    std::ifstream f(saved->path, std::ios::binary);
    // Bytes 4 to 7 of a RIFF header hold a size, so only the tags on either side are compared. The
    // zero fill makes a short read fail the comparison.
    char head[12] = {};
    f.read(head, sizeof head);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 4), "WEBP");
    EXPECT_FALSE(fs::exists(saved->path + ".part"));

    // A folder that cannot be made (a file stands in its way).
    std::ofstream(dir / "blocked") << "x";
    // Save still returns true here, because the folder's failure is only reported through Poll. It
    // also shows that a collected outcome frees the recorder for another save.
    ASSERT_TRUE(r.Save((dir / "blocked" / "recordings").string(), "b"));
    const auto failed = WaitForSave(r);
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(failed->ok);
    EXPECT_FALSE(fs::exists(failed->path));
    fs::remove_all(dir);
}

TEST(DesktopBrowserTest, OnlyWebAndFileAddressesReachTheOpener) {
    // The refused ones include a scheme with nothing after it, text starting with a dash, a file
    // address naming a host, and control characters inside an otherwise good address.
    const std::pair<const char*, bool> cases[] = {
        {"https://tarvelo-dash.example/store", true},
        {"http://127.0.0.1:8787/", true},
        {"file:///home/player/recordings/run-1.webp", true},
        {"https://", false},
        {"--help", false},
        {"-e https://x", false},
        {"javascript:alert(1)", false},
        {"file://host/share", false},
        {"https://x/\nrm -rf", false},
        {"https://x/\x7f", false},
        {"", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(DesktopBrowser::Openable(address), ok) << address;
}

}  // namespace
}  // namespace td
