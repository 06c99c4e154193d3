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

class ServerStore {
public:
    virtual ~ServerStore() = default;

    // One row per device: a higher score replaces the stored one, a lower one
    // never does; name, avatar and country follow the latest post; duel
    // results add up. False when the storage failed.
    virtual bool PostScore(const ScorePost& post) = 0;

    // Best first: by score (the multiplayer board by duel wins, then score);
    // ties go to whoever reached the score first. Nothing on failure.
    virtual std::optional<std::vector<BoardRow>> Board(BoardKind kind, const std::string& country, int limit) = 0;

    // The operator tables' enabled rows in id order (unchecked: the caller
    // skips the unusable ones). Nothing on failure.
    virtual std::optional<std::vector<MissionRow>> Missions() = 0;
    virtual std::optional<std::vector<ChallengeRow>> Challenges() = 0;
    virtual std::optional<ConfigEntries> Config() = 0;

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
