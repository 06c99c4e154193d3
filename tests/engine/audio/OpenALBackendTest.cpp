// Runs on OpenAL Soft's silent device (ALSOFT_DRIVERS=null, set by CMake).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/loop/Engine.h"

namespace td {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Builds a sine clip of whole frames: the time is cut to an integer frame count before it is
// multiplied by the channels, so a stereo clip gets an even number of samples. The duration must
// yield at least one frame, because sample 0 is overwritten afterwards.
AudioClipRef MakeClip(float seconds, const char* name, int channels = 1) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->channels = channels;
    const size_t n = static_cast<size_t>(seconds * c->sampleRate) * static_cast<size_t>(channels);
    c->samples.resize(n);
    for (size_t i = 0; i < n; ++i) c->samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
    c->samples[0] = 3.0f;  // out of range: must be clamped on upload, not wrap
    return c;
}

// The engine is declared first because world and audio are initialised from it. After SetUp the
// audio system owns the backend, and al is a plain pointer used to read its stats and voices.
struct OpenALTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    AudioSystem& audio = AudioSystem::Install(engine);
    OpenALBackend* al = nullptr;

    void SetUp() override {
        auto backend = OpenALBackend::Open(4);
        ASSERT_NE(backend, nullptr) << "OpenAL Soft's null device should always open";
        // The pointer is taken before the move, which leaves backend null.
        al = backend.get();
        audio.SetBackend(std::move(backend));
    }
    AudioSource* NewSource(AudioClipRef clip) {
        AudioSource* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Changes to a source show up in its OpenAL voice after a frame, so the tests run at least one
    // between a change and a look at the result.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

TEST_F(OpenALTest, OpensAPoolOnTheSilentDevice) {
    EXPECT_STREQ(audio.backend().name(), "openal");
    const auto st = al->stats();
    EXPECT_EQ(st.pooledSources, 4);
    EXPECT_EQ(st.activeVoices, 0);
    EXPECT_EQ(st.buffers, 0);
}

TEST_F(OpenALTest, VoiceFollowsTheModel) {
    AudioClipRef clip = MakeClip(0.5f, "ping");
    AudioSource* s = NewSource(clip);
    s->pitch = 0.75f;
    s->volume = 0.5f;
    s->loop = true;
    s->Play();
    Frames(1);
    auto v = al->Inspect(s->sourceId());
    ASSERT_TRUE(v.found);
    EXPECT_TRUE(v.alPlaying);
    EXPECT_TRUE(v.looping);
    EXPECT_FLOAT_EQ(v.pitch, 0.75f);
    EXPECT_FLOAT_EQ(v.gain, 0.5f);

    s->pitch = 0.95f;  // the coin climb changes pitch between plays
    s->volume = 1;
    s->loop = false;
    Frames(1);
    v = al->Inspect(s->sourceId());
    EXPECT_FLOAT_EQ(v.pitch, 0.95f);
    EXPECT_FLOAT_EQ(v.gain, 1.0f);
    EXPECT_FALSE(v.looping);

    s->Pause();
    Frames(1);
    EXPECT_TRUE(al->Inspect(s->sourceId()).alPaused);
    s->UnPause();
    Frames(1);
    EXPECT_TRUE(al->Inspect(s->sourceId()).alPlaying);

    s->SetTime(0.3f);
    Frames(1);
    // In the model, three frames of play and this one come to under 0.07 s, so without the seek
    // the offset would fall outside the 0.2 to 0.4 window. The tolerance leaves room for the sound
    // moving on.
    EXPECT_NEAR(al->Inspect(s->sourceId()).offset, 0.3f, 0.1f);

    // Moved while paused: held there, and it goes on from there.
    s->Pause();
    s->SetTime(0.1f);
    Frames(1);
    v = al->Inspect(s->sourceId());
    EXPECT_FALSE(v.alPlaying);
    s->UnPause();
    Frames(1);
    v = al->Inspect(s->sourceId());
    EXPECT_TRUE(v.alPlaying);
    EXPECT_NEAR(v.offset, 0.1f, 0.1f);

    // Started while paused in the same frame: nothing sounds until resumed.
    s->Play();
    s->Pause();
    Frames(1);
    EXPECT_FALSE(al->Inspect(s->sourceId()).alPlaying);
    s->UnPause();
    Frames(1);
    EXPECT_TRUE(al->Inspect(s->sourceId()).alPlaying);

    s->Stop();
    Frames(1);
    EXPECT_FALSE(al->Inspect(s->sourceId()).found);
    EXPECT_EQ(al->stats().activeVoices, 0);
}

TEST_F(OpenALTest, ClipsUploadOnceAndLeaveWithTheirLastUser) {
    AudioClipRef mono = MakeClip(0.2f, "mono");
    AudioClipRef stereo = MakeClip(0.2f, "stereo", 2);
    AudioSource* a = NewSource(mono);
    AudioSource* b = NewSource(mono);
    AudioSource* c = NewSource(stereo);
    a->Play();
    b->Play();
    c->Play();
    Frames(1);
    // Buffers are held per clip, not per source: a and b share the mono one, so three voices need
    // two uploads.
    EXPECT_EQ(al->stats().uploads, 2);
    EXPECT_EQ(al->stats().activeVoices, 3);
    a->Play();  // a restart reuses the resident buffer
    Frames(1);
    EXPECT_EQ(al->stats().uploads, 2);

    // With the frame just run, this makes 21 frames or 0.35 s since the restart, well past the end
    // of the clips.
    Frames(20);  // 0.2 s clips have run out in the model
    EXPECT_EQ(al->stats().activeVoices, 0);
    EXPECT_EQ(al->stats().buffers, 2) << "clips still exist, their buffers stay";

    // The references held by the sources and the two local handles must both go before the next
    // frame can drop the buffers.
    for (AudioSource* s : {a, b, c}) s->clip = nullptr;
    mono.reset();
    stereo.reset();
    Frames(1);
    EXPECT_EQ(al->stats().buffers, 0);
}

TEST_F(OpenALTest, MoreVoicesThanThePoolStaySilentWithoutHarm) {
    AudioClipRef clip = MakeClip(1.0f, "long");
    AudioSource* s[6];
    for (auto*& x : s) {
        x = NewSource(clip);
        x->Play();
    }
    Frames(1);
    EXPECT_EQ(al->stats().activeVoices, 4);
    EXPECT_GT(al->stats().droppedVoices, 0);
    for (auto* x : s) EXPECT_TRUE(x->isPlaying()) << "the model keeps time for every source";
    s[0]->Stop();
    s[1]->Stop();
    Frames(1);
    // Four sources still play and the pool has four voices, so the sources refused earlier must
    // have been given the ones that were freed.
    EXPECT_EQ(al->stats().activeVoices, 4);
    EXPECT_TRUE(al->Inspect(s[5]->sourceId()).found);
}

TEST(OpenALDevice, DeviceBackendIsOpenALWhenADeviceOpens) {
    auto backend = CreateDeviceAudioBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->name(), "openal");
}

}  // namespace
}  // namespace td
