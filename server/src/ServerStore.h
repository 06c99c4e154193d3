// Where the server keeps scores and the operator tables. Two backends: an
// SQLite file (one server process) and PostgreSQL (several processes sharing
// one database). Every call is safe from many request threads at once; every
// value reaches SQL as a bound parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsTable.h"
#include "Records.h"

namespace td::server {

// One accepted score post, already checked and cleaned.
struct ScorePost {
    std::string deviceKey;  // DeviceKey() of the identifier, never the identifier
    std::string name;
    std::string avatar;
    std::string country;  // "" for none
    int64_t score = 0;
    int64_t wins = 0, losses = 0, fails = 0;  // duel results since the last accepted post
    int64_t now = 0;                          // unix seconds
};

enum class BoardKind { World, Country, Multiplayer };

// A device's stored row as the boards rank it.
struct ScoreRow {
    std::string deviceKey;
    std::string name;
    std::string avatar;
    std::string country;
    int64_t score = 0;
    int64_t scoreAt = 0;  // when the score was first reached
    int64_t wins = 0;
};

// The boards' order: best score first (the multiplayer board: most duel wins
// first, then best score), then whoever reached the score first, then the
// device key, so that every process and the database agree on every tie.
bool RanksBefore(BoardKind kind, const ScoreRow& a, const ScoreRow& b);

class ServerStore {
public:
    virtual ~ServerStore() = default;

    // One row per device: a higher score replaces the stored one, a lower one
    // never does; name, avatar and country follow the latest post; duel
    // results add up. False when the storage failed.
    // A batch of posts in one transaction, in order: either all of them are
    // stored or none (false). When stored is given, it receives every
    // touched device's row as the batch left it.
    virtual bool PostScores(const std::vector<ScorePost>& posts, std::vector<ScoreRow>* stored) = 0;
    bool PostScore(const ScorePost& post) { return PostScores({post}, nullptr); }

    // A device's score proved by replaying its run's recording: kept when it
    // is the device's best proved one. False when the storage failed.
    virtual bool MarkVerified(const std::string& deviceKey, int64_t score, int64_t now) = 0;
    // The device's best proved score; nothing when it has none (or on failure).
    virtual std::optional<int64_t> VerifiedScore(const std::string& deviceKey) = 0;

    // The top of a board in RanksBefore order. Nothing on failure.
    virtual std::optional<std::vector<ScoreRow>> Board(BoardKind kind, const std::string& country, int limit) = 0;
    // The same counting only proved scores: the rows whose device proved
    // (at least) the score stored. Nothing on failure.
    virtual std::optional<std::vector<ScoreRow>> VerifiedBoard(BoardKind kind, const std::string& country,
                                                               int limit) = 0;

    // The operator tables' enabled rows in id order (unchecked: the caller
    // skips the unusable ones). Nothing on failure.
    virtual std::optional<std::vector<MissionRow>> Missions() = 0;
    virtual std::optional<std::vector<ChallengeRow>> Challenges() = 0;
    virtual std::optional<ConfigEntries> Config() = 0;
    // The house ads' enabled rows of one format in id order (unchecked), and
    // one enabled row's picture bytes ("" when it has none). Nothing on
    // failure or, for a picture, when there is no such row.
    virtual std::optional<std::vector<AdRow>> Ads(const std::string& format) = 0;
    virtual std::optional<std::string> AdPicture(int64_t id) = 0;

    // Analytics events, in one transaction; an event already stored (same
    // device and id) is left as it is. The number newly stored, or nothing
    // when the storage failed.
    virtual std::optional<int> StoreEvents(const std::vector<EventRow>& events) = 0;
    // A device's push registration: the token it already has, or `token`
    // stored as its new one; last_seen follows `now`. Nothing on failure.
    virtual std::optional<std::string> RegisterPush(const std::string& deviceKey, const std::string& token,
                                                    int64_t now) = 0;

    // True when other server processes may write to the same database (so
    // what this process holds in memory can fall behind).
    virtual bool SharedWithOtherProcesses() const { return false; }

    // For log lines: the backend and where, without any password.
    virtual std::string Describe() const = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."). Creates the
// schema when missing and seeds the operator tables on the first start.
// connections: how many requests may use the database at once.
std::unique_ptr<ServerStore> OpenStore(const std::string& url, int connections, std::string* error);

std::unique_ptr<ServerStore> OpenSqliteStore(const std::string& path, int connections, std::string* error);
std::unique_ptr<ServerStore> OpenPostgresStore(const std::string& url, int connections, std::string* error);

// The URL with any password replaced by "***".
std::string RedactUrl(const std::string& url);

}  // namespace td::server
