// The plain-text records the game reads: boards, mission and challenge
// offers, the remote configuration; and the operator tables they come from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/GameProtocol.h"

namespace td::server {

constexpr int kBoardMaxLines = protocol::kBoardLines;
// Reward kinds the game pays: 0 coins, 1 keys, 2 hoverboards, 3 head starts,
// 4 score boosters. Any other kind would pay nothing, so it is never offered.
constexpr int kRewardKinds = 5;
constexpr int kMaxItemKind = 99;

struct BoardRow {
    std::string name;
    std::string avatar;
    int64_t score = 0;
};

// "name;avatar;score" lines, best first, joined by line feeds.
std::string FormatBoard(const std::vector<BoardRow>& rows);

// One row of the operator's mission table: collect itemCount items of kind
// itemKind (the game's mission list index) in one run for rewardAmount of
// rewardKind.
struct MissionRow {
    int64_t id = 0;
    int itemKind = 0;
    int itemCount = 0;
    int rewardKind = 0;
    int rewardAmount = 0;
};

// One row of the challenge table: pick up the letters of word in order, for
// an amount of rewardKind drawn by the game from rewardMin up to but not
// including rewardMax (rewardMin itself when both are equal).
struct ChallengeRow {
    int64_t id = 0;
    std::string word;
    int rewardKind = 0;
    int rewardMin = 0;
    int rewardMax = 0;
};

// Operators edit these tables by hand; a row the game could not use (a
// reward it does not pay, a word with a letter it has no model for, an
// empty range) is skipped with a log line instead of being offered.
bool IsUsable(const MissionRow& m);
bool IsUsable(const ChallengeRow& c);

// The offer of a day: the day's turn through the usable rows in id order.
// dayNumber counts days since 1970-01-01 (UTC).
template <typename Row>
std::optional<Row> OfferOfDay(const std::vector<Row>& usable, int64_t dayNumber) {
    if (usable.empty()) return std::nullopt;
    int64_t n = static_cast<int64_t>(usable.size());
    return usable[static_cast<size_t>(((dayNumber % n) + n) % n)];
}

// Fields 0 and 1, which the game keeps only as the record's identity, are the
// row id and the day (yyyymmdd): the same row offered on another day is a
// new offer, so a player who finished it yesterday may take it again.
std::string FormatMission(const MissionRow& m, int64_t dayNumber);      // 6 fields
std::string FormatChallenge(const ChallengeRow& c, int64_t dayNumber);  // 5 fields

int64_t DayNumber(int64_t unixSeconds);
std::string DayCode(int64_t dayNumber);  // "yyyymmdd"

// "key=value" lines; keys are [A-Za-z0-9_], values without line breaks.
using ConfigEntries = std::vector<std::pair<std::string, std::string>>;
bool IsUsableConfig(const std::string& key, const std::string& value);
std::string FormatConfig(const ConfigEntries& entries);

// What a new database starts with: every item kind the game's mission list
// has by default (0..5) and every reward kind, in both tables; challenge
// words of 3 to 8 letters in each of the game's eleven languages (written in
// A-Z, the letters the track can show: the others in their usual Latin
// spelling), each row paying about as much for the run it asks for.
const std::vector<MissionRow>& SeedMissions();
const std::vector<ChallengeRow>& SeedChallenges();
const ConfigEntries& SeedConfig();

// The language a seeded challenge word belongs to and what it means, by row
// id, for the operator's list and its checks; empty for any other id.
struct SeedWord {
    std::string language;  // the game's language code: en, fr, ...
    std::string meaning;   // in English
};
SeedWord SeedChallengeWord(int64_t id);

// What a reward is worth in coins at the shop's prices, for comparing rows:
// a hoverboard 300, a head start 1500, a score booster 1200; keys are not
// sold, and count as a hoverboard.
int RewardWorth(int rewardKind, double amount);

// One analytics event as the game logged it: who sent it (the hashed device
// id, nothing else about the player), its own random id (a batch sent again
// after a lost reply stores nothing twice), its name, the device's local
// time and its parameters as a JSON object.
struct EventRow {
    std::string deviceKey;
    std::string eventId;
    std::string name;
    std::string at;
    std::string params;    // compact JSON object
    int64_t received = 0;  // unix seconds
};

// The events of one batch ("events" field: one JSON object a line). Lines
// that are not an event the game writes are skipped and counted in
// *skipped; nothing at all when the batch holds more than protocol::kMaxEventsPerBatch
// lines.
std::optional<std::vector<EventRow>> ParseEventBatch(const std::string& deviceKey, const std::string& lines,
                                                     int64_t now, int* skipped);
// A hashed device id as the game sends it: 64 lower-case hex digits.
bool IsDeviceKeyText(const std::string& text);

}  // namespace td::server
