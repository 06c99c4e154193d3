// Curves, clips and clip data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/AnimationClip.h"

namespace td {
namespace {

using testing::LogCatcher;

// One row of the evaluation table: the keys to load, the time to read and the value that must come
// back. The text in what is printed on failure and plays no part in the check. A key written as
// {time, value} leaves its tangents to the defaults of Keyframe, and the flat Hermite rows need
// those to be zero.
struct CurveCase {
    const char* what;
    Interpolation interp;
    std::vector<Keyframe> keys;
    float t;
    float expected;
};

class CurveEvaluation : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluation, ReadsTheValueAtTime) {
    const CurveCase& c = GetParam();
    AnimationCurve curve;
    curve.interpolation = c.interp;
    // Keys go in through AddKey, tangents included, so every row also exercises insertion. An
    // empty key list skips the loop and leaves the curve empty, which is the state the last row
    // reads.
    for (auto& k : c.keys) curve.AddKey(k.time, k.value, k.inTangent, k.outTangent);
    EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.expected) << c.what;
}

// Climbs 10 a second and falls back at the same rate, so 0.5 and 1.5 both read 5 from different
// segments. The two ends share the value 0, so the rows outside the range show clamping and would
// catch a line drawn on past the keys.
const std::vector<Keyframe> kTent = {{0, 0}, {1, 10}, {2, 0}};
// A straight line 5 t drawn by a Hermite segment two seconds long: only right
// when the per-second tangents are scaled by the segment's span.
const std::vector<Keyframe> kLongLine = {{0, 0, 5, 5}, {2, 10, 5, 5}};

// The flat Hermite row at 0.25 works out as 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625, where a
// straight line would give 2.5. For kLongLine at 0.5 the segment position is 0.25: the values give
// 1.5625 and the tangents, each multiplied by the span of 2, add 1.40625 - 0.46875, making 2.5.
// Unscaled tangents would give 2.03125.
INSTANTIATE_TEST_SUITE_P(
    Keys, CurveEvaluation,
    ::testing::Values(CurveCase{"before the first key", Interpolation::Linear, kTent, -1, 0},
                      CurveCase{"on the first key", Interpolation::Linear, kTent, 0, 0},
                      CurveCase{"halfway up", Interpolation::Linear, kTent, 0.5f, 5},
                      CurveCase{"on the middle key", Interpolation::Linear, kTent, 1, 10},
                      CurveCase{"halfway down", Interpolation::Linear, kTent, 1.5f, 5},
                      CurveCase{"on the last key", Interpolation::Linear, kTent, 2, 0},
                      CurveCase{"after the last key", Interpolation::Linear, kTent, 7, 0},
                      CurveCase{"step holds the earlier key", Interpolation::Step, kTent, 0.99f, 0},
                      CurveCase{"step on a key takes it", Interpolation::Step, kTent, 1, 10},
                      CurveCase{"flat hermite eases in", Interpolation::Hermite, {{0, 0}, {1, 10}}, 0.25f, 1.5625f},
                      CurveCase{"flat hermite midpoint", Interpolation::Hermite, {{0, 0}, {1, 10}}, 0.5f, 5},
                      CurveCase{"hermite tangents per second", Interpolation::Hermite, kLongLine, 0.5f, 2.5f},
                      CurveCase{"hermite tangents per second, late", Interpolation::Hermite, kLongLine, 1.5f, 7.5f},
                      CurveCase{"one key is a constant", Interpolation::Linear, {{3, 4}}, -2, 4},
                      CurveCase{"no key reads zero", Interpolation::Linear, {}, 1, 0}));

// Keys are added out of order on purpose, with time 1 given twice. Three keys must remain, in time
// order, with the later value at time 1.
TEST(AnimationCurve, KeysStaySortedAndAKeyAtTheSameTimeReplaces) {
    AnimationCurve c;
    c.AddKey(2, 20);
    c.AddKey(0, 0);
    c.AddKey(1, 5);
    c.AddKey(1, 10);
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[0].time, 0);
    EXPECT_EQ(c.keys[1].value, 10);
    EXPECT_EQ(c.keys[2].time, 2);
    // Halfway between 10 and 20. Had the replaced value 5 survived, this would read 12.5.
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 15);
}

// Covers differing capitals, the underscore spelling of ping-pong and the rejection of an unknown
// word.
TEST(WrapModeNames, ParseAsAuthorsWriteThem) {
    struct Row {
        const char* text;
        WrapMode mode;
    };
    for (Row r : {Row{"once", WrapMode::Once}, Row{"Loop", WrapMode::Loop}, Row{"pingPong", WrapMode::PingPong},
                  Row{"ping_pong", WrapMode::PingPong}, Row{"clampForever", WrapMode::ClampForever},
                  Row{"default", WrapMode::Default}}) {
        // Reset for each row so that a mode parsed earlier cannot stand in for one the parser
        // failed to write. In the "default" row the start value already matches, so there the
        // return value carries the check.
        WrapMode m = WrapMode::Default;
        EXPECT_TRUE(ParseWrapMode(r.text, m)) << r.text;
        EXPECT_EQ(m, r.mode) << r.text;
    }
    // Starts from something other than Default, so a failed parse that reset the output would be
    // noticed.
    WrapMode m = WrapMode::Loop;
    EXPECT_FALSE(ParseWrapMode("sometimes", m));
    EXPECT_EQ(m, WrapMode::Loop);
}

TEST(ClipJson, ReadsAWholeClip) {
    // Must exist before the parse, since it is what collects the warnings counted below.
    LogCatcher log;
    auto clip = AnimationClip::FromJsonText(R"({
        "name": "Jump", "wrapMode": "once",
        "curves": [
          {"path": "body/armL", "property": "localEulerAngles.z", "keys": [[0, 0], [0.4, 30], [0.8, 0]]},
          {"path": "", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.5, [1, 2, 3]]]},
          {"path": "glow", "property": "float", "name": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]},
          {"path": "body", "property": "localScale.y", "interpolation": "hermite",
           "keys": [[0, 0], [1, 10], [2, 20]]}],
        "events": [{"time": 0.9, "function": "Land"}, {"time": 0.1, "function": "Crouch", "string": "deep", "int": 2}]
    })");
    ASSERT_TRUE(clip);
    EXPECT_EQ(log.Warnings("anim"), 0);
    EXPECT_EQ(clip->name, "Jump");
    EXPECT_EQ(clip->wrapMode, WrapMode::Once);
    EXPECT_FLOAT_EQ(clip->length, 2);    // the latest key
    // One track for the arm, three for the position, one for the float and one for the scale. The
    // tracks follow the order of the curves in the text, which the fixed indices below depend on.
    ASSERT_EQ(clip->tracks.size(), 6u);  // the vector curve is three

    const AnimationTrack& arm = clip->tracks[0];
    EXPECT_EQ(arm.path, "body/armL");
    EXPECT_EQ(arm.property, AnimatedProperty::EulerZ);
    EXPECT_FLOAT_EQ(arm.curve.Evaluate(0.2f), 15);

    for (int axis = 0; axis < 3; ++axis) {
        // The vector curve fills tracks 1 to 3. The expected property is found by adding the axis
        // to PositionX, so the X, Y and Z enumerators must stay next to each other. Halfway to the
        // key at 0.5 is not what is read: the time is the key itself, so the values are exactly 1,
        // 2 and 3.
        const AnimationTrack& t = clip->tracks[1 + static_cast<size_t>(axis)];
        EXPECT_EQ(t.property, static_cast<AnimatedProperty>(static_cast<int>(AnimatedProperty::PositionX) + axis));
        EXPECT_FLOAT_EQ(t.curve.Evaluate(0.5f), static_cast<float>(axis + 1));
    }
    const AnimationTrack& glow = clip->tracks[4];
    EXPECT_EQ(glow.property, AnimatedProperty::Float);
    EXPECT_EQ(glow.floatName, "alpha");
    EXPECT_FLOAT_EQ(glow.curve.Evaluate(0.25f), 0.75f);

    // Hermite keys without tangents: smooth through the middle key, flat at the ends.
    const AnimationTrack& scale = clip->tracks[5];
    // The slope across the neighbours of the middle key: (20 - 0) / (2 - 0) = 10.
    EXPECT_FLOAT_EQ(scale.curve.keys[1].outTangent, 10);
    EXPECT_FLOAT_EQ(scale.curve.keys[0].outTangent, 0);
    // With a flat start and an incoming tangent of 10, the midpoint is 5 from the values less
    // 0.125 * 10 from the tangent, which is 3.75.
    EXPECT_FLOAT_EQ(scale.curve.Evaluate(0.5f), 3.75f);

    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].functionName, "Crouch");  // sorted by time
    EXPECT_EQ(clip->events[0].stringParameter, "deep");
    EXPECT_EQ(clip->events[0].intParameter, 2);
    EXPECT_EQ(clip->events[1].functionName, "Land");
}

// The last key is at 1, so a length taken from the keys would show up as 1 instead of 3. The curve
// also has no path, and is still accepted.
TEST(ClipJson, AGivenLengthWinsOverTheKeys) {
    auto clip = AnimationClip::FromJsonText(
        R"({"name": "Idle", "length": 3, "wrapMode": "loop",
            "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 3);
    EXPECT_TRUE(clip->isLooping());
}

// A clip with one fault in it, and the number of tracks that must survive. The fault costs the
// part it sits in and not the whole clip.
struct BadClipCase {
    const char* what;
    const char* json;
    size_t tracksKept;
};

class ClipJsonBadData : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(ClipJsonBadData, WarnsAndKeepsTheRest) {
    const BadClipCase& c = GetParam();
    LogCatcher log;
    auto clip = AnimationClip::FromJsonText(c.json);
    ASSERT_TRUE(clip) << c.what;
    // At least one warning, not an exact count, because a row may hold several faults: the bad key
    // row has two.
    EXPECT_GE(log.Warnings("anim"), 1) << c.what;
    EXPECT_EQ(clip->tracks.size(), c.tracksKept) << c.what;
}

// A macro because the compiler joins neighbouring string literals, which lets the same good curve
// be spliced into the middle of a row. A variable could not be joined this way.
#define GOOD_CURVE R"({"property": "localPosition.x", "keys": [[0, 0], [1, 1]]})"
// The bad key row keeps its track because [0, 1] is still usable, while the two-value vector row
// loses its only key and with it the whole curve. Faults in the wrap mode, the length or the name
// leave the good curve alone.
INSTANTIATE_TEST_SUITE_P(
    Fragments, ClipJsonBadData,
    ::testing::Values(
        BadClipCase{"unknown property",
                    R"({"name": "a", "curves": [)" GOOD_CURVE R"(, {"property": "localColour.x", "keys": [[0, 1]]}]})",
                    1},
        BadClipCase{"curve without keys",
                    R"({"name": "a", "curves": [)" GOOD_CURVE R"(, {"property": "localScale.x"}]})", 1},
        BadClipCase{"a bad key among good ones",
                    R"({"name": "a", "curves": [{"property": "localScale.x", "keys": [[0, 1], ["x", 2], [1]]}]})", 1},
        BadClipCase{"float without a name",
                    R"({"name": "a", "curves": [)" GOOD_CURVE R"(, {"property": "float", "keys": [[0, 1]]}]})", 1},
        BadClipCase{"vector key of two values",
                    R"({"name": "a", "curves": [{"property": "localPosition", "keys": [[0, [1, 2]]]}]})", 0},
        BadClipCase{"unknown wrap mode", R"({"name": "a", "wrapMode": "sometimes", "curves": [)" GOOD_CURVE "]}", 1},
        BadClipCase{"negative length", R"({"name": "a", "length": -2, "curves": [)" GOOD_CURVE "]}", 1},
        BadClipCase{"curves not a list", R"({"name": "a", "curves": 3})", 0},
        BadClipCase{"no name", R"({"curves": [)" GOOD_CURVE "]}", 1}));
#undef GOOD_CURVE

// The table above checks that a negative length warns; this checks what replaces it, the time of
// the latest key.
TEST(ClipJson, BadLengthFallsBackToTheKeys) {
    LogCatcher log;
    auto clip = AnimationClip::FromJsonText(
        R"({"name": "a", "length": -2, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1.5, 1]]}]})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 1.5f);
}

// One text is valid JSON with the wrong root, the other does not parse. Both return null with one
// warning each, and neither may throw.
TEST(ClipJson, NotAClipGivesNothing) {
    LogCatcher log;
    EXPECT_EQ(AnimationClip::FromJsonText("[1, 2]"), nullptr);
    EXPECT_EQ(AnimationClip::FromJsonText("{not json"), nullptr);
    EXPECT_EQ(log.Warnings("anim"), 2);
}

TEST(AnimationLibrary, LoadsAListAndFindsByName) {
    LogCatcher log;
    AnimationLibrary lib;
    int added = lib.LoadJson(nlohmann::json::parse(R"({"clips": [
        {"name": "Run", "length": 1, "wrapMode": "loop"},
        {"name": "Jump", "length": 0.5},
        "not a clip",
        {"name": "Run", "length": 2}]})"));
    // The return value counts clips read, including the second Run, so it can be larger than the
    // growth of the library.
    EXPECT_EQ(added, 3);
    EXPECT_EQ(lib.size(), 2u);  // the second Run replaced the first
    ASSERT_TRUE(lib.Find("Run"));
    EXPECT_FLOAT_EQ(lib.Find("Run")->length, 2);
    EXPECT_TRUE(lib.Find("Jump"));
    EXPECT_FALSE(lib.Find("Fly"));
    // The string entry accounts for the single warning. Replacing a clip of the same name, or
    // having no curves, adds none.
    EXPECT_EQ(log.Warnings("anim"), 1);
    EXPECT_EQ(lib.LoadJson(nlohmann::json(5)), 0);
}

}  // namespace
}  // namespace td
