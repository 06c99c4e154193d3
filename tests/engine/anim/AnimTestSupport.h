// Shared bits of the anim tests: clip builders, a log catcher, frame stepping.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace td::testing {

// A clip with one linear curve per entry.
struct CurveDef {
    std::string path;
    AnimatedProperty property;
    std::vector<std::pair<float, float>> keys;
    std::string floatName = {};
};

inline std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, WrapMode wrap,
                                               const std::vector<CurveDef>& curves) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    for (auto& def : curves) {
        AnimationTrack t;
        t.path = def.path;
        t.property = def.property;
        t.floatName = def.floatName;
        for (auto& [time, value] : def.keys) t.curve.AddKey(time, value);
        c->tracks.push_back(std::move(t));
    }
    c->Finish();
    return c;
}

// Root x from 0 to 10 x length over the clip: x reads the clip time.
inline std::shared_ptr<AnimationClip> RampClip(const std::string& name, float length, WrapMode wrap) {
    return MakeClip(name, length, wrap, {{"", AnimatedProperty::PositionX, {{0.0f, 0.0f}, {length, 10 * length}}}});
}

// Collects log lines while alive.
struct LogCatcher {
    struct Line {
        LogLevel level;
        std::string category, text;
    };
    std::vector<Line> lines;
    LogCatcher() {
        SetLogSink([this](LogLevel l, const char* cat, const std::string& text) { lines.push_back({l, cat, text}); });
    }
    ~LogCatcher() { ResetLogSink(); }
    int Warnings(const std::string& category) const {
        int n = 0;
        for (auto& l : lines) n += (l.level == LogLevel::Warn && l.category == category);
        return n;
    }
    bool Mentions(const std::string& word) const {
        for (auto& l : lines)
            if (l.text.find(word) != std::string::npos) return true;
        return false;
    }
};

inline AnimationEvent Ev(float time, const char* name) {
    AnimationEvent e;
    e.time = time;
    e.functionName = name;
    return e;
}

inline void RunFrames(Engine& e, int frames, double dt) {
    for (int i = 0; i < frames; ++i) e.Frame(dt);
}

}  // namespace td::testing
