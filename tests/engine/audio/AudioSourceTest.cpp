/*
 * Steps an engine by hand at 60 frames a second and checks when audio sources start, hold, move
 * and end, and which voices the audio system passes on. Calls on a source change its own state at
 * once, while the voice list is brought up to date by the system's frame update, so tests run a
 * frame before they read the list. Most tests share a fixture with its own engine, installed audio
 * system and a 0.51 s clip. The listener's volume and pause are static and must be put back after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "support/AllocationCount.h"

// Counts heap allocations so a test can show that steady frames make none.
namespace td {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRate = 44100;

// 0.51 s of a quiet tone: long enough that no frame boundary lands exactly on
// the end at the pitches used below.
AudioClipRef MakeClip(int frames = 22491, const char* name = "tone") {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = kRate;
    c->samples.resize(static_cast<size_t>(frames));
    // 0.05 radians a sample at 44100 samples a second is a tone of about 351 Hz, at a quarter of
    // full amplitude.
    for (int i = 0; i < frames; ++i) c->samples[static_cast<size_t>(i)] = 0.25f * std::sin(i * 0.05f);
    return c;
}

struct AudioTest : ::testing::Test {
    // Must stay the first member: world and audio are initialised from it, and members are
    // initialised in the order they are declared.
    Engine engine;
    World& world = engine.world();
    AudioSystem& audio = AudioSystem::Install(engine);
    AudioClipRef clip = MakeClip();

    AudioSource* NewSource(const char* name = "speaker") {
        AudioSource* s = world.CreateObject(name)->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void TearDown() override {
        // Listener settings do not belong to the engine, so a test that changed them would
        // otherwise affect the next one.
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
};

struct OnceCase {
    float pitch;
    int lastPlayingFrame;  // frames after Play() that still report playing
};

// GoogleTest finds this by argument lookup and uses it to show the parameter in messages in place
// of raw bytes.
void PrintTo(const OnceCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }

class OnceClipEnds : public AudioTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OnceClipEnds, AfterLengthOverPitch) {
    const OnceCase c = GetParam();
    AudioSource* s = NewSource();
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);

    Frames(10);
    EXPECT_NEAR(s->time(), 10 * kFrame * c.pitch, 1e-4);

    // Runs to the last frame before the end. At pitch 1 that is frame 30, at 0.5 s; frame 31
    // reaches 0.517 s, past the 0.51 s clip. At half speed frame 61 stands at 0.508 s.
    Frames(c.lastPlayingFrame - 10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), clip->length());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    // The voice leaves the list in the same frame in which the clip runs out.
    EXPECT_TRUE(audio.voices().empty());
}

// 0.51 s at 60 frames a second: 30.6 frames at pitch 1, twice that at half
// speed, half that at double speed.
INSTANTIATE_TEST_SUITE_P(Pitches, OnceClipEnds,
                         ::testing::Values(OnceCase{0.5f, 61}, OnceCase{1.0f, 30}, OnceCase{2.0f, 15}),
                         [](const auto& info) { return "pitch" + std::to_string(int(info.param.pitch * 10)); });

TEST_F(AudioTest, PlayInsideAFrameStartsCountingWithTheNextOne) {
    struct Starter : Component {
        TD_COMPONENT(Starter)
        AudioSource* target = nullptr;
        // The frame count limits this to the first frame, so the source is started once, from
        // inside a running frame.
        void Update() override {
            if (target && !target->isPlaying() && Time::frameCount() == 1) target->Play();
        }
    };
    AudioSource* s = NewSource();
    world.CreateObject("starter")->AddComponent<Starter>()->target = s;
    Frames(1);  // Play() in Update; this frame's advance must not count
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    Frames(1);
    EXPECT_NEAR(s->time(), kFrame, 1e-5);
}

TEST_F(AudioTest, LoopWrapsAndKeepsPlaying) {
    AudioSource* s = NewSource();
    s->loop = true;
    s->Play();
    // Three passes take 1.53 s, so 100 frames leave the position near 0.137 s in the fourth.
    Frames(100);  // 1.67 s over a 0.51 s clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), std::fmod(100 * kFrame, static_cast<double>(clip->length())), 1e-4);
    // Turning the loop off lets it run out at the end of the current pass.
    s->loop = false;
    // About 0.373 s of the pass remain, some 23 frames, so 31 frames are enough to reach the end.
    Frames(31);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlaceAndPlayStartsOver) {
    AudioSource* s = NewSource();
    s->Play();
    Frames(6);
    const float at = s->time();
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Frames(120);  // far longer than the clip: a paused source never runs out
    EXPECT_TRUE(s->isPaused());
    EXPECT_FLOAT_EQ(s->time(), at);
    // A paused source keeps its voice, marked as paused, so the backend still hears of it.
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_TRUE(audio.voices()[0].paused);

    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 6 + 6 frames make 0.2 s; the 120 frames spent paused add nothing.
    Frames(6);
    EXPECT_NEAR(s->time(), 12 * kFrame, 1e-4);

    s->Play();  // from the top, even though it was half way
    EXPECT_FLOAT_EQ(s->time(), 0);
    s->Pause();
    // Play after Pause starts from the top; only UnPause carries on from the held place.
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_FLOAT_EQ(s->time(), 0);
    // Stop gives up the place as well as the sound, so UnPause has no effect after it.
    s->UnPause();  // nothing to resume
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, GameClockStoppedDoesNotHoldTheSoundButTheListenerPauseDoes) {
    AudioSource* s = NewSource();
    s->Play();
    Time::SetTimeScale(0);
    // 31 frames last 0.517 s of real time, enough to finish the clip although game time stands
    // still.
    Frames(31);
    EXPECT_FALSE(s->isPlaying()) << "sound runs on unscaled time";
    Time::SetTimeScale(1);

    s->Play();
    Frames(5);
    AudioListener::SetPause(true);
    Frames(60);
    // The listener's pause is not the source's own: the source still reports playing, while its
    // voice is marked as paused and its position holds.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 5 * kFrame, 1e-4);
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_TRUE(audio.voices()[0].paused);
    AudioListener::SetPause(false);
    Frames(1);
    EXPECT_NEAR(s->time(), 6 * kFrame, 1e-4);
}

TEST_F(AudioTest, SourcesThatCannotSoundDoNotPlay) {
    AudioSource* noClip = NewSource("no clip");
    noClip->clip = nullptr;
    // Play is ignored in each of these cases: no clip, a clip without samples, an inactive object,
    // a disabled component and a prefab template.
    noClip->Play();
    EXPECT_FALSE(noClip->isPlaying());

    AudioSource* empty = NewSource("empty");
    empty->clip = std::make_shared<AudioClip>();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());

    AudioSource* hidden = NewSource("hidden");
    hidden->gameObject()->SetActive(false);
    hidden->Play();
    EXPECT_FALSE(hidden->isPlaying());

    AudioSource* off = NewSource("disabled");
    off->SetEnabled(false);
    off->Play();
    EXPECT_FALSE(off->isPlaying());

    GameObject* tpl = world.CreateObject("template");
    tpl->MarkPrefab(true);
    AudioSource* onTemplate = tpl->AddComponent<AudioSource>();
    onTemplate->clip = clip;
    onTemplate->Play();
    EXPECT_FALSE(onTemplate->isPlaying());

    // One frame lets the system refresh its list, so the check covers the voices as well as the
    // sources' own answers.
    Frames(1);
    EXPECT_TRUE(audio.voices().empty());
}

TEST_F(AudioTest, LosingItsObjectOrClipStopsASource) {
    AudioSource* hidden = NewSource("hidden");
    AudioSource* disabled = NewSource("disabled");
    AudioSource* swapped = NewSource("swapped");
    AudioSource* destroyed = NewSource("destroyed");
    AudioSource* kept = NewSource("kept");
    for (AudioSource* s : {hidden, disabled, swapped, destroyed, kept}) s->Play();
    Frames(2);
    ASSERT_EQ(audio.voices().size(), 5u);

    hidden->gameObject()->SetActive(false);
    disabled->SetEnabled(false);
    // Playback is tied to the clip it started with, so changing the field ends it at once, before
    // any frame runs.
    swapped->clip = MakeClip(1000, "other");
    world.Destroy(destroyed->gameObject());
    EXPECT_FALSE(hidden->isPlaying());
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_FALSE(swapped->isPlaying()) << "another clip is not the one that was playing";
    // The destroyed source is judged by the voice list alone; its pointer is not read again after
    // Destroy.
    Frames(1);
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_EQ(audio.voices()[0].sourceId, kept->sourceId());

    // Back on, nothing resumes by itself.
    hidden->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(hidden->isPlaying());
}

TEST_F(AudioTest, StoppingInAnyOrderLeavesExactlyTheOthersSounding) {
    // The list of sounding sources is kept compact by swapping: stops from the
    // front, the back and the middle must each leave the rest intact.
    AudioSource* s[6];
    for (auto*& x : s) {
        x = NewSource();
        x->loop = true;
        x->Play();
    }
    // Runs a frame to refresh the voices, then sorts the ids, because removal by swapping does not
    // keep their order.
    auto sounding = [&] {
        Frames(1);
        std::vector<uint64_t> ids;
        for (const AudioVoice& v : audio.voices()) ids.push_back(v.sourceId);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Reads the ids from the live sources, so an index must not be passed once its object is
    // destroyed.
    auto ids = [&](std::initializer_list<int> which) {
        std::vector<uint64_t> out;
        for (int i : which) out.push_back(s[i]->sourceId());
        std::sort(out.begin(), out.end());
        return out;
    };
    s[0]->Stop();
    s[5]->Stop();
    s[1]->Stop();  // moved when s[0] left
    EXPECT_EQ(sounding(), ids({2, 3, 4}));
    s[4]->Stop();  // moved twice by now
    s[0]->Play();
    EXPECT_EQ(sounding(), ids({0, 2, 3}));
    world.Destroy(s[2]->gameObject());
    world.Destroy(s[0]->gameObject());
    EXPECT_EQ(sounding(), ids({3}));
    s[3]->Stop();
    EXPECT_TRUE(sounding().empty());
    // Checks the list of sources itself, not just the voices made from it.
    EXPECT_TRUE(SoundingAudioSources().empty());
}

TEST_F(AudioTest, ClonesCopySettingsNotPlayback) {
    AudioSource* s = NewSource();
    s->pitch = 1.5f;
    s->volume = 0.4f;
    s->loop = true;
    s->mute = true;
    s->Play();
    Frames(3);
    GameObject* copy = world.Instantiate(s->gameObject());
    AudioSource* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, clip);
    EXPECT_FLOAT_EQ(c->pitch, 1.5f);
    EXPECT_FLOAT_EQ(c->volume, 0.4f);
    EXPECT_TRUE(c->loop);
    EXPECT_TRUE(c->mute);
    EXPECT_FALSE(c->isPlaying());
    // The clone needs its own id, since voices are told apart by it.
    EXPECT_NE(c->sourceId(), s->sourceId());
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    GameObject* tpl = world.CreateObject("horn template");
    tpl->MarkPrefab(true);
    AudioSource* t = tpl->AddComponent<AudioSource>();
    t->clip = clip;
    t->playOnAwake = true;
    // Switching the template off and on is the step that starts an ordinary object with
    // playOnAwake.
    tpl->SetActive(false);
    tpl->SetActive(true);
    EXPECT_FALSE(t->isPlaying()) << "templates stay silent";

    GameObject* inst = world.Instantiate(tpl);
    AudioSource* horn = inst->GetComponent<AudioSource>();
    // The instance plays as soon as it is created, before any frame has run.
    EXPECT_TRUE(horn->isPlaying());
    Frames(40);
    EXPECT_FALSE(horn->isPlaying());
    inst->SetActive(false);
    inst->SetActive(true);
    EXPECT_TRUE(horn->isPlaying()) << "every activation plays it again";
}

TEST_F(AudioTest, VoicesCarryClampedPitchAndEffectiveGain) {
    struct Case {
        float pitch, volume;
        bool mute;
        float listener;
        float wantPitch, wantGain;
        bool wantPaused;
    };
    // Gain is the clamped volume times the listener's volume, or 0 when muted: 0.5 x 0.5 = 0.25 in
    // the second row. Volume 2 is held to 1, and negative pitch and volume are held to 0.
    const Case cases[] = {
        {1.0f, 1.0f, false, 1.0f, 1.0f, 1.0f, false},
        {0.75f, 0.5f, false, 0.5f, 0.75f, 0.25f, false},
        {5.0f, 2.0f, false, 1.0f, AudioSource::kMaxPitch, 1.0f, false},
        {-1.0f, -1.0f, false, 1.0f, 0.0f, 0.0f, true},  // pitch 0 holds the place
        {1.0f, 0.8f, true, 1.0f, 1.0f, 0.0f, false},    // muted: silent, still running
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " volume " << c.volume << " mute " << c.mute);
        AudioSource* s = NewSource();
        s->pitch = c.pitch;
        s->volume = c.volume;
        s->mute = c.mute;
        s->loop = true;
        AudioListener::SetVolume(c.listener);
        s->Play();
        Frames(2);
        ASSERT_EQ(audio.voices().size(), 1u);
        const AudioVoice& v = audio.voices()[0];
        EXPECT_EQ(v.sourceId, s->sourceId());
        EXPECT_EQ(v.clip, clip);
        EXPECT_FLOAT_EQ(v.pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(v.gain, c.wantGain);
        EXPECT_EQ(v.paused, c.wantPaused);
        EXPECT_TRUE(v.loop);
        EXPECT_NEAR(v.position, 2 * kFrame * c.wantPitch, 1e-5);
        // Removes this source and runs a frame, so the next case again finds exactly one voice.
        world.Destroy(s->gameObject());
        Frames(1);
    }
}

TEST_F(AudioTest, SeekMovesThePositionAndTellsTheBackend) {
    AudioSource* s = NewSource();
    s->SetTime(0.2f);  // stopped: nothing to seek
    EXPECT_FLOAT_EQ(s->time(), 0);

    s->Play();
    // The serial changes on a seek as well as on a start, which lets a backend notice that the
    // position has jumped.
    const uint32_t started = s->playSerial();
    s->SetTime(0.3f);
    EXPECT_FLOAT_EQ(s->time(), 0.3f);
    EXPECT_NE(s->playSerial(), started);
    Frames(1);
    EXPECT_NEAR(s->time(), 0.3 + kFrame, 1e-5);

    // SetTime does not end playback here; the next frame finds the position past the end and stops
    // the source.
    s->SetTime(5);  // past the end of a clip played once
    Frames(1);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    // A looping source wraps, so 0.61 s becomes 0.1 s. A negative time is held at 0 and does not
    // count back from the end.
    s->SetTime(clip->length() + 0.1f);
    EXPECT_NEAR(s->time(), 0.1, 1e-5);
    s->SetTime(-3);
    EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioTest, BackendSeesEverySoundingSourceEachFrame) {
    auto backend = std::make_unique<NullAudioBackend>();
    // The system owns the backend after the move. This pointer serves until SetBackend replaces it
    // below and is not used after that.
    NullAudioBackend* null = backend.get();
    audio.SetBackend(std::move(backend));
    EXPECT_STREQ(audio.backend().name(), "null");
    AudioSource* a = NewSource("a");
    AudioSource* b = NewSource("b");
    a->Play();
    b->Play();
    b->Pause();
    Frames(1);
    // The paused source counts too, so two voices arrive.
    EXPECT_EQ(null->lastVoiceCount(), 2u);
    a->Stop();
    Frames(1);
    EXPECT_EQ(null->lastVoiceCount(), 1u);
    audio.SetBackend(nullptr);  // back to a null backend, never no backend
    Frames(1);
    EXPECT_STREQ(audio.backend().name(), "null");
}

TEST_F(AudioTest, SteadyFramesDoNotAllocate) {
    AudioSource* sources[4];
    for (auto*& s : sources) {
        s = NewSource();
        s->loop = true;
        s->Play();
    }
    sources[3]->Pause();
    // These frames let the lists grow to their working size before counting begins.
    Frames(3);
    long allocations = 0;
    {
        // Only the updates lie in this scope. The count is copied out so that the checks after it
        // are not counted, and calling audio.Update() directly keeps the rest of the engine out.
        test::AllocationCount count;
        for (int i = 0; i < 100; ++i) audio.Update();
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    // Four voices, one of them paused, show that the updates had work to do and did not avoid
    // allocating by doing nothing.
    EXPECT_EQ(audio.voices().size(), 4u);
}

TEST(AudioSystemInstall, OnePerEngineAndGoneWithIt) {
    AudioClipRef clip = MakeClip();
    AudioSource* other = nullptr;
    Engine first;
    AudioSystem& a = AudioSystem::Install(first);
    // A second Install on the same engine returns the system already there.
    EXPECT_EQ(&AudioSystem::Install(first), &a);
    EXPECT_EQ(AudioSystem::Find(first), &a);
    other = first.world().CreateObject("first's")->AddComponent<AudioSource>();
    other->clip = clip;
    other->Play();
    {
        Engine second;  // becomes the current engine while it lives
        EXPECT_EQ(AudioSystem::Find(second), nullptr);
        AudioSystem& b = AudioSystem::Install(second);
        EXPECT_NE(&b, &a);
        // 60 frames are almost twice the clip's length, so the source would have ended if this
        // engine advanced it.
        for (int i = 0; i < 60; ++i) second.Frame(kFrame);
        EXPECT_TRUE(other->isPlaying()) << "another engine's frames must not advance this source";
        EXPECT_FLOAT_EQ(other->time(), 0);
        EXPECT_TRUE(b.voices().empty());
    }
    // The source has not moved until now, so it needs the full 31 frames of its own engine to
    // finish.
    for (int i = 0; i < 31; ++i) first.Frame(kFrame);
    EXPECT_FALSE(other->isPlaying());
}

}  // namespace
}  // namespace td
