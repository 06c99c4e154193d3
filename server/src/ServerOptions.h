// Command line of tarvelo-server.
#pragma once

#include <cstdint>
#include <string>

#include "RateLimiter.h"
#include "Sanitize.h"

namespace td::server {

// What the boards show of proved scores (scores whose run the server
// replayed): every score as it stands; every score, each line with a
// fourth field, 1 for a proved score and 0 for the others; or only the
// proved ones (with the 1).
enum class BoardProof { Every, Mark, Verified };

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (see portFile)
    std::string db = "sqlite:tarvelo.db";
    std::string staticDir;    // the browser build, served at / when set
    std::string portFile;     // the bound port is written here once listening
    std::string allowOrigin;  // Access-Control-Allow-Origin of the API replies
    // Network threads serve every connection; work threads run the requests
    // that read the operator tables (and the files).
    int ioThreads = 4;
    int threads = 8;
    int dbConnections = 8;           // shared by the work threads and the score writers
    int connectionsPerAddress = 64;  // 0: no cap
    double headerSeconds = 5;        // for a request's headers, and again for its body
    // With PostgreSQL, how old a board in memory may get before it is read
    // again: other server processes' posts show within this.
    double boardStaleSeconds = 1;
    BoardProof boardProof = BoardProof::Every;  // --boards every|mark|verified
    size_t maxBody = 4096;                      // bytes; the game's largest post is well under 1 KiB
    int64_t maxScore = 999999999;
    int64_t maxDuelCount = 1000;  // wins, losses or fails in one post
    RateLimit perAddress{20, 100};
    RateLimit perDevice{1, 10};
    AvatarPolicy avatars;
    // Proving scores by replaying their runs (POST /api/replay): how many
    // worker processes replay at once (0: the route is off), how many
    // replays may wait, the largest recording, the longest session replayed
    // to a run's end, and how long one replay may take.
    int replayWorkers = 2;
    size_t replayQueue = 32;
    size_t maxReplay = 256 * 1024;
    int maxReplaySeconds = 3600;
    double replayTimeoutSeconds = 30;
    std::string replayWorker = "/proc/self/exe";  // started with --replay-worker
};

enum class ParseOutcome { Run, Help, Error };

// Options as "--name value" or "--name=value"; a repeated option keeps its
// last value (--avatar-host adds up).
ParseOutcome ParseCommandLine(int argc, const char* const* argv, ServerOptions* out, std::string* error);
std::string UsageText();

// "HOST:PORT", "[v6]:PORT" or ":PORT" (all addresses).
bool ParseListen(const std::string& text, std::string* host, int* port);

}  // namespace td::server
