#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Sounds.h"
#include "engine/core/Log.h"

namespace td {
namespace {

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

double Rms(const std::vector<float>& s) {
    double e = 0;
    for (float x : s) e += double(x) * x;
    return s.empty() ? 0 : std::sqrt(e / double(s.size()));
}

// Rising sign changes per second over a window: a rough pitch for clean
// tones, enough to tell which way a chirp goes.
double CrossingRate(const std::vector<float>& s, double fromSec, double toSec) {
    const size_t a = size_t(fromSec * GameSounds::kSampleRate), b = size_t(toSec * GameSounds::kSampleRate);
    int n = 0;
    for (size_t i = a + 1; i < std::min(b, s.size()); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n / (toSec - fromSec);
}

std::vector<std::string> AllNames() {
    std::vector<std::string> out;
    for (auto n : GameSounds::Names()) out.emplace_back(n);
    return out;
}

class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsCleanMonoAndAudible) {
    const std::string& name = GetParam();
    AudioClipRef clip = GameSounds::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    ASSERT_FALSE(clip->samples.empty());

    for (size_t i = 0; i < clip->samples.size(); ++i) ASSERT_TRUE(std::isfinite(clip->samples[i])) << "sample " << i;
    const float peak = Peak(clip->samples);
    EXPECT_LE(peak, 0.9f) << "headroom so that a few sounds at once stay clean";
    EXPECT_GE(peak, 0.5f) << "at full level";
    EXPECT_GT(Rms(clip->samples), 0.02) << "not a lone click in silence";

    if (GameSounds::IsLoop(name)) return;
    // Effects: short, and they start and end at rest, so they never click.
    EXPECT_LE(clip->length(), 1.0f);
    EXPECT_LE(std::abs(clip->samples.front()), 1e-3f);
    EXPECT_LE(std::abs(clip->samples.back()), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryClip, ::testing::ValuesIn(AllNames()),
                         [](const auto& info) { return info.param; });

// How abrupt the step into sample i is, against the steps around it: a
// ratio of one is an ordinary step; a cut shows as ten or more. Indices wrap,
// as the clip does when it loops.
double Abruptness(const std::vector<float>& s, long i) {
    const long n = static_cast<long>(s.size());
    auto at = [&](long k) { return s[static_cast<size_t>(((k % n) + n) % n)]; };
    constexpr long kAround = 64;
    double around = 0;
    for (long k = i - kAround; k < i + kAround; ++k)
        if (k != i - 1) around += std::abs(at(k + 1) - at(k));
    around /= 2 * kAround - 1;
    return std::abs(at(i) - at(i - 1)) / std::max(around, 1e-9);
}

struct LoopCase {
    const char* name;
    bool steady;  // a held sound (no beat), whose level never dips
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class LoopClip : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopClip, RunsOnFromItsEndIntoItsStart) {
    AudioClipRef clip = GameSounds::Get(GetParam().name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->samples;
    ASSERT_GT(s.size(), 1000u);
    EXPECT_GE(clip->length(), 0.5f);
    EXPECT_LE(clip->length(), 10.0f) << "a few seconds that loop, not a song";

    // The seam is no more abrupt than the clip's own most abrupt moments
    // (kick drums, hats), sampled at 200 places.
    double inner = 0;
    const long n = static_cast<long>(s.size());
    for (long k = 1; k < 200; ++k) inner = std::max(inner, Abruptness(s, n * k / 200));
    EXPECT_LE(Abruptness(s, 0), inner);

    if (!GetParam().steady) return;
    // A held loop with a fade at either end would pump at every pass: the
    // level next to the seam is no lower than the quietest stretch inside.
    const size_t w = 220;  // 5 ms
    auto rms = [&](size_t from) {
        double e = 0;
        for (size_t i = from; i < from + w; ++i) e += double(s[i]) * s[i];
        return std::sqrt(e / w);
    };
    double quietest = 1e9;
    for (size_t from = w; from + 2 * w < s.size(); from += w) quietest = std::min(quietest, rms(from));
    EXPECT_GE(rms(0), quietest);
    EXPECT_GE(rms(s.size() - w), quietest);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopClip,
                         ::testing::Values(LoopCase{"Rocket", true}, LoopCase{"Magnet", true},
                                           LoopCase{"MusicMenu", false}, LoopCase{"MusicRun", false},
                                           LoopCase{"RoadBonus", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameSounds, LoopsAreExactlyTheLoopingClips) {
    for (auto n : GameSounds::Names()) {
        const bool named = n == "Rocket" || n == "Magnet" || n == "MusicMenu" || n == "MusicRun" ||
                           n == "RoadBonus";
        EXPECT_EQ(GameSounds::IsLoop(n), named) << n;
    }
    EXPECT_FALSE(GameSounds::IsLoop("NoSuchSound"));
}

TEST(GameSounds, MusicSitsUnderTheEffects) {
    for (const char* n : {"MusicMenu", "MusicRun", "RoadBonus"}) {
        AudioClipRef clip = GameSounds::Get(n);
        ASSERT_NE(clip, nullptr);
        EXPECT_LE(Peak(clip->samples), GameSounds::kMusicPeak + 1e-4f) << n;
    }
}

TEST(GameSounds, CachedOnceAndDeterministic) {
    AudioClipRef a = GameSounds::Get("EatCoin");
    EXPECT_EQ(GameSounds::Get("EatCoin"), a) << "one clip, built once";
    AudioClipRef fresh = GameSounds::Synthesize("EatCoin");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->samples, a->samples) << "the same samples every time";
}

TEST(GameSounds, UnknownNamesGiveNoClipAndALogLine) {
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel level, const char* cat, const std::string& text) {
        if (level >= LogLevel::Warn) lines.push_back(std::string(cat) + ": " + text);
    });
    EXPECT_EQ(GameSounds::Get("eatcoin"), nullptr) << "names are exact";
    EXPECT_EQ(GameSounds::Get(""), nullptr);
    EXPECT_EQ(GameSounds::Synthesize("Nope"), nullptr);
    ResetLogSink();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("eatcoin"), std::string::npos);
}

TEST(GameSounds, NamesAreUniqueAndPreloadFillsTheCache) {
    std::vector<std::string> names = AllNames();
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    GameSounds::Preload();
    for (const std::string& n : names) EXPECT_EQ(GameSounds::Get(n), GameSounds::Get(n)) << n;
}

// The character of a few sounds the player learns to read.
TEST(GameSounds, ChirpsGoTheWayTheirMovesGo) {
    struct Case {
        const char* name;
        double earlyFrom, earlyTo, lateFrom, lateTo;
        bool rising;
    };
    const Case cases[] = {
        {"EatCoin", 0.005, 0.06, 0.09, 0.2, true},   // second note above the first
        {"SwipeUp", 0.01, 0.06, 0.12, 0.18, true},   // a jump goes up
        {"Surprise", 0.02, 0.12, 0.3, 0.45, false},  // "oh no" falls
    };
    for (const Case& c : cases) {
        AudioClipRef clip = GameSounds::Get(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        const double early = CrossingRate(clip->samples, c.earlyFrom, c.earlyTo);
        const double late = CrossingRate(clip->samples, c.lateFrom, c.lateTo);
        if (c.rising)
            EXPECT_GT(late, early * 1.2) << c.name;
        else
            EXPECT_LT(late, early / 1.2) << c.name;
    }
}

}  // namespace
}  // namespace td
