// The autoplay bot's run book: what each run brought in, its crashes by
// kind, its power-ups and second chances, the summary lines and the dump.
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Autoplay.h"
#include "app/AutoplayRules.h"
#include "engine/core/DumpValue.h"
#include "runner/GunShooterControl.h"
#include "runner/ProjectileFire.h"
#include "world/TerrainController.h"

namespace td {

using namespace autoplay;

namespace {

// Both the per-run line and the total line come through here, so their fields keep the same
// wording and order. The crash labels are tied to positions 0 to 5, so they hold only while
// CrashKind counts front, back, side, caught, fell, shot in that order.
void AppendFields(std::string& s, double score, long long coins, double distance, long long powerUps,
                  const std::array<long long, static_cast<size_t>(CrashKind::Count)>& crashes, long long chances,
                  long long stumbles, long long frames, double seconds) {
    long long total = 0;
    for (long long c : crashes) total += c;
    char buf[512];
    // snprintf cuts the text at the buffer's end and still terminates it, so extreme values
    // shorten the line rather than overrun buf.
    std::snprintf(buf, sizeof buf,
                  "score %.0f coins %lld distance %.0f power-ups %lld crashes %lld (front %lld, back %lld, side %lld, "
                  "caught %lld, fell %lld, shot %lld) second-chances %lld stumbles %lld frames %lld seconds %.2f",
                  std::nearbyint(score), coins, distance, powerUps, total, crashes[0], crashes[1], crashes[2],
                  crashes[3], crashes[4], crashes[5], chances, stumbles, frames, seconds);
    s += buf;
}

}  // namespace

// These names double as the JSON keys of the crash counts in DumpJson, so changing one changes the
// dump's format.
const char* CrashKindName(CrashKind k) {
    switch (k) {
        case CrashKind::Front:
            return "front";
        case CrashKind::Back:
            return "back";
        case CrashKind::Side:
            return "side";
        case CrashKind::Caught:
            return "caught";
        case CrashKind::Fell:
            return "fell";
        case CrashKind::Shot:
            return "shot";
        // Count is the number of kinds, not a crash; it leaves the switch and gets the same "?" as
        // a value outside the enum.
        case CrashKind::Count:
            break;
    }
    return "?";
}

// One run can hold several crashes, since a second chance carries on in the same run.
int AutoplayRun::CrashCount() const {
    int n = 0;
    for (int c : crashes) n += c;
    return n;
}

std::string AutoplayRunLine(const AutoplayRun& run) {
    std::string s = "autoplay run " + std::to_string(run.number) + ": ";
    // AppendFields takes long long counts, wide enough for the totals, so the run's own are copied
    // across one by one.
    std::array<long long, static_cast<size_t>(CrashKind::Count)> crashes{};
    for (size_t i = 0; i < crashes.size(); ++i) crashes[i] = run.crashes[i];
    AppendFields(s, run.score, run.coins, run.distance, run.powerUps, crashes, run.secondChances, run.stumbles,
                 run.frames, run.seconds);
    if (!run.finished) s += " (unfinished)";
    return s;
}

std::string AutoplayTotalLine(const std::vector<AutoplayRun>& runs) {
    double score = 0, distance = 0, seconds = 0;
    long long coins = 0, powerUps = 0, chances = 0, stumbles = 0, frames = 0;
    std::array<long long, static_cast<size_t>(CrashKind::Count)> crashes{};
    for (const AutoplayRun& r : runs) {
        score += r.score;
        distance += r.distance;
        seconds += r.seconds;
        coins += r.coins;
        powerUps += r.powerUps;
        chances += r.secondChances;
        stumbles += r.stumbles;
        frames += r.frames;
        for (size_t i = 0; i < crashes.size(); ++i) crashes[i] += r.crashes[i];
    }
    std::string s = "autoplay total: runs " + std::to_string(runs.size()) + " ";
    AppendFields(s, score, coins, distance, powerUps, crashes, chances, stumbles, frames, seconds);
    char buf[64];
    // The mean is taken over the stored runs: 90 and 30 seconds give 60.00. With no runs it is
    // 0.00 instead of a division by zero.
    std::snprintf(buf, sizeof buf, " mean-seconds-per-run %.2f",
                  runs.empty() ? 0.0 : seconds / static_cast<double>(runs.size()));
    s += buf;
    return s;
}

// Numbers count from 1, one past the runs already stored.
void Autoplay::BeginRun() {
    current_ = AutoplayRun{};
    current_.number = static_cast<int>(runs_.size()) + 1;
    inRun_ = true;
    // Start from the flags as they stand, so that one already up when the run begins is not
    // counted as a power-up.
    for (int i = 0; i < 9; ++i) flags_[i] = FlagOf(i);
    lastDistanceEnemy_ = Modules::distanceEnemy;
}

// Stores a copy, so everything about the run must be counted before this call. current_ is left as
// it was, and DumpJson goes on showing the last run until the next begins.
void Autoplay::EndRun(bool finished) {
    current_.finished = finished;
    runs_.push_back(current_);
    inRun_ = false;
}

// Covers stored runs; one still going appears here once EndRun has added it.
void Autoplay::PrintSummary(std::ostream& out) const {
    for (const AutoplayRun& r : runs_) out << AutoplayRunLine(r) << '\n';
    out << AutoplayTotalLine(runs_) << '\n';
}

nlohmann::json Autoplay::DumpJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["runs"] = static_cast<int>(runs_.size());
    j["inRun"] = inRun_;
    // Flick counts under the SwipeDirection value, so slots 0 to 3 rely on that enum's order;
    // RideBoard uses slot 4 and the taps on pages, dialogs and the head start use slot 5.
    j["gestures"] = {{"left", decisions_[0]}, {"right", decisions_[1]}, {"up", decisions_[2]},
                     {"down", decisions_[3]}, {"board", decisions_[4]}, {"taps", decisions_[5]}};
    j["shotDodges"] = shotDodges_;
    const AutoplayRun& r = current_;
    nlohmann::json crashes = nlohmann::json::object();
    for (int i = 0; i < static_cast<int>(CrashKind::Count); ++i)
        crashes[CrashKindName(static_cast<CrashKind>(i))] = r.crashes[static_cast<size_t>(i)];
    j["run"] = {{"number", r.number},
                {"frames", r.frames},
                {"distance", DumpFloat(float(r.distance))},
                {"powerUps", r.powerUps},
                {"crashes", crashes},
                {"secondChances", r.secondChances},
                {"stumbles", r.stumbles},
                {"trackSpeed", DumpFloat(trackSpeed_)}};
    // What each run played so far brought in, for soaks that check the
    // profile's coin total against the coins banked at each game over.
    nlohmann::json played = nlohmann::json::array();
    for (const AutoplayRun& p : runs_)
        played.push_back({{"number", p.number},
                          {"coins", p.coins},
                          {"score", DumpFloat(float(p.score))},
                          {"seconds", DumpFloat(float(p.seconds))},
                          {"finished", p.finished}});
    j["played"] = played;
    return j;
}

// Works by comparing this frame with the last one, so it has to run once a frame; the previous
// status, flags, distances and hit count are replaced only after they have been compared.
void Autoplay::ReadRunState(double frameTime) {
    const StatusGame status = Modules::statusGame;

    // The track's pace, from a segment seen in two frames running.
    float moved = 0;
    if (TerrainController* track = TerrainController::Main()) {
        bool found = false;
        for (ObjectHandle h : track->listShowTerrain) {
            GameObject* seg = h.Get();
            if (!seg || seg->id() != segmentId_) continue;
            const float z = seg->transform().position().z;
            // The size of the step counts, not its direction: from z 40 to 39.75 is 0.25 units
            // moved.
            if (segmentKnown_) moved = std::fabs(segmentZ_ - z);
            segmentZ_ = z;
            found = true;
            break;
        }
        // The followed segment has left the list: pick another, the last live one, and note where
        // it is. There is nothing to compare it with yet, so this frame adds no distance.
        if (!found) {
            segmentKnown_ = false;
            for (ObjectHandle h : track->listShowTerrain)
                if (GameObject* seg = h.Get()) {
                    segmentId_ = seg->id();
                    segmentZ_ = seg->transform().position().z;
                    segmentKnown_ = true;
                }
        } else {
            segmentKnown_ = true;
        }
    }
    if (frameTime > 0 && Playing(status)) {
        const float now = moved / static_cast<float>(frameTime);
        // A running average that evens out jitter: 0.25 units in 1/60 s reads as 15 a second, and
        // takes a pace of 10 to 11. Outside play the last pace is kept.
        trackSpeed_ = trackSpeed_ * 0.8f + now * 0.2f;
    }

    // Leaving the menu starts a run, before the block below so that this frame already belongs to
    // it.
    if (!inRun_ && status != StatusGame::menu && lastStatus_ == StatusGame::menu) BeginRun();
    if (inRun_) {
        ++current_.frames;
        current_.seconds += frameTime;
        current_.distance += moved;
        // On the menu frame the score and coins are not read, so the run keeps the values from its
        // last frame outside the menu.
        if (status != StatusGame::menu) {
            current_.score = Modules::scorePlayer;
            current_.coins = Modules::coinPlayer;
        }
        for (int i = 0; i < 9; ++i) {
            const bool on = FlagOf(i);
            // Only the rise from off to on counts, so a power-up held for many frames is counted
            // once.
            if (on && !flags_[i]) ++current_.powerUps;
            flags_[i] = on;
        }
        if (status == StatusGame::play && Modules::distanceEnemy < lastDistanceEnemy_) ++current_.stumbles;
        // Followed in every state, so a drop that happens outside play is not taken for a stumble
        // later.
        lastDistanceEnemy_ = Modules::distanceEnemy;

        // A hit count changed since the last frame puts a crash in this frame down to a shot,
        // whatever the runner's animation says.
        const bool shot = ProjectileFire::hits != lastShotHits_;
        if (Playing(lastStatus_) && status == StatusGame::over)
            ++current_.crashes[static_cast<size_t>(CrashOf(Runner(), shot))];
        // Back from game over into play without passing the menu: the same run goes on.
        if (lastStatus_ == StatusGame::over && Playing(status)) ++current_.secondChances;
        if (status == StatusGame::menu) {
            // Straight from the run to the menu: the runner left the world.
            if (Playing(lastStatus_)) ++current_.crashes[static_cast<size_t>(CrashKind::Fell)];
            // Comes after the fall is counted, because EndRun copies the run. From game over to
            // the menu no second crash is added.
            EndRun(true);
        }
    }
    lastStatus_ = status;
    lastShotHits_ = ProjectileFire::hits;
}

}  // namespace td
