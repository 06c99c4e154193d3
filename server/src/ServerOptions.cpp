/*
 * Turns the command line into a ServerOptions and holds the help text. ParseCommandLine walks the
 * arguments once, splits each into a name and a value, and gives the value to the check that fits
 * the option. The first bad argument ends the walk with a message in error; fields set before it
 * stay set, so the struct is meant for use only after ParseOutcome::Run. An option that isn't
 * given leaves its field at the default from ServerOptions.
 */
#include "ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace td::server {

namespace {
// The number must fill the whole text: "8x", " 8", "+8" and "" are refused, as is one too large
// for T. *out is written only on success, so a refused value leaves the default in place.
template <typename T>
bool ParseNumber(const std::string& s, T min, T max, T* out) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
    *out = v;
    return true;
}
bool ParseSeconds(const std::string& s, double min, double max, double* out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // An empty text needs its own test, because strtod then stops at the start, which is also the
    // end, and reports 0. The range is written as a negated "inside" so that "nan", which strtod
    // accepts, fails it: every comparison with NaN is false.
    if (s.empty() || end != s.c_str() + s.size() || !(v >= min && v <= max)) return false;
    *out = v;
    return true;
}
}  // namespace

bool ParseListen(const std::string& text, std::string* host, int* port) {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:8080"
    // splits into "[::1]" and 8080, and the brackets then come off. ":8080" leaves an empty host,
    // which becomes 0.0.0.0.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    std::string h = text.substr(0, colon);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    if (h.empty()) h = "0.0.0.0";
    int p = 0;
    // host and port are written together after this check, so a bad port changes neither.
    if (!ParseNumber(text.substr(colon + 1), 0, 65535, &p)) return false;
    *host = h;
    *port = p;
    return true;
}

// The defaults in this text are typed by hand; a changed initialiser in ServerOptions or a changed
// range in ParseCommandLine has to be repeated here.
std::string UsageText() {
    return R"(tarvelo-server: the ranking and offer server of Tarvelo Dash

usage: tarvelo-server [--listen HOST:PORT] [--db URL] [options]

  --listen HOST:PORT     where to listen (default 127.0.0.1:8080; port 0 = any free port)
  --db URL               sqlite:PATH (default sqlite:tarvelo.db) or postgresql://user@host/db
  --static DIR           also serve the browser build's files from DIR at /
  --io-threads N          network threads, serving every connection (default 4)
  --threads N            work threads for the offer, config and file requests (default 8)
  --db-connections N     database connections (default 8)
  --connections-per-address N   open connections one client address may hold (default 64; 0 = no cap)
  --header-timeout S     seconds a client has for a request's headers, and again for its body (default 5)
  --board-stale S        PostgreSQL: seconds a board in memory is trusted before it is read again (default 1)
  --boards WHICH         every: every score (default); mark: every score, the proved ones marked;
                         verified: proved scores only (proved: replayed from the run's recording)
  --rate-address R[/B]   requests per second per client address, burst B (default 20/100; 0 = off)
  --rate-device R[/B]    score posts per second per device (default 1/10; 0 = off)
  --max-score N          highest score accepted (default 999999999)
  --max-body BYTES       largest request body (default 4096)
  --avatar-host HOST     accept avatar addresses only on HOST or its subdomains (repeatable)
  --allow-local-avatars  accept avatars on loopback and private hosts (development only)
  --allow-origin ORIGIN  let a browser page from ORIGIN read the replies (CORS)
  --port-file PATH       write the bound port to PATH once listening
  --replay-workers N     processes replaying recorded runs to prove scores (default 2; 0 = /api/replay off)
  --max-replay BYTES     largest recording taken (default 262144)
  -h, --help             this text

Endpoints (form posts in, plain text out):
  POST /api/score, /api/board/world, /api/board/country, /api/board/multiplayer,
       /api/mission, /api/challenge, /api/replay;  GET /api/config
)";
}

ParseOutcome ParseCommandLine(int argc, const char* const* argv, ServerOptions* o, std::string* error) {
    // Options that may take their value from the next argument. A new option with a value needs an
    // entry here as well as a branch below; without the entry only its "--name=value" form would
    // carry the value.
    static const std::vector<std::string> kWithValue = {"--listen",         "--db",
                                                        "--static",         "--threads",
                                                        "--db-connections", "--rate-address",
                                                        "--rate-device",    "--max-score",
                                                        "--max-body",       "--avatar-host",
                                                        "--allow-origin",   "--port-file",
                                                        "--io-threads",     "--connections-per-address",
                                                        "--header-timeout", "--board-stale",
                                                        "--replay-workers", "--max-replay",
                                                        "--boards"};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        // Only the first "=" splits, so a database URL with "=" in its query stays whole in
        // "--db=...".
        size_t eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else if (std::find(kWithValue.begin(), kWithValue.end(), arg) != kWithValue.end()) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return ParseOutcome::Error;
            }
            // The next argument is taken as it is, even when it starts with "--". Advancing i
            // keeps the loop from reading it again as an option.
            value = argv[++i];
        }
        auto bad = [&](const std::string& why) {
            *error = arg + ": " + why;
            return ParseOutcome::Error;
        };
        // Arguments are judged from left to right, so this is reached only if nothing before it
        // was refused.
        if (arg == "-h" || arg == "--help") return ParseOutcome::Help;
        if (arg == "--allow-local-avatars") {
            o->avatars.allowLocal = true;
        } else if (arg == "--listen") {
            if (!ParseListen(value, &o->host, &o->port)) return bad("want HOST:PORT, got '" + value + "'");
        } else if (arg == "--db") {
            if (value.empty()) return bad("empty database URL");
            o->db = value;
        } else if (arg == "--static") {
            o->staticDir = value;
        } else if (arg == "--threads") {
            if (!ParseNumber(value, 1, 1024, &o->threads)) return bad("want 1..1024");
        } else if (arg == "--io-threads") {
            if (!ParseNumber(value, 1, 256, &o->ioThreads)) return bad("want 1..256");
        } else if (arg == "--connections-per-address") {
            if (!ParseNumber(value, 0, 1000000, &o->connectionsPerAddress)) return bad("want 0..1000000");
        } else if (arg == "--header-timeout") {
            if (!ParseSeconds(value, 0.05, 3600, &o->headerSeconds)) return bad("want 0.05..3600 seconds");
        } else if (arg == "--boards") {
            if (value == "every")
                o->boardProof = BoardProof::Every;
            else if (value == "mark")
                o->boardProof = BoardProof::Mark;
            else if (value == "verified")
                o->boardProof = BoardProof::Verified;
            else
                return bad("want every, mark or verified");
        } else if (arg == "--board-stale") {
            if (!ParseSeconds(value, 0.001, 3600, &o->boardStaleSeconds)) return bad("want 0.001..3600 seconds");
        } else if (arg == "--db-connections") {
            if (!ParseNumber(value, 1, 256, &o->dbConnections)) return bad("want 1..256");
        } else if (arg == "--rate-address") {
            if (!ParseRateLimit(value, &o->perAddress)) return bad("want RATE or RATE/BURST");
        } else if (arg == "--rate-device") {
            if (!ParseRateLimit(value, &o->perDevice)) return bad("want RATE or RATE/BURST");
        } else if (arg == "--max-score") {
            // The type is spelled out because the two limits are literals of different types, from
            // which T could not be deduced.
            if (!ParseNumber<int64_t>(value, 0, 999999999999999, &o->maxScore)) return bad("want a whole number");
        } else if (arg == "--max-body") {
            // With an unsigned type from_chars takes no minus sign, so "-1" is refused and does
            // not wrap round to a huge size.
            if (!ParseNumber<size_t>(value, 256, 1 << 20, &o->maxBody)) return bad("want 256..1048576");
        } else if (arg == "--replay-workers") {
            if (!ParseNumber(value, 0, 64, &o->replayWorkers)) return bad("want 0..64");
        } else if (arg == "--max-replay") {
            if (!ParseNumber<size_t>(value, 1024, 1 << 20, &o->maxReplay)) return bad("want 1024..1048576");
        } else if (arg == "--avatar-host") {
            if (value.empty()) return bad("empty host");
            o->avatars.hosts.push_back(value);
        } else if (arg == "--allow-origin") {
            // The value ends up in a reply header, so spaces, line breaks and other control
            // characters are refused. The cast matters where char is signed: a byte from 0x80 up
            // would otherwise be negative and count as below 0x21.
            for (char c : value)
                if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F) return bad("not an origin");
            o->allowOrigin = value;
        } else if (arg == "--port-file") {
            o->portFile = value;
        } else {
            *error = "unknown option '" + arg + "' (see --help)";
            return ParseOutcome::Error;
        }
    }
    return ParseOutcome::Run;
}

}  // namespace td::server
