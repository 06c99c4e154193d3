// Running through a gate swings the camera up and out to the side for a
// moment. The runner must stay on screen all the while, lane changes and
// all: a headless autoplay run from a new profile, its state dumped every
// few frames, the runner's feet and head projected through the camera as
// the dumps show it, at a phone's size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/Tuning.h"
#include "engine/math/Math.h"

namespace td {
namespace {

using nlohmann::json;

Vec3 V(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

// Where a point falls on the screen, -1..1 across and up (inside the view
// when both are within), and its depth ahead of the camera.
Vec3 OnScreen(Vec3 camera, Vec3 angles, Vec3 point, float aspect) {
    const Vec3 d = Quat::Euler(angles).Inverse() * (point - camera);
    const float t = std::tan(tuning::kCameraFieldOfView * 0.5f * 3.14159265f / 180.0f);
    return {d.x / (d.z * t * aspect), d.y / (d.z * t), d.z};
}

TEST(GateCamera, TheRunnerStaysInViewThroughTheGateSwing) {
    const std::string base = ::testing::TempDir() + "td_gate_camera_" + std::to_string(getpid());
    struct Cleanup {  // the dumps are large: gone however the test ends
        std::string base;
        ~Cleanup() {
            for (const char* ext : {".txt", ".sqlite", ".jsonl"}) std::remove((base + ext).c_str());
        }
    } cleanup{base};
    {
        std::ofstream s(base + ".txt");
        for (int i = 0; i < 1900; ++i) s << "wait 0.0625\ndump\n";  // every fourth frame or so for 119 s
    }
    const std::string cmd = std::string(TD_DASH_BINARY) +
                            " --headless --full-start --autoplay --size 540x960 --prefs " + base + ".sqlite --script " +
                            base + ".txt --dump-state " + base + ".jsonl >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(base + ".jsonl");
    std::string line;
    int swings = 0, looked = 0, laneChanges = 0;
    float widest = 0;  // the furthest out to a side the runner came
    float lastX = 0;
    bool inSwing = false;
    while (std::getline(in, line)) {
        const json d = json::parse(line, nullptr, false);
        if (!d.is_object() || !d.contains("camera") || !d["camera"].is_object() || !d["hero"].is_object()) continue;
        const json& cam = d["camera"];
        const bool swing = cam["objectFollow"] == "PointFollow";
        if (swing && !inSwing) ++swings;
        inSwing = swing;
        if (!swing) continue;
        const Vec3 runner = V(d["hero"]["position"]);
        if (looked > 0 && std::fabs(runner.x - lastX) > 0.5f) ++laneChanges;
        lastX = runner.x;
        ++looked;
        for (float up : {0.1f, 1.0f, 2.0f}) {  // feet, middle, head
            const Vec3 s = OnScreen(V(cam["position"]), V(cam["angles"]), runner + Vec3{0, up, 0}, 540.0f / 960.0f);
            widest = std::max(widest, std::fabs(s.x));
            EXPECT_GT(s.z, 0) << "frame " << d["frame"] << ": the runner is behind the camera";
            EXPECT_LT(std::fabs(s.x), 0.95f) << "frame " << d["frame"] << ": the runner at x " << runner.x
                                             << " is off the side of the screen (" << s.x << ")";
            EXPECT_LT(std::fabs(s.y), 0.95f) << "frame " << d["frame"] << ": off the top or bottom (" << s.y << ")";
        }
    }
    std::printf(
        "gate swings %d, dumps looked at %d, lane changes during them %d, runner out to %.2f of the half-width\n",
        swings, looked, laneChanges, widest);
    EXPECT_GE(swings, 2) << "gates are met in the first minutes of play";
}

}  // namespace
}  // namespace td
