// Runs with ALSOFT_DRIVERS naming no real driver (set by CMake), which is
// how a machine without any sound output looks to OpenAL Soft.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace td {
namespace {

TEST(NoSoundDevice, FallsBackToSilenceWithALogLineAndTheModelKeepsTime) {
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel level, const char* cat, const std::string& text) {
        if (level >= LogLevel::Warn && std::string(cat) == "audio") lines.push_back(text);
    });
    EXPECT_EQ(OpenALBackend::Open(), nullptr);
    auto backend = CreateDeviceAudioBackend();
    ResetLogSink();
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->name(), "null");
    EXPECT_FALSE(lines.empty());

    Engine engine;
    AudioSystem& audio = AudioSystem::Install(engine);
    audio.SetBackend(std::move(backend));
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(4410, 0.1f);  // 0.1 s
    AudioSource* s = engine.world().CreateObject("speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->Play();
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(s->isPlaying());
    for (int i = 0; i < 2; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace td
