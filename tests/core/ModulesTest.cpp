// The shared record: defaults, reset, the JSON dump, and the shared
// operations (effect sounds, looping music, step counting, the digit parse,
// the "+N" label), on a headless engine.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Label.h"

namespace td {
namespace {

using nlohmann::json;

// Fresh record and a fresh engine per test; the record is static, so it is
// put back afterwards for whoever runs next. Warnings are collected.
struct ModulesTest : ::testing::Test {
    // Owned by the fixture and replaced by StartEngine. Objects made through world() belong to the
    // engine running at that moment, so a pointer taken before a second StartEngine call must not
    // be used after it.
    std::unique_ptr<Engine> engine;
    std::vector<std::string> warnings;

    // The record is reset before the engine starts, so nothing left in it refers to objects of an
    // earlier world. The sink goes in after the engine has started, so warnings logged during that
    // start are not collected.
    void SetUp() override {
        Modules::ResetToDefaults();
        StartEngine({});
        SetLogSink([this](LogLevel level, const char* cat, const std::string& text) {
            if (level >= LogLevel::Warn) warnings.push_back(std::string(cat) + ": " + text);
        });
    }
    // The sink holds this fixture's address and has to be removed before the fixture goes away.
    // The record is cleared while the engine still exists, so its handles and audio references are
    // let go before the objects they point to are destroyed.
    void TearDown() override {
        ResetLogSink();
        Modules::ResetToDefaults();
        engine.reset();
    }
    void StartEngine(EngineConfig config) {
        // Destroys the running engine before the next one is built. With the assignment alone,
        // make_unique would build the new engine while the old one was still alive, and two would
        // exist at once while code looks up World::Current().
        engine.reset();
        engine = std::make_unique<Engine>(config);
        AudioSystem::Install(*engine);  // sources advance and finish
    }
    World& world() { return engine->world(); }
    void SetGameTime(double t) { engine->clock().gameTime = t; }

    // Makes a silent clip whose length is what matters to the tests: it holds seconds times
    // sampleRate zero samples, cut to a whole number. Each call returns a new object, so tests
    // keep the reference they passed in and compare the source's clip with that one.
    static AudioClipRef Clip(const std::string& name, float seconds = 1) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->samples.assign(static_cast<size_t>(seconds * c->sampleRate), 0.0f);
        return c;
    }
    // A pool of n effect sources, registered as the loading scene does.
    std::vector<AudioSource*> MakePool(int n) {
        std::vector<AudioSource*> out;
        GameObject* holder = world().CreateObject("Sources");
        for (int i = 0; i < n; ++i) {
            GameObject* o = world().CreateObject("Source" + std::to_string(i), &holder->transform());
            out.push_back(o->AddComponent<AudioSource>());
            // The record's list is empty after SetUp and is filled in the order of the returned
            // vector, so pool[i] is also entry i of the list PlayAudioClipFree searches. The tests
            // depend on this when they say which source must be taken.
            Modules::audioSource.push_back(out.back());
        }
        return out;
    }
};

// ---------------------------------------------------------------- defaults

TEST_F(ModulesTest, DefaultsOfEveryGroupAsDumped) {
    // Expected JSON text of the start-of-program value, a sample per group.
    struct Case {
        const char* field;
        const char* json;
    };
    // Values are compared as JSON text, which also pins the type of a field: "1" is an integer and
    // "1.0" a float, as volumeAction and speedAddMoreUse show. A Vec2 prints as an array of two
    // numbers, an empty reference as null, and statusGame as its number.
    const Case cases[] = {
        // profile: wallet and records
        {"versionCode", "2"},
        {"totalKey", "10"},
        {"totalCoin", "0"},
        {"totalScore", "100.0"},
        {"totalSkis", "5"},
        {"codeHeroUse", "\"001\""},
        {"codePetUse", "\"0\""},
        {"listHeroUnlock", "[\"001\"]"},
        {"listPetUnlock", "[\"0\"]"},
        {"bonusFacebook", "\"No\""},
        {"coinMaxInvite", "5000"},
        {"gameGuide", "\"YES\""},
        {"failNow", "0"},
        // settings
        {"autoCheckLang", "1"},
        {"volumeBackground", "1"},
        {"volumeAction", "1"},
        {"valueSensitivity", "60"},
        {"countryEnemy", "1"},
        {"curvedWorld", "1"},
        {"totalUseGame", "0"},
        // stored track position
        {"indexRunTerrain", "0"},
        {"pointRunTerrain", "0.0"},
        {"listCodeTerrain", "\"\""},
        // missions and challenges
        {"dataChallengeOld", "\"\""},
        {"newMissions", "false"},
        {"autoGetMissions", "true"},
        {"autoGetChallenge", "true"},
        {"listTextColect", "[]"},
        {"totalBonusChallenge", "0"},
        // current run
        {"statusGame", "0"},
        {"speedGame", "0.78"},
        {"speedAddMoreUse", "1.0"},
        {"xPointPlayer", "1"},
        {"numberXpoint", "1"},
        {"useBonus", "false"},
        {"allowUseHoverbike", "true"},
        {"distanceEnemy", "1"},
        {"nextPageOpenBox", "\"ShowAchievement\""},
        {"oldTypeMessage", "2"},
        {"pitchCoin", "0.95"},
        {"oldTimePlayCoin", "0.0"},
        {"mainCharacter", "null"},
        {"bossFlyGame", "null"},
        // tuning
        {"maxSpeedGame", "1.5"},
        {"maxSpeedAni", "1.75"},
        {"timeUseSkis", "[10.0,12.0]"},
        {"timeUseCable", "[5.0,10.0]"},
        {"timeAddPerLevel", "3.0"},
        {"maxLevelItem", "10"},
        {"maxHoverboard", "9999"},
        {"maxHeadstart", "10"},
        {"maxScorebooster", "7"},
        {"timeFarEnemy", "5"},
        {"speedAddUseRocket", "2.0"},
        {"rangeShowCoin", "50.0"},
        {"timeShowChest", "1.5"},
        {"minPitchCoin", "0.75"},
        {"numChangePith", "0.04"},
        {"KTCScenes", "[480.0,800.0]"},
        // server and sharing
        {"linkPost", "\"\""},
        {"requestTime", "0.1"},
        {"maxTime", "10.0"},
        {"linkStoreGame", "\"?index=0\""},
        {"codeHeroReward", "\"002\""},
        {"codeSkisReward", "\"002\""},
        // rewarded videos
        {"itemBonusViewAds", "\"Skis\""},
        {"numberSkisBonus", "[1.0,3.0]"},
        {"numberKeyBonus", "[1.0,2.0]"},
        // online opponents
        {"fbName", "\"Null\""},
        {"fbLinkAvatar", "\"Null\""},
        {"fbMyAvatar", "null"},
        {"fbHighScore", "[]"},
        {"namePlayOnline", "\"\""},
        {"startViewOnline", "false"},
        // scene references
        {"listHeroUse", "[]"},
        {"poolTerrains", "null"},
        {"listMissions", "[]"},
        {"audioSource", "[]"},
        {"audioBackgrond", "null"},
        {"audioPoFar", "null"},
        {"textCoinPlay", "null"},
        {"panelEffectAddPoint", "null"},
        {"textDebug", "null"},
        // used by the tutorial and the invitation text
        {"stepGuide", "0"},
        {"coinBonusInvite", "300"},
    };
    const json dump = Modules::DumpJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Stops the test at the first missing key. The dump is const, and reading an absent key of
        // a const json object with [] is undefined, so the next line may run for existing keys
        // only.
        ASSERT_TRUE(dump.contains(c.field));
        EXPECT_EQ(dump[c.field].dump(), c.json);
    }
}

TEST_F(ModulesTest, TypedDefaultsGameCodeReadsDirectly) {
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::speedGame, 0.78f);
    EXPECT_EQ(Modules::timeUsePower, Vec2(5, 10));
    EXPECT_EQ(Modules::colorListLine, Color(0.92156863f, 0.92156863f, 0.92156863f, 1));
    EXPECT_EQ(Modules::listSkisUnlock, TextList{"001"});
    EXPECT_TRUE(Modules::listNamePlayer.empty());
    EXPECT_TRUE(Modules::mainCharacter.IsNull());
    EXPECT_FALSE(Modules::audioButton);
    EXPECT_FALSE(Modules::iconAvatarNull);
}

// Gives every field a value different from its default, whatever its type.
void Change(int& v) { v += 7; }
void Change(float& v) { v += 0.5f; }
void Change(bool& v) { v = !v; }
void Change(std::string& v) { v += "x"; }
void Change(Vec2& v) { v.x += 1; }
void Change(Color& v) { v.g -= 0.25f; }
void Change(StatusGame& v) { v = StatusGame::bonusEffect; }
void Change(ImageRef& v) { v.name = "Picture"; }
void Change(AudioClipRef& v) { v = ModulesTest::Clip("Clip"); }
// These helpers stand outside the fixture and reach the running engine through World::Current(),
// so they need the engine that SetUp started. The created object is left in that world and goes
// away with it.
void Change(ObjectHandle& v) { v = World::Current()->CreateObject("Changed"); }
void Change(LabelRef& v) { v = World::Current()->CreateObject("LabelObj")->AddComponent<Label>(); }
void Change(ListMissionsClass& v) { Change(v.model); }
void Change(ListChallengeClass& v) { Change(v.value); }
void Change(ComponentRef<AudioSource>& v) { v = World::Current()->CreateObject("Src")->AddComponent<AudioSource>(); }
template <class T>
void Change(std::vector<T>& v) {
    // Appends a default element and then changes it through the overload for its type, so the
    // entry also differs from an empty one. The overloads for single values have to stand above
    // this template: for element types such as int or std::string, Change(v.back()) finds only
    // what was declared before it.
    v.emplace_back();
    Change(v.back());
}

TEST_F(ModulesTest, ResetRestoresEveryFieldAfterChanges) {
    const json before = Modules::DumpJson();
// The macro is expanded for each row of TD_MODULES_FIELDS, so a new field joins this test without
// an edit here. The Change overloads take non-const references, which allow no conversion, so a
// field of a new type does not compile until it gets its own overload.
#define TD_TEST_CHANGE(type, name, ...) Change(Modules::name);
    TD_MODULES_FIELDS(TD_TEST_CHANGE)
#undef TD_TEST_CHANGE
    const json changed = Modules::DumpJson();
    for (auto it = before.begin(); it != before.end(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_NE(changed[it.key()], it.value());  // the dump shows every change
    }

    Modules::ResetToDefaults();
    EXPECT_EQ(Modules::DumpJson(), before);
    EXPECT_EQ(Modules::speedGame, 0.78f);
    EXPECT_TRUE(Modules::mainCharacter.IsNull());
    EXPECT_EQ(Modules::listHeroUnlock, TextList{"001"});
}

// ---------------------------------------------------------------- dump

TEST_F(ModulesTest, DumpHasOneKeyPerField) {
    const json dump = Modules::DumpJson();
    ASSERT_TRUE(dump.is_object());
    // Two table rows with one name would collapse into one key.
    EXPECT_EQ(static_cast<int>(dump.size()), Modules::kFieldCount);
    // The whole profile, run and tuning set lives here; well over a hundred fields.
    EXPECT_GT(Modules::kFieldCount, 200);
    const std::string text = dump.dump();
    // The comma after 0.78 matters: it proves that the number ends there and is not printed as the
    // longer 0.7799999713897705, the value of 0.78f widened to double. It also relies on another
    // key following speedGame, since json objects print their keys in alphabetical order.
    EXPECT_NE(text.find("\"speedGame\":0.78,"), std::string::npos);
    EXPECT_NE(text.find("\"codeHeroUse\":\"001\""), std::string::npos);
}

TEST_F(ModulesTest, DumpPrintsFloatsInTheirShortestForm) {
    struct Case {
        float value;
        const char* json;
    };
    // The texts are the shortest decimals that still name the same float. 16777217 has no float of
    // its own, because the 24 bits of precision no longer reach odd numbers there, so the literal
    // is already rounded to 16777216 before the dump sees it.
    const Case cases[] = {
        {0.78f, "0.78"},
        {0.1f, "0.1"},
        {0.04f, "0.04"},
        {1.75f, "1.75"},
        {100.0f, "100.0"},
        {-2.5f, "-2.5"},
        {1e-7f, "1e-07"},
        {16777217.0f, "16777216.0"},
        {3.4028235e38f, "3.4028235e+38"},
        {0.3f, "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Modules::speedGame = c.value;
        Modules::timeUseSkis = Vec2(c.value, 0);
        const json dump = Modules::DumpJson();
        EXPECT_EQ(dump["speedGame"].dump(), c.json);
        EXPECT_EQ(dump["timeUseSkis"][0].dump(), c.json);
        // and it reads back as the same 32-bit value
        EXPECT_EQ(static_cast<float>(dump["speedGame"].get<double>()), c.value);
    }
    // NaN has no JSON number. The library would keep it as a float and print null when writing
    // text, so is_null() holds only if the dump stores a real null.
    Modules::speedGame = NAN;
    EXPECT_TRUE(Modules::DumpJson()["speedGame"].is_null());
}

TEST_F(ModulesTest, DumpNamesReferencedObjectsWhileTheyLive) {
    GameObject* hero = world().CreateObject("HeroRunner");
    GameObject* hud = world().CreateObject("TextCoin");
    Modules::mainCharacter = hero;
    // A component reference is dumped under the name of the object that carries it, so the label
    // on the object TextCoin reads as "TextCoin"; an audio clip uses its own name.
    Modules::textCoinPlay = hud->AddComponent<Label>();
    Modules::audioButton = Clip("Click");
    Modules::listHeroUse = {hero, ObjectHandle{}};
    Modules::listIconItem = {ImageRef("IconSkis"), ImageRef()};
    Modules::listMissions = {ListMissionsClass(ImageRef("IconCup"), hero)};
    Modules::listChallenge = {ListChallengeClass("A", ObjectHandle{})};
    Modules::statusGame = StatusGame::over;
    Modules::fbHighScore = {12.5f, 0.78f};

    json d = Modules::DumpJson();
    EXPECT_EQ(d["mainCharacter"], "HeroRunner");
    EXPECT_EQ(d["textCoinPlay"], "TextCoin");
    EXPECT_EQ(d["audioButton"], "Click");
    EXPECT_EQ(d["listHeroUse"].dump(), R"(["HeroRunner",null])");
    EXPECT_EQ(d["listIconItem"].dump(), R"(["IconSkis",null])");
    EXPECT_EQ(d["listMissions"].dump(), R"([{"icon":"IconCup","model":"HeroRunner"}])");
    EXPECT_EQ(d["listChallenge"].dump(), R"([{"model":null,"value":"A"}])");
    EXPECT_EQ(d["statusGame"], 5);
    EXPECT_EQ(d["fbHighScore"].dump(), "[12.5,0.78]");

    // A label reference reads as absent once its object is gone.
    world().Destroy(hero);
    world().Destroy(hud);
    d = Modules::DumpJson();
    EXPECT_TRUE(d["mainCharacter"].is_null());
    EXPECT_TRUE(d["textCoinPlay"].is_null());
    // A dead handle inside a list entry turns into null, while the entry itself and its icon stay.
    // The handles clear at once, with no frame run between Destroy and the dump.
    EXPECT_EQ(d["listMissions"].dump(), R"([{"icon":"IconCup","model":null}])");
}

// ---------------------------------------------------------------- IntParseFast

TEST_F(ModulesTest, IntParseFastFollowsTheDigitRuleForAnyText) {
    struct Case {
        const char* text;
        int expected;
    };
    // The rule for each unit is result = result * 10 + (unit - 48), with no check for digits.
    // "12a" becomes 12 * 10 + (97 - 48) = 169, and "1;2" becomes (10 + 11) * 10 + 2 = 212.
    // "99999999999" leaves 1215752191 modulo 2^32; the extra 2^32 taken off in its row disappears
    // in the cast to int. The broken-byte text is split into two literals because \xFF1 would be
    // read as one escape.
    const Case cases[] = {
        {"", 0},
        {"0042", 42},
        {"7", 7},
        {"5000", 5000},
        {"2147483647", INT_MAX},
        // no sign: '-' is unit 45, so "-5" is (45-48)*10 + 5
        {"-5", -25},
        {"+5", (43 - 48) * 10 + 5},
        // other characters give what the rule gives, without stopping
        {"12a", 12 * 10 + ('a' - 48)},
        {" 1", (32 - 48) * 10 + 1},
        {"1;2", (1 * 10 + (';' - 48)) * 10 + 2},
        // overflow wraps around 32 bits
        {"2147483648", INT_MIN},
        {"4294967296", 0},
        {"4294967297", 1},
        {"99999999999", static_cast<int>(99999999999LL % 4294967296LL - 4294967296LL)},
        // 16-bit units, not bytes: U+00E9 is one unit of 233
        {"\xC3\xA9", 233 - 48},
        {"1\xE2\x82\xAC", 1 * 10 + (0x20AC - 48)},
        // beyond the basic plane: two surrogate units D83D DE00
        {"\xF0\x9F\x98\x80", (0xD83D - 48) * 10 + (0xDE00 - 48)},
        // a broken byte counts as one replacement unit
        {"\xFF"
         "1",
         (0xFFFD - 48) * 10 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text: ") + c.text);
        EXPECT_EQ(Modules::IntParseFast(c.text), c.expected);
    }
}

// ---------------------------------------------------------------- steps

TEST_F(ModulesTest, SecondsToTimePerFrameCountsWholeStepsAtAnyRate) {
    struct Case {
        float step;
        int seconds;
        int expected;
    };
    // The count is the seconds divided by the fixed step, rounded up, but an exact multiple must
    // not gain a step: 0.02f is slightly below 0.02, so 3 / 0.02f is just over 150 and the answer
    // is still 150. With 0.03 one second makes 33.3 steps, which gives 34. Zero and negative
    // seconds give 0, and INT_MAX seconds at 0.02 are held at INT_MAX.
    const Case cases[] = {
        {0.02f, 3, 150},
        {0.02f, 1, 50},
        {0.02f, 10, 500},
        {1.0f / 60, 3, 180},
        {1.0f / 30, 1, 30},
        {0.01f, 7, 700},
        {0.1f, 7, 70},
        {0.015f, 3, 200},
        // a remainder rounds up to a whole step
        {0.03f, 1, 34},
        {0.015f, 1, 67},
        {0.25f, 1, 4},
        {0.4f, 1, 3},
        // nothing to count
        {0.02f, 0, 0},
        {0.02f, -2, 0},
        // more steps than an int holds
        {0.02f, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << ", seconds " << c.seconds);
        EngineConfig config;
        config.fixedStep = c.step;
        StartEngine(config);
        EXPECT_EQ(Modules::SecondsToTimePerFrame(c.seconds), c.expected);
    }
}

TEST_F(ModulesTest, SecondsToTimePerFrameMatchesTheStepsTheEngineRuns) {
    // Three seconds of count-down, counted in the engine's own fixed steps.
    const int steps = Modules::SecondsToTimePerFrame(3);
    for (int i = 0; i < 300; ++i) engine->Frame(0.01);
    EXPECT_EQ(engine->clock().fixedSteps, steps);
}

// ---------------------------------------------------------------- effect sounds

TEST_F(ModulesTest, EffectGoesToTheFirstIdleSourceAtNormalPitch) {
    auto pool = MakePool(3);
    pool[0]->pitch = 0.5f;
    AudioClipRef jump = Clip("SwipeUp");
    Modules::PlayAudioClipFree(jump, false);
    EXPECT_EQ(pool[0]->clip, jump);
    EXPECT_EQ(pool[0]->pitch, 1.0f);
    EXPECT_EQ(pool[1]->clip, nullptr);
    // Coin state is left alone by other effects.
    EXPECT_EQ(Modules::pitchCoin, 0.95f);
    EXPECT_EQ(Modules::oldTimePlayCoin, 0.0f);
}

TEST_F(ModulesTest, EffectTakesTheNextIdleSourceOrCutsOffTheFirst) {
    auto pool = MakePool(3);
    pool[0]->clip = Clip("Long", 30);
    pool[0]->Play();
    ASSERT_TRUE(pool[0]->isPlaying());

    // These clips last 30 seconds and no frame runs in this test, so a source that was started
    // stays busy. The search goes through the list from the front: A lands on index 1, B on index
    // 2, and C finds nothing idle and replaces the long clip on index 0.
    AudioClipRef a = Clip("A", 30), b = Clip("B", 30), c = Clip("C", 30);
    Modules::PlayAudioClipFree(a, false);
    EXPECT_EQ(pool[1]->clip, a);
    Modules::PlayAudioClipFree(b, false);
    EXPECT_EQ(pool[2]->clip, b);
    // every source busy: the first of the list is taken over
    Modules::PlayAudioClipFree(c, false);
    EXPECT_EQ(pool[0]->clip, c);
    EXPECT_EQ(pool[1]->clip, a);
    EXPECT_EQ(pool[2]->clip, b);
    EXPECT_TRUE(pool[0]->isPlaying());
}

TEST_F(ModulesTest, SourceThatFinishedIsIdleAgain) {
    auto pool = MakePool(2);
    AudioClipRef shortClip = Clip("Swipe", 0.1f), other = Clip("Crash", 30);
    Modules::PlayAudioClipFree(shortClip, false);
    Modules::PlayAudioClipFree(other, false);
    ASSERT_EQ(pool[0]->clip, shortClip);
    ASSERT_EQ(pool[1]->clip, other);
    // Five frames of 0.05 advance the sources by 0.25 seconds, enough to end the 0.1 second clip
    // but not the 30 second one. This depends on the AudioSystem installed by StartEngine. The
    // freed source comes first in the list, so it is the one used next.
    for (int i = 0; i < 5; ++i) engine->Frame(0.05);
    ASSERT_FALSE(pool[0]->isPlaying());

    AudioClipRef next = Clip("Jump", 30);
    Modules::PlayAudioClipFree(next, false);
    EXPECT_EQ(pool[0]->clip, next);
    EXPECT_TRUE(pool[0]->isPlaying());
    EXPECT_EQ(pool[1]->clip, other);
}

TEST_F(ModulesTest, EffectPassesOverSourcesThatAreGone) {
    auto pool = MakePool(2);
    // The test leaves the entry in Modules::audioSource, so the search meets a reference whose
    // object is gone and has to step past it. The raw pointer pool[0] must not be used after this
    // line.
    world().Destroy(pool[0]->gameObject());
    AudioClipRef clip = Clip("Crash");
    Modules::PlayAudioClipFree(clip, false);
    EXPECT_EQ(pool[1]->clip, clip);
}

TEST_F(ModulesTest, NoEffectWithoutClipWhenMutedOrWithoutSources) {
    auto pool = MakePool(1);
    // Moves the clock off zero. oldTime starts at 0, so a call wrongly counted as a coin at time 0
    // would leave the same number behind; at time 5 it would show.
    SetGameTime(5);
    Modules::PlayAudioClipFree(nullptr, true);
    EXPECT_EQ(pool[0]->clip, nullptr);
    EXPECT_EQ(Modules::oldTime, 0.0f);  // an absent clip does not count as a coin

    for (int muted : {0, -1}) {
        Modules::volumeAction = muted;
        Modules::PlayAudioClipFree(Clip("EatCoin"), true);
        EXPECT_EQ(pool[0]->clip, nullptr);
        EXPECT_EQ(Modules::oldTime, 0.0f);
    }

    Modules::volumeAction = 1;
    Modules::audioSource.clear();
    Modules::PlayAudioClipFree(Clip("EatCoin"), true);  // must not crash
    EXPECT_EQ(pool[0]->clip, nullptr);
    EXPECT_EQ(Modules::oldTimePlayCoin, 0.0f);  // nothing started
}

TEST_F(ModulesTest, CoinPitchClimbsWithinAStreakAndStartsOverAfterAGap) {
    auto pool = MakePool(1);
    AudioClipRef coin = Clip("EatCoin");
    // The pitches start at minPitchCoin (0.75), although the field starts at 0.95, and rise by
    // numChangePith (0.04) for each coin: five rises reach 0.95, and the seventh coin stays there.
    // The coins are 0.3 seconds apart, which is past the tenth that drops a coin and within the
    // half second that keeps a streak.
    const float climb[] = {0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f};
    double t = 2.0;
    for (float expected : climb) {
        SetGameTime(t);
        Modules::PlayAudioClipFree(coin, true);
        EXPECT_NEAR(pool[0]->pitch, expected, 1e-5f) << "at t = " << t;
        EXPECT_EQ(Modules::pitchCoin, pool[0]->pitch);
        EXPECT_EQ(Modules::oldTimePlayCoin, static_cast<float>(t));
        t += 0.3;
    }
    // Times exactly representable, so the boundary is exactly 0.5 s.
    SetGameTime(10.0);  // long after the last coin: a new streak
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_EQ(pool[0]->pitch, 0.75f);
    SetGameTime(10.25);
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_NEAR(pool[0]->pitch, 0.79f, 1e-5f);
    SetGameTime(10.75);  // 0.5 s after the last counted coin: starts over
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_EQ(pool[0]->pitch, 0.75f);
    SetGameTime(11.125);  // 0.375 s: climbs again
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_NEAR(pool[0]->pitch, 0.79f, 1e-5f);
}

TEST_F(ModulesTest, SecondCoinWithinATenthIsDroppedAndLeavesThePitch) {
    auto pool = MakePool(2);
    AudioClipRef coin = Clip("EatCoin");
    SetGameTime(3.0);
    Modules::PlayAudioClipFree(coin, true);
    SetGameTime(3.3);
    Modules::PlayAudioClipFree(coin, true);
    const float pitch = Modules::pitchCoin;
    // Two time stamps are kept, oldTime and oldTimePlayCoin. The coin at 3.35 comes 0.05 seconds
    // after the one at 3.3 and must move neither of them; otherwise a dense row of coins could
    // keep pushing the limit ahead of itself and stay silent.
    const float oldTime = Modules::oldTime;
    pool[0]->clip = nullptr;
    pool[1]->clip = nullptr;

    SetGameTime(3.35);
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_EQ(pool[0]->clip, nullptr);
    EXPECT_EQ(pool[1]->clip, nullptr);
    EXPECT_EQ(Modules::pitchCoin, pitch);
    EXPECT_EQ(Modules::oldTime, oldTime);
    EXPECT_EQ(Modules::oldTimePlayCoin, 3.3f);

    // Ordinary effects are not limited.
    Modules::PlayAudioClipFree(Clip("SwipeMove"), false);
    EXPECT_NE(pool[0]->clip, nullptr);
}

TEST_F(ModulesTest, CoinTimingStandsStillWhilePaused) {
    auto pool = MakePool(1);
    AudioClipRef coin = Clip("EatCoin");
    engine->Frame(0.2);
    Modules::PlayAudioClipFree(coin, true);
    ASSERT_EQ(pool[0]->clip, coin);
    pool[0]->clip = nullptr;

    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) engine->Frame(0.1);  // a second of real time, no game time
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_EQ(pool[0]->clip, nullptr);

    Time::SetTimeScale(1);
    // This makes 0.15 seconds of game time since the first coin: past the tenth, so the sound
    // plays, and under half a second, so the pitch rises from 0.75 to 0.79. Had the paused second
    // counted, the streak would have ended and the pitch would be 0.75.
    engine->Frame(0.15);
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_EQ(pool[0]->clip, coin);
    EXPECT_NEAR(Modules::pitchCoin, 0.79f, 1e-5f);  // still the same streak
}

// ---------------------------------------------------------------- music

TEST_F(ModulesTest, LoopMusicAddsOneSourceAndRestartsAtTheMusicVolume) {
    GameObject* page = world().CreateObject("MainGame");
    AudioClipRef menu = Clip("Background", 30), bonus = Clip("RoadBonus", 30);

    Modules::PlayAudioClipLoop(menu, page);
    auto sources = page->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->clip, menu);
    EXPECT_TRUE(sources[0]->loop);
    EXPECT_EQ(sources[0]->volume, 1.0f);
    EXPECT_TRUE(sources[0]->isPlaying());

    // Asked again while it plays: from the top.
    for (int i = 0; i < 10; ++i) engine->Frame(0.05);
    ASSERT_GT(sources[0]->time(), 0.2f);
    Modules::PlayAudioClipLoop(menu, page);
    EXPECT_EQ(sources[0]->time(), 0.0f);
    EXPECT_TRUE(sources[0]->isPlaying());

    // Effects off does not silence music; music off plays at volume 0.
    Modules::volumeAction = 0;
    Modules::volumeBackground = 0;
    Modules::PlayAudioClipLoop(bonus, page);
    // The sources are read again after the change of music. A second entry would mean that the
    // call added a source instead of reusing the first, and two pieces of music would play at
    // once.
    sources = page->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->clip, bonus);
    EXPECT_EQ(sources[0]->volume, 0.0f);
    EXPECT_TRUE(sources[0]->loop);
    EXPECT_TRUE(sources[0]->isPlaying());

    // A stored setting outside 0..1 is held to it.
    Modules::volumeBackground = 7;
    Modules::PlayAudioClipLoop(menu, page);
    EXPECT_EQ(page->GetComponent<AudioSource>()->volume, 1.0f);
}

TEST_F(ModulesTest, LoopMusicUsesTheSourceAlreadyThere) {
    GameObject* cam = world().CreateObject("MainCamera");
    AudioSource* own = cam->AddComponent<AudioSource>();
    AudioClipRef music = Clip("Background", 30);
    Modules::PlayAudioClipLoop(music, cam);
    EXPECT_EQ(cam->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(own->clip, music);
    EXPECT_TRUE(own->loop);
    EXPECT_TRUE(own->isPlaying());
}

TEST_F(ModulesTest, LoopMusicWithoutObjectOrClipChangesNothing) {
    Modules::PlayAudioClipLoop(Clip("Background"), ObjectHandle{});
    GameObject* gone = world().CreateObject("Gone");
    ObjectHandle h = gone;
    world().Destroy(gone);
    Modules::PlayAudioClipLoop(Clip("Background"), h);

    GameObject* cam = world().CreateObject("MainCamera");
    AudioClipRef menu = Clip("Background");
    Modules::PlayAudioClipLoop(menu, cam);
    Modules::PlayAudioClipLoop(nullptr, cam);
    EXPECT_EQ(cam->GetComponent<AudioSource>()->clip, menu);
    // One warning for each refused call: the empty handle, the dead handle and the null clip. The
    // accepted call in between adds none.
    EXPECT_EQ(warnings.size(), 3u);
}

// ---------------------------------------------------------------- "+N" label

struct AddPointTest : ModulesTest {
    GameObject* templ = nullptr;
    GameObject* holder = nullptr;
    void SetUp() override {
        ModulesTest::SetUp();
        templ = world().CreateObject("EffectAddPoint");
        // The template gets a position and a scale of its own so that a clone shows what it took
        // over: the scale of 2 has to survive, while the position (50, 50, 0) has to give way to
        // the location passed in.
        templ->transform().SetLocalPosition({50, 50, 0});
        templ->transform().SetLocalScale({2, 2, 2});
        world().CreateObject("TextXPoint", &templ->transform())->AddComponent<Label>();
        templ->MarkPrefab(true);
        Modules::panelEffectAddPoint = templ;
        holder = world().CreateObject("ContainEffectAddPoint");
        holder->transform().SetLocalPosition({10, 20, 0});
    }
    static std::string TextOf(ObjectHandle h) {
        Transform* t = h->transform().Find("TextXPoint");
        return t && t->gameObject()->GetComponent<Label>() ? t->gameObject()->GetComponent<Label>()->text : "<none>";
    }
};

TEST_F(AddPointTest, ShowsPlusNUnderTheHolderAtItsLocalPlacement) {
    struct Case {
        int point;
        Vec3 location;
        const char* text;
    };
    const Case cases[] = {
        {2, {0, 0, 0}, "+2"},
        {12345, {1, 2, 3}, "+12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // For the second case the holder at (10, 20, 0) and the location (1, 2, 3) give the world
        // position (11, 22, 3). No frame runs, so the clone of the first case is still under the
        // holder when the second is made.
        ObjectHandle h = Modules::ShowPanelEffectAddPoint(c.point, c.location, holder, 0.3f);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->transform().parent(), &holder->transform());
        EXPECT_EQ(h->transform().localPosition(), c.location);  // local, not world, placement kept
        EXPECT_EQ(h->transform().position(), holder->transform().position() + c.location);
        EXPECT_EQ(h->transform().localScale(), Vec3(2, 2, 2));
        EXPECT_FALSE(h->IsPrefab());
        EXPECT_EQ(TextOf(h), c.text);
        EXPECT_EQ(TextOf(templ), "");  // the template itself is untouched
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AddPointTest, CloneIsDestroyedAfterItsTime) {
    ObjectHandle h = Modules::ShowPanelEffectAddPoint(3, {}, holder, 0.3f);
    // After this frame 0.2 seconds have passed and the clone is still alive; after the next 0.4
    // have passed and its 0.3 are over. The handle then reads as empty and the holder has no child
    // left.
    engine->Frame(0.2);
    EXPECT_TRUE(h);
    engine->Frame(0.2);
    EXPECT_FALSE(h);
    EXPECT_TRUE(Modules::panelEffectAddPoint);  // the template stays
    EXPECT_EQ(holder->transform().childCount(), 0);
}

TEST_F(AddPointTest, MissingTemplateOrHolderShowsNothing) {
    // Counted before the refused calls. The template and its TextXPoint child are the two objects
    // the test removes itself, so a different number at the end would point to a half-made clone
    // left behind.
    const size_t objects = world().ObjectCount();

    Modules::panelEffectAddPoint = ObjectHandle{};
    EXPECT_FALSE(Modules::ShowPanelEffectAddPoint(2, {}, holder, 0.3f));

    Modules::panelEffectAddPoint = templ;
    EXPECT_FALSE(Modules::ShowPanelEffectAddPoint(2, {}, ObjectHandle{}, 0.3f));

    world().Destroy(templ);  // registered once, gone since
    EXPECT_FALSE(Modules::ShowPanelEffectAddPoint(2, {}, holder, 0.3f));

    EXPECT_EQ(world().ObjectCount(), objects - 2);  // only the destroyed template and its child left
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(AddPointTest, TemplateWithoutTextLabelStillComesAndGoes) {
    GameObject* bare = world().CreateObject("BareEffect");
    Modules::panelEffectAddPoint = bare;
    ObjectHandle h = Modules::ShowPanelEffectAddPoint(5, {}, holder, 0.1f);
    ASSERT_TRUE(h);
    // The missing TextXPoint child costs one warning, not the clone: it is still returned and
    // still destroyed after its 0.1 seconds.
    EXPECT_EQ(warnings.size(), 1u);
    engine->Frame(0.2);
    EXPECT_FALSE(h);
}

// ---------------------------------------------------------------- enumerations

template <class E>
void ExpectDenseMembers(int count, E last, const char* lastName) {
    E e{};
    for (int v = 0; v < count; ++v) {
        // A failed ASSERT leaves this helper but not the test that called it, so the next
        // enumeration is still checked. It guards the lines below, which would otherwise work on a
        // value that was not set.
        ASSERT_TRUE(FromInt(v, e)) << v;
        EXPECT_EQ(ToInt(e), v);
        E back{};
        ASSERT_TRUE(FromString(ToString(e), back)) << ToString(e);
        EXPECT_EQ(back, e);
    }
    // Together with the loop this fixes the number of members: a new one at the end makes
    // FromInt(count) succeed, so the count and the last name passed in have to change with the
    // enumeration.
    EXPECT_FALSE(FromInt(count, e));
    EXPECT_FALSE(FromInt(-1, e));
    EXPECT_EQ(ToInt(last), count - 1);
    EXPECT_STREQ(ToString(last), lastName);
}

TEST(GameEnumsTest, MembersRunFromZeroWithoutGapsAndReadBackByName) {
    ExpectDenseMembers(8, StatusGame::stop, "stop");
    ExpectDenseMembers(10, StatusHero::fallC, "fallC");
    ExpectDenseMembers(20, TypeItems::endTunner, "endTunner");
    ExpectDenseMembers(6, TypeCollider::slower, "slower");
    ExpectDenseMembers(4, TypeFalling::policeCatch, "policeCatch");
    ExpectDenseMembers(4, TypeBarrier::slowSpeed, "slowSpeed");
    ExpectDenseMembers(3, TypeMagnet::hoverboard, "hoverboard");
    ExpectDenseMembers(4, TYPE_REWARD_VIDEO::DOUBLE_COIN, "DOUBLE_COIN");
    ExpectDenseMembers(5, AdsState::Error, "Error");
    ExpectDenseMembers(61, TypeAniRun::dieCatch, "dieCatch");
}

TEST(GameEnumsTest, NamesThatAreNoMemberAreRefused) {
    TypeItems item = TypeItems::key;
    EXPECT_FALSE(FromString("Coin", item));  // exact case only
    EXPECT_FALSE(FromString("", item));
    EXPECT_EQ(item, TypeItems::key);
    EXPECT_TRUE(FromString("xpoint", item));
    // Pins some numbers inside the lists. If one member were inserted before these and another
    // removed after them, the count and the last name could stay right while these numbers moved.
    EXPECT_EQ(ToInt(item), 6);
    EXPECT_EQ(ToInt(TypeAniRun::callSkis), 47);
    EXPECT_EQ(ToInt(TypeItems::hoverbike), 11);
}

}  // namespace
}  // namespace td
