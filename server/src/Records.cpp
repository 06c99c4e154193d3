#include "Records.h"

#include <chrono>
#include <cmath>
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

const std::vector<MissionRow>& SeedMissions() {
    // A run meets about three mission items a minute, so the counts ask for
    // one to four minutes of running, and every row pays about 100 coins'
    // worth an item (RewardWorth). Coin amounts are whole hundreds, as the
    // game pays them; stock rewards stay well under the game's caps (10 head
    // starts, 7 score boosters). Days take the rows in id order, so the
    // kinds, the reward kinds and easy and long asks take turns.
    static const std::vector<MissionRow> rows = {
        // id, item kind (0 star, 1 gem, 2 heart, 3 moon, 4 bell, 5 cup),
        // count, reward kind (0 coins, 1 keys, 2 hoverboards, 3 head
        // starts, 4 score boosters), amount
        {1, 0, 3, 0, 300}, {2, 1, 3, 1, 1}, {3, 2, 6, 2, 2},   {4, 3, 12, 4, 1},   {5, 4, 3, 2, 1},   {6, 5, 5, 0, 500},
        {7, 0, 6, 1, 2},   {8, 1, 9, 2, 3}, {9, 2, 8, 0, 800}, {10, 3, 4, 0, 400}, {11, 4, 10, 4, 1}, {12, 5, 12, 3, 1},
    };
    return rows;
}

namespace {

struct SeedChallenge {
    ChallengeRow row;
    SeedWord word;
};

// Two words for each language the game speaks, 3 to 8 letters. The track
// shows the letters A-Z only, so words of the languages written otherwise
// are in their usual Latin spelling (Hepburn, pinyin without tones, Revised
// Romanization, the common Latin spelling of Russian and Arabic), and the
// Latin-script words need no accent. A run meets about seven letters a
// minute; a row pays about 50 coins' worth a letter (the amount is drawn
// from min up to max - 1), except the few paying a head start or a score
// booster, which sit on the longest words and are the prizes of the list.
const std::vector<SeedChallenge>& SeedChallengeTable() {
    static const std::vector<SeedChallenge> rows = {
        {{1, "JUMP", 0, 100, 301}, {"en", "jump"}},
        {{2, "SAUT", 1, 1, 1}, {"fr", "jump"}},
        {{3, "SALTO", 2, 1, 1}, {"es", "jump"}},
        {{4, "LAUF", 0, 100, 301}, {"de", "run!"}},
        {{5, "CORRIDA", 2, 1, 2}, {"pt", "race"}},
        {{6, "BAY", 0, 100, 201}, {"vi", "fly"}},
        {{7, "BEGI", 0, 200, 201}, {"ru", "run! (begi)"}},
        {{8, "YALLA", 1, 1, 1}, {"ar", "let's go (yalla)"}},
        {{9, "HASHIRE", 4, 1, 1}, {"ja", "run! (hashire)"}},
        {{10, "DALLYEO", 2, 1, 2}, {"ko", "run! (dallyeo)"}},
        {{11, "KUAIPAO", 0, 300, 401}, {"zh", "run fast (kuaipao)"}},
        {{12, "SPRINT", 1, 1, 1}, {"en", "sprint"}},
        {{13, "COURIR", 0, 200, 401}, {"fr", "to run"}},
        {{14, "CORRER", 2, 1, 1}, {"es", "to run"}},
        {{15, "SPRINGEN", 3, 1, 1}, {"de", "to jump"}},
        {{16, "PULO", 0, 100, 301}, {"pt", "jump"}},
        {{17, "NHANH", 1, 1, 1}, {"vi", "fast"}},
        {{18, "PRYZHOK", 0, 300, 401}, {"ru", "jump (pryzhok)"}},
        {{19, "QAFZA", 2, 1, 1}, {"ar", "jump (qafza)"}},
        {{20, "JANPU", 0, 200, 301}, {"ja", "jump (janpu)"}},
        {{21, "JEOMPEU", 4, 1, 1}, {"ko", "jump (jeompeu)"}},
        {{22, "TIAO", 0, 100, 301}, {"zh", "jump (tiao)"}},
    };
    return rows;
}

}  // namespace

const std::vector<ChallengeRow>& SeedChallenges() {
    static const std::vector<ChallengeRow> rows = [] {
        std::vector<ChallengeRow> out;
        for (const SeedChallenge& c : SeedChallengeTable()) out.push_back(c.row);
        return out;
    }();
    return rows;
}

SeedWord SeedChallengeWord(int64_t id) {
    for (const SeedChallenge& c : SeedChallengeTable())
        if (c.row.id == id) return c.word;
    return {};
}

int RewardWorth(int rewardKind, double amount) {
    static constexpr int kWorth[kRewardKinds] = {1, 300, 300, 1500, 1200};
    if (rewardKind < 0 || rewardKind >= kRewardKinds) return 0;
    return static_cast<int>(std::lround(kWorth[rewardKind] * amount));
}

const ConfigEntries& SeedConfig() {
    // Seconds between end-of-run interstitials; the game's own default too.
    static const ConfigEntries entries = {{"TimeShowGameOverAds", "30"}};
    return entries;
}

}  // namespace td::server
