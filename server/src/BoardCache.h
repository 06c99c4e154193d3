// The top of every board, kept in memory: a board request is answered from
// here, and every stored post updates the boards it reaches at once, so a
// player who was told "Done" sees the post on the next board. A board is
// read from the store the first time it is asked for, again when a player
// left it (changed country while on it), and, where other server processes
// write to the same database, again once it is older than the staleness
// bound (their posts show within that bound).
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ServerOptions.h"
#include "ServerStore.h"

namespace td::server {

class BoardCache {
public:
    // staleSeconds: 0 when this process is the only writer (nothing gets old).
    BoardCache(ServerStore& store, double staleSeconds, BoardProof proof = BoardProof::Every);

    // The board's first limit lines as the game reads them ("" for an empty
    // board); nothing when the store failed.
    std::optional<std::string> Text(BoardKind kind, const std::string& country, int limit);
    // The same from memory only: nothing when the board has to be read from
    // the store first (not held, or old).
    std::optional<std::string> Held(BoardKind kind, const std::string& country, int limit) const;

    // Rows just committed (ScoreRow as the store left them).
    void Apply(const std::vector<ScoreRow>& rows);
    // A device's score just proved (stored already).
    void Verified(const std::string& deviceKey, int64_t score);

    // Loads from the store so far (for tests).
    long Loads() const { return loads_; }

private:
    struct Board {
        BoardKind kind = BoardKind::World;
        std::vector<ScoreRow> rows;  // at most kBoardMaxLines, best first
        std::string text;            // rows formatted
        std::vector<size_t> ends;    // where each line of text ends
        std::chrono::steady_clock::time_point loaded;
        bool complete = true;  // false: a row left it and the next one is unknown
    };
    using Clock = std::chrono::steady_clock;

    static std::string Key(BoardKind kind, const std::string& country);
    void Format(Board& b) const;
    // Puts row into b (or takes it out when it no longer belongs there).
    static bool Place(Board& b, const ScoreRow& row, bool belongs);
    void ApplyLocked(const ScoreRow& row);
    std::string Cut(const Board& b, int limit) const;
    bool Fresh(const Board& b) const;

    ServerStore& store_;
    Clock::duration stale_;
    BoardProof proof_;
    // The proved scores of the devices on the boards kept (marks only).
    std::unordered_map<std::string, int64_t> verified_;
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, Board> boards_;
    // The country board each device is on, for the devices on a cached one.
    std::unordered_map<std::string, std::string> countryOf_;
    // The last rows applied, so that a board read from the store while they
    // were committed can be brought up to date before it is kept.
    std::deque<std::pair<long, ScoreRow>> recent_;
    long applied_ = 0;
    std::atomic<long> loads_{0};
};

}  // namespace td::server
