// The desktop front door under SDL's offscreen driver: its options, and a
// screenshot of the real program written as a PNG.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace td {
namespace {

TEST(DesktopOptionsTest, WindowAndScreenshot) {
    ParsedOptions p = ParseOptions(std::vector<std::string>{"--window", "720x1280", "--screenshot=out.png"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.windowWidth, 720);
    EXPECT_EQ(p.options.windowHeight, 1280);
    EXPECT_EQ(p.options.screenshotPath, "out.png");
    EXPECT_EQ(p.options.width, 480) << "the virtual screen is another option";

    p = ParseOptions(std::vector<std::string>{});
    EXPECT_EQ(p.options.windowWidth, 540);
    EXPECT_EQ(p.options.windowHeight, 960);
    EXPECT_TRUE(p.options.screenshotPath.empty());

    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--window", "540"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window needs WIDTHxHEIGHT"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot="}, "--screenshot needs a path"},
    };
    for (const auto& [args, message] : bad) {
        p = ParseOptions(args);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(message), std::string::npos) << p.error;
    }
    const std::string usage = OptionsUsage();
    EXPECT_NE(usage.find("--window"), std::string::npos);
    EXPECT_NE(usage.find("--screenshot"), std::string::npos);
}

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(unsigned x, unsigned y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool ReadPng(const std::string& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

int RunDash(const std::string& args) {
    const std::string cmd = std::string(TD_DASH_BINARY) + " " + args + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopScreenshotTest, WritesTheLastFrameAtTheWindowSize) {
    const auto path = std::filesystem::temp_directory_path() / "td_desktop_shot.png";
    std::filesystem::remove(path);
    ASSERT_EQ(RunDash("--window 270x480 --frames 3 --screenshot " + path.string()), 0);
    Picture pic;
    ASSERT_TRUE(ReadPng(path.string(), pic));
    std::filesystem::remove(path);
    EXPECT_EQ(pic.width, 270u);
    EXPECT_EQ(pic.height, 480u);
    // Sky at the top (bluer than it is red), the warm track at the bottom.
    const uint8_t* sky = pic.at(pic.width / 2, pic.height / 6);
    const uint8_t* ground = pic.at(pic.width / 8, pic.height - 4);
    EXPECT_GT(sky[2], 120);
    EXPECT_GT(ground[0], ground[2] + 60);
    EXPECT_EQ(sky[3], 255);
}

TEST(DesktopScreenshotTest, SameSeedSameFramesSamePicture) {
    const auto a = std::filesystem::temp_directory_path() / "td_desktop_a.png";
    const auto b = std::filesystem::temp_directory_path() / "td_desktop_b.png";
    ASSERT_EQ(RunDash("--window 135x240 --frames 30 --screenshot " + a.string()), 0);
    ASSERT_EQ(RunDash("--window 135x240 --frames 30 --screenshot " + b.string()), 0);
    Picture pa, pb;
    ASSERT_TRUE(ReadPng(a.string(), pa));
    ASSERT_TRUE(ReadPng(b.string(), pb));
    EXPECT_EQ(pa.rgba, pb.rgba);
    // And the picture moves on with the frames (the track scrolls).
    ASSERT_EQ(RunDash("--window 135x240 --frames 60 --screenshot " + b.string()), 0);
    ASSERT_TRUE(ReadPng(b.string(), pb));
    EXPECT_NE(pa.rgba, pb.rgba);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

TEST(DesktopScreenshotTest, AnUnwritablePathFails) {
    EXPECT_EQ(RunDash("--window 64x64 --frames 1 --screenshot /nonexistent-dir/shot.png"), 1);
}

}  // namespace
}  // namespace td
