// A recorded run as a player makes one on the desktop: the record button
// in the menu, a run, the pause dialog's share-video button. The file
// written into the player's folder must play: libwebp's own decoder reads
// every frame, at the reduced size, moving and not one flat colour.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ScriptSession.h"

namespace td {
namespace {

using namespace script_session;

std::string TapAt(const json& state, const std::string& name) {
    const json* e = Session::Find(state, name);
    EXPECT_NE(e, nullptr) << name << ": " << state["ui"].dump();
    if (!e) return "";
    const json& r = (*e)["rect"];
    return "tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
           std::to_string(r[1].get<double>() + r[3].get<double>() / 2) + "\n";
}

struct Decoded {
    int width = 0, height = 0, frames = 0;
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<int> times;
};

bool DecodeWebp(const std::string& path, Decoded& out) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return false;
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
    if (!dec) return false;
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(dec, &info)) {
        WebPAnimDecoderDelete(dec);
        return false;
    }
    out.width = static_cast<int>(info.canvas_width);
    out.height = static_cast<int>(info.canvas_height);
    out.frames = static_cast<int>(info.frame_count);
    while (WebPAnimDecoderHasMoreFrames(dec)) {
        uint8_t* buf = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(dec, &buf, &timestamp)) break;
        out.pixels.emplace_back(buf, buf + static_cast<size_t>(out.width) * out.height * 4);
        out.times.push_back(timestamp);
    }
    WebPAnimDecoderDelete(dec);
    return true;
}

TEST(RecordingTest, ARecordedRunIsWrittenAsAnAnimatedPictureThatDecodes) {
    // Where the controls stand at the window's size, from the headless game
    // (the same layout and the same start through the loading screen; it
    // has no recorder, so its taps change nothing).
    Session s(
        "recording", [] {}, "--size 540x960 --full-start");
    s.Then("wait 6\n");  // the splash and the loading screen
    const std::string record = TapAt(s.Now(0.5), "ButtonRecord");
    const std::string play = TapAt(s.Now(0.5), "PlayButton");
    ASSERT_FALSE(record.empty());
    ASSERT_FALSE(play.empty());
    s.Then("wait 0.5\n" + record + "wait 0.5\n" + play + "wait 6\nkey back\n");
    const std::string share = TapAt(s.Now(1.0), "ButShareVideo");
    ASSERT_FALSE(share.empty());
    {
        std::ofstream f(s.Path("desktop.txt"));
        f << s.script() << "wait 1\n" << share << "wait 1\n";
    }
    // The desktop front door under the offscreen driver: it draws, so it records.
    const std::string prefs = s.Path("desktop.sqlite");
    std::filesystem::copy_file(s.Path("start.sqlite"), prefs);
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ") + TD_DASH_BINARY +
                            " --window 540x960 --prefs " + prefs + " --script " + s.Path("desktop.txt") +
                            " --frames 1200 --screenshot " + s.Path("last.png") + " 2>" + s.Path("desktop.err");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFileBytes(s.Path("desktop.err"));
    const std::string log = ReadFileBytes(s.Path("desktop.err"));

    std::vector<std::filesystem::path> files;
    const auto folder = std::filesystem::path(prefs).parent_path() / "recordings";
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << log;
    EXPECT_EQ(files[0].extension(), ".webp");
    EXPECT_NE(log.find("open file://" + files[0].string()), std::string::npos) << "the file is offered: " << log;

    Decoded d;
    ASSERT_TRUE(DecodeWebp(files[0].string(), d)) << files[0];
    // The window's 540x960 at most 320 pixels on the longer side.
    EXPECT_EQ(d.width, 180);
    EXPECT_EQ(d.height, 320);
    ASSERT_EQ(static_cast<int>(d.pixels.size()), d.frames);
    // About four seconds of running (the intro is not recorded) at 15 a second.
    EXPECT_GE(d.frames, 30);
    EXPECT_LE(d.frames, 90);
    for (size_t i = 1; i < d.times.size(); ++i) EXPECT_GT(d.times[i], d.times[i - 1]);
    // Each frame is a picture, not one flat colour; the run moves between
    // the first frame and the last.
    for (size_t i = 0; i < d.pixels.size(); i += 10) {
        std::set<uint32_t> colours;
        const auto& p = d.pixels[i];
        for (size_t k = 0; k + 3 < p.size() && colours.size() < 50; k += 4 * 97)
            colours.insert(p[k] | p[k + 1] << 8 | p[k + 2] << 16);
        EXPECT_GE(colours.size(), 20u) << "frame " << i;
    }
    size_t differing = 0;
    for (size_t k = 0; k < d.pixels.front().size(); k += 4)
        if (std::abs(d.pixels.front()[k] - d.pixels.back()[k]) > 24) ++differing;
    EXPECT_GT(differing, d.pixels.front().size() / 4 / 20) << "at least 5% of the picture changed";
}

}  // namespace
}  // namespace td
