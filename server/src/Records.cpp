/*
 * Turns table rows into the separator-based text records the game reads, and decides which rows
 * may be offered at all. Callers filter with the IsUsable checks first, because the formatting
 * functions escape nothing and trust their fields to be free of separators. Day numbers serve both
 * to choose an offer and, as a date code, to identify it. The seed tables at the end hold the
 * starting rows.
 */
#include "Records.h"

#include <chrono>
#include <cstdio>

namespace td::server {

std::string FormatBoard(const std::vector<BoardRow>& rows) {
    std::string out;
    for (const BoardRow& r : rows) {
        // Each row adds at least its two semicolons, so out is empty only before the first row,
        // even if a name is empty.
        if (!out.empty()) out += '\n';
        out += r.name;
        out += ';';
        out += r.avatar;
        out += ';';
        out += std::to_string(r.score);
    }
    return out;
}

// Both kinds count from 0, but itemKind may equal kMaxItemKind while rewardKind must stay below
// kRewardKinds.
bool IsUsable(const MissionRow& m) {
    return m.itemKind >= 0 && m.itemKind <= kMaxItemKind && m.itemCount >= 1 && m.itemCount <= 9999 &&
           m.rewardKind >= 0 && m.rewardKind < kRewardKinds && m.rewardAmount >= 1 && m.rewardAmount <= 1000000 &&
           m.id >= 0;
}

bool IsUsable(const ChallengeRow& c) {
    // The letter check below also keeps ';' out of the word, which would break the record's
    // fields.
    if (c.word.empty() || c.word.size() > 16 || c.id < 0) return false;
    for (char ch : c.word)
        if (ch < 'A' || ch > 'Z') return false;  // the game's letter set
    return c.rewardKind >= 0 && c.rewardKind < kRewardKinds && c.rewardMin >= 1 && c.rewardMax >= c.rewardMin &&
           c.rewardMax <= 1000000;
}

int64_t DayNumber(int64_t unixSeconds) {
    int64_t d = unixSeconds / 86400;
    // Division rounds toward zero, so times before 1970 need a correction: -1 / 86400 is 0 but
    // belongs to day -1, while -86400 divides evenly and is already right.
    if (unixSeconds < 0 && unixSeconds % 86400 != 0) --d;
    return d;
}

// Day 0 gives "19700101" and day 31 gives "19700201".
std::string DayCode(int64_t dayNumber) {
    using namespace std::chrono;
    year_month_day ymd{sys_days{days{dayNumber}}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

std::string FormatMission(const MissionRow& m, int64_t dayNumber) {
    return std::to_string(m.id) + ";" + DayCode(dayNumber) + ";" + std::to_string(m.itemKind) + ";" +
           std::to_string(m.itemCount) + ";" + std::to_string(m.rewardKind) + ";" + std::to_string(m.rewardAmount);
}

// The reward range is one field with a comma inside: the first seed row on day 0 gives
// "1;19700101;RUN;0;300,600".
std::string FormatChallenge(const ChallengeRow& c, int64_t dayNumber) {
    return std::to_string(c.id) + ";" + DayCode(dayNumber) + ";" + c.word + ";" + std::to_string(c.rewardKind) + ";" +
           std::to_string(c.rewardMin) + "," + std::to_string(c.rewardMax);
}

bool IsUsableConfig(const std::string& key, const std::string& value) {
    if (key.empty() || key.size() > 64 || value.size() > 256) return false;
    // Keys cannot contain '=', so the first '=' of a line always ends the key, even when the value
    // has more of them.
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    for (char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

std::string FormatConfig(const ConfigEntries& entries) {
    std::string out;
    for (const auto& [k, v] : entries) {
        if (!out.empty()) out += '\n';
        out += k + "=" + v;
    }
    return out;
}

// Built once on first use and kept until exit, so the returned reference stays valid.
const std::vector<MissionRow>& SeedMissions() {
    // Coin amounts are whole hundreds, as the game pays them; stock rewards
    // stay well under the game's caps (10 head starts, 7 score boosters).
    static const std::vector<MissionRow> rows = {
        {1, 0, 10, 0, 500}, {2, 1, 15, 1, 2},    {3, 2, 20, 2, 2},     {4, 3, 25, 3, 1},
        {5, 4, 30, 4, 1},   {6, 5, 12, 0, 1000}, {7, 0, 40, 1, 5},     {8, 1, 35, 2, 3},
        {9, 2, 50, 3, 2},   {10, 3, 45, 4, 2},   {11, 4, 60, 0, 2500}, {12, 5, 30, 1, 3},
    };
    return rows;
}

const std::vector<ChallengeRow>& SeedChallenges() {
    static const std::vector<ChallengeRow> rows = {
        {1, "RUN", 0, 300, 600}, {2, "DASH", 1, 1, 3},          {3, "JUMP", 2, 1, 3},   {4, "COIN", 3, 1, 3},
        {5, "MAGNET", 4, 1, 3},  {6, "TARVELO", 0, 1000, 2000}, {7, "SPRINT", 1, 2, 5}, {8, "HOVER", 2, 2, 4},
        {9, "ROLL", 3, 1, 3},    {10, "RIVAL", 4, 1, 2},
    };
    return rows;
}

const ConfigEntries& SeedConfig() {
    // Seconds between end-of-run interstitials; the game's own default too.
    static const ConfigEntries entries = {{"TimeShowGameOverAds", "30"}};
    return entries;
}

}  // namespace td::server
