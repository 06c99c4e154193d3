/*
 * Turns HTTP requests into replies for scores, boards, daily offers, settings and static files.
 * Handle() charges the sender's address, then Route() picks a handler by path and method. Score
 * posts go to the writer and are answered after their commit; boards held in memory are answered
 * on the calling thread; slower work goes to the pool in Work, which sends its own reply. Form
 * handlers start with ReadForm(), which supplies the refusal when the body is not acceptable. The
 * constructor and destructor depend on order, since these parts call each other from several
 * threads.
 */
#include "GameServer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Form.h"
#include "Sanitize.h"
#include "engine/core/Log.h"

namespace td::server {

namespace {

// "null" is the game's word for "nothing here": an empty board or no offer.
// The game reads it (and any empty reply) as a failed request that changes
// nothing, which is exactly what an empty table should do.
const char* kNothing = protocol::kNothing;

// Wall-clock seconds since the epoch, with fractions. The same clock feeds the rate limits, the
// day number of the offers and the time stamped on a score.
double SystemClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

HttpReply Reply(int status, std::string text) {
    HttpReply r;
    r.status = status;
    r.body = std::move(text);
    return r;
}

// HTTP requires a 405 reply to name the permitted methods in an Allow header.
HttpReply WrongMethod(const char* allowed) {
    HttpReply r = Reply(405, std::string("Error: use ") + allowed);
    r.headers.emplace_back("Allow", allowed);
    return r;
}

// Client text in a log line: no line breaks or terminal escapes, bounded.
std::string Printable(const std::string& s) {
    std::string out;
    // The cut is in bytes and comes first, so a long text costs no more than 200 steps.
    for (char c : s.substr(0, 200)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7F ? '?' : c;
    }
    return out;
}

// Media types ignore case, hence the lowering. The name must be followed by nothing, ";" or a
// space: a charset parameter after it is accepted, a longer type that merely begins the same way
// is not.
bool IsFormPost(const HttpRequest& req) {
    std::string type = req.contentType;
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string want = "application/x-www-form-urlencoded";
    return type.compare(0, want.size(), want) == 0 &&
           (type.size() == want.size() || type[want.size()] == ';' || type[want.size()] == ' ');
}

const char* FileType(const std::filesystem::path& p) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    // The match is case-sensitive, so ".PNG" falls through to the general binary type.
    std::string ext = p.extension().string();
    for (auto& [e, t] : kTypes)
        if (ext == e) return t;
    return "application/octet-stream";
}

// A path of the request decoded; nothing when it holds a way out of the
// folder ("..", a backslash, a NUL) or a broken escape.
std::optional<std::string> SafeFilePath(const std::string& path) {
    std::string out;
    // Decoding comes before the search for "..", so "%2e%2e" is caught like the plain dots. It
    // happens once only: "%252e" becomes the text "%2e" and is not decoded further.
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // Both digits must exist: in "%4" the index i + 2 equals the size, so the escape
            // counts as broken. The digit test also means stoi below has nothing to throw about.
            if (i + 2 >= path.size() || !std::isxdigit(static_cast<unsigned char>(path[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(path[i + 2])))
                return std::nullopt;
            c = static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        if (c == '\\' || c == '\0') return std::nullopt;
        out += c;
    }
    std::istringstream parts(out);
    std::string part;
    // Only a whole part equal to ".." is refused; a name such as "a..b" passes.
    while (std::getline(parts, part, '/'))
        if (part == "..") return std::nullopt;
    return out;
}

}  // namespace

struct GameServer::Work {
    explicit Work(int threads) : pool(static_cast<size_t>(std::max(1, threads))) {}
    // Waits for the queued jobs, which use the server's other members, so those must outlive this
    // object.
    ~Work() { pool.join(); }
    boost::asio::thread_pool pool;
};

// The order of creation matters: the writer is handed boards_ and posts its replies through http_,
// so both exist before it. The request callback uses members that are still empty when http_ is
// made, so requests may be served only after construction.
GameServer::GameServer(ServerOptions options, ServerStore& store)
    : options_(std::move(options)),
      store_(store),
      perAddress_(options_.perAddress),
      perDevice_(options_.perDevice),
      logLines_(RateLimit{20, 50}),
      clock_(SystemClock) {
    HttpLimits limits;
    limits.maxBody = options_.maxBody;
    // Recordings are larger than any other post (base64 in a form).
    if (options_.replayWorkers > 0) {
        limits.largeBodyPath = protocol::kReplayPath;
        // Leaves room for base64, which grows data by a third, for escaped characters and for the
        // other fields: a maxReplay of 1000000 allows a body of at least 2004096 bytes.
        limits.largeBody = std::max(options_.maxBody, options_.maxReplay * 2 + 4096);
    }
    limits.headerSeconds = options_.headerSeconds;
    limits.bodySeconds = options_.headerSeconds;
    limits.connectionsPerAddress = options_.connectionsPerAddress;
    limits.threads = options_.ioThreads;
    limits.headers.emplace_back("X-Content-Type-Options", "nosniff");
    if (!options_.allowOrigin.empty()) limits.headers.emplace_back("Access-Control-Allow-Origin", options_.allowOrigin);
    http_ = std::make_unique<HttpServer>(
        limits, [this](HttpRequest&& req, HttpRespond respond) { Handle(std::move(req), std::move(respond)); });
    // A bound of 0 tells the cache that boards do not age, which holds only while no other process
    // writes to the database.
    boards_ = std::make_unique<BoardCache>(store_, store_.SharedWithOtherProcesses() ? options_.boardStaleSeconds : 0,
                                           options_.boardProof);
    // SQLite has one writer; PostgreSQL takes several batches at once, but
    // more than a few only split the queue into smaller, slower batches.
    int writers = store_.SharedWithOtherProcesses() ? std::max(1, options_.dbConnections / 4) : 1;
    // With a shared store, 16 connections give 4 writers and 2 connections still give 1. The
    // callback carries each finished reply back to the network loop its request came from.
    writer_ = std::make_unique<ScoreWriter>(
        store_, boards_.get(), writers, 1024,
        [this](int loop, std::function<void()> job) { http_->Post(std::move(job), loop); });
    work_ = std::make_unique<Work>(options_.threads);
    // Left null when there are no workers; Route() tests the pointer before it sends anything to
    // Replay().
    if (options_.replayWorkers > 0)
        replays_ = std::make_unique<ReplayVerifier>(options_.replayWorker, options_.replayWorkers, options_.replayQueue,
                                                    options_.replayTimeoutSeconds);
}

// Requests stop first, then the parts that could still be working are ended one by one. Resetting
// work_ waits for its jobs while the writer, boards and server still exist; the writer goes last
// because it still updates boards_ and replies through http_.
GameServer::~GameServer() {
    Stop();
    replays_.reset();
    work_.reset();
    writer_.reset();
}

void GameServer::Handle(HttpRequest&& req, HttpRespond respond) {
    // Every request, files included, spends from its address's bucket first.
    int retry = 1;
    // Allow() fills in the wait that is sent as Retry-After, which HTTP counts in seconds.
    if (!perAddress_.Allow(req.remoteAddress, clock_(), &retry)) {
        LogLimited("slowed down %s (address limit)%s", req.remoteAddress, "");
        HttpReply r = Reply(429, "Error: too many requests, slow down");
        r.headers.emplace_back("Retry-After", std::to_string(retry));
        return respond(std::move(r));
    }
    try {
        // Passes a copy of respond, because Route() may move its own into a job; the catch below
        // still needs one to answer with.
        Route(std::move(req), respond);
    } catch (const std::exception&) {
        TD_LOG_ERROR("server", "a request handler threw");
        respond(Reply(500, "Error: internal error"));
    }
}

// Each branch returns after answering or handing respond on, so a request is not answered by two
// branches. The tests run from top to bottom, exact paths first and static files last.
void GameServer::Route(HttpRequest&& req, HttpRespond respond) {
    // Refers into req, so it must not be read once req has been moved into a job.
    const std::string& path = req.path;
    const bool post = req.method == "POST";
    auto noStore = [](HttpReply r) {
        r.headers.emplace_back("Cache-Control", "no-store");
        return r;
    };
    // Slow work (the operator tables, files) runs on the work threads.
    auto later = [this, &respond](auto job) {
        // Moves respond away, so the caller has to return right after. The job catches its own
        // exceptions because Handle() has usually returned by the time it runs, and one escaping a
        // pool thread would end the process.
        boost::asio::post(work_->pool, [job = std::move(job), respond = std::move(respond)]() mutable {
            try {
                respond(job());
            } catch (const std::exception&) {
                TD_LOG_ERROR("server", "a request handler threw");
                respond(Reply(500, "Error: internal error"));
            }
        });
    };
    if (path == protocol::kReplayPath && replays_) {
        if (!post) return respond(WrongMethod("POST"));
        return Replay(req, respond);
    }
    if (path == protocol::kScorePath) {
        if (!post) return respond(WrongMethod("POST"));
        // Score() may answer much later from the writer, so respond itself is wrapped; that puts
        // the header on refusals and on the final reply alike.
        return Score(req, [respond, noStore](HttpReply r) { respond(noStore(std::move(r))); });
    }
    static const std::pair<const char*, BoardKind> kBoards[] = {
        {protocol::kWorldBoardPath, BoardKind::World},
        {protocol::kCountryBoardPath, BoardKind::Country},
        {protocol::kMultiplayerBoardPath, BoardKind::Multiplayer}};
    for (const auto& [p, kind] : kBoards)
        if (path == p) {
            if (!post) return respond(WrongMethod("POST"));
            // Boards in memory are answered here; one that has to be read
            // from the store (a pass over every player with SQLite) is read
            // on a work thread, not holding up this thread's connections.
            if (auto held = BoardRequest(kind, req, true)) return respond(std::move(*held));
            // The request is read again from the start on the work thread. With heldOnly false
            // BoardRequest() returns a reply on every path, so the dereference holds. A malformed
            // form does not get this far, since the first call already answered it.
            return later([this, kind = kind, req = std::move(req)] { return *BoardRequest(kind, req, false); });
        }
    if (path == protocol::kMissionPath || path == protocol::kChallengePath) {
        if (!post) return respond(WrongMethod("POST"));
        // Worked out before the capture moves req, which path refers into.
        bool mission = path == protocol::kMissionPath;
        return later([this, req = std::move(req), mission, noStore] {
            return noStore(mission ? Mission(req) : Challenge(req));
        });
    }
    if (path == protocol::kEventsPath || path == protocol::kPushPath) {
        if (!post) return respond(WrongMethod("POST"));
        bool events = path == protocol::kEventsPath;
        return later(
            [this, req = std::move(req), events, noStore] { return noStore(events ? Events(req) : Push(req)); });
    }
    if (path == protocol::kConfigPath) {
        if (req.method != "GET") return respond(WrongMethod("GET"));
        return later([this, noStore] { return noStore(Config()); });
    }
    if (path == protocol::kAdsPath) {
        if (!post) return respond(WrongMethod("POST"));
        return later([this, req = std::move(req), noStore] { return noStore(AdsRequest(req)); });
    }
    // rfind with position 0 tests for a prefix; the rest of the path is left for
    // AdPictureRequest().
    if (path.rfind(protocol::kAdPicturePath, 0) == 0) {
        if (req.method != "GET") return respond(WrongMethod("GET"));
        return later([this, req = std::move(req)] { return AdPictureRequest(req); });
    }
    // Paths under the API prefix are kept out, so a mistyped API address gets the plain 404 below
    // and not a file lookup.
    if (!options_.staticDir.empty() && (req.method == "GET" || req.method == "HEAD") &&
        path.rfind(protocol::kApiPrefix, 0) != 0)
        return later([this, req = std::move(req)] { return File(req); });
    respond(Reply(404, "Error: not found"));
}

HttpReply GameServer::File(const HttpRequest& req) {
    namespace fs = std::filesystem;
    auto rel = SafeFilePath(req.path);
    if (!rel) return Reply(404, "Error: not found");
    std::error_code ec;
    // Resolved too, because the test below compares it as text with the resolved target.
    fs::path root = fs::canonical(options_.staticDir, ec);
    if (ec) return Reply(404, "Error: not found");
    // relative_path() drops the leading slash. Without it an absolute right-hand side would
    // replace root instead of being added to it.
    fs::path p = root / fs::path(*rel).relative_path();
    if (fs::is_directory(p, ec)) p /= "index.html";
    // Fails with ec set when the file does not exist. The slash added to root in the test matters:
    // with root "/srv/www" a target in "/srv/www2" would otherwise share the prefix.
    fs::path real = fs::canonical(p, ec);
    // Links pointing out of the folder are not followed.
    if (ec || !fs::is_regular_file(real, ec) || real.string().rfind(root.string() + "/", 0) != 0)
        return Reply(404, "Error: not found");
    std::ifstream in(real, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    // The copy goes through the stream buffer and leaves the flags of in alone, so this catches a
    // file that could not be opened; an empty file is still served.
    if (!in && !in.eof()) return Reply(404, "Error: not found");
    HttpReply r = Reply(200, req.method == "HEAD" ? "" : body.str());
    r.contentType = FileType(real);
    // Lets the browser build use threads (SharedArrayBuffer needs an
    // isolated page).
    r.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
    r.headers.emplace_back("Cross-Origin-Embedder-Policy", "require-corp");
    return r;
}

// Returns the port reported by http_, or -1 after logging the reason. The static folder is checked
// first, so a wrong path stops the start before a port is taken.
int GameServer::Bind() {
    if (!options_.staticDir.empty() && !std::filesystem::is_directory(options_.staticDir)) {
        TD_LOG_ERROR("server", "--static %s is not a readable folder", options_.staticDir.c_str());
        return -1;
    }
    int port = http_->Bind(options_.host, options_.port);
    if (port < 0) {
        TD_LOG_ERROR("server", "cannot listen on %s:%d", options_.host.c_str(), options_.port);
        return -1;
    }
    TD_LOG_INFO("server", "listening on %s:%d, storage %s", options_.host.c_str(), port, store_.Describe().c_str());
    return port;
}

// The summary comes after http_->Run() has returned, when the totals cover the run. Example: 900
// posts in 30 batches are shown as 30.0 a batch.
bool GameServer::Run() {
    bool ok = http_->Run();
    // How the group commit went: the busier the server, the larger the batches.
    if (long batches = writer_->Batches(); batches > 0) {
        const long posts = writer_->Stored();
        TD_LOG_INFO("server", "%ld score posts stored in %ld batches (%.1f a batch, %.1f us of storing a post)", posts,
                    batches, static_cast<double>(posts) / static_cast<double>(batches),
                    writer_->StoringSeconds() * 1e6 / static_cast<double>(posts));
    }
    return ok;
}

bool GameServer::IsRunning() const { return http_->IsRunning(); }

// The destructor calls this as well, so it can run a second time after an explicit stop.
void GameServer::Stop() {
    if (http_) http_->Stop();
}

// fmt must hold exactly two %s. Callers with one thing to say pass "" for b, whose place also
// takes the count of lines left out. All callers share one bucket, so that count covers every kind
// of line logged here.
void GameServer::LogLimited(const char* fmt, const std::string& a, const std::string& b) {
    if (!logLines_.Allow("log", clock_())) {
        ++suppressedLines_;
        return;
    }
    // Read and cleared in one step, so two threads logging at once do not both report the same
    // lines.
    long skipped = suppressedLines_.exchange(0);
    std::string tail = skipped ? " (" + std::to_string(skipped) + " similar lines left out)" : "";
    // The count is added after Printable() has cut b, so a long text cannot push it out.
    TD_LOG_WARN("request", fmt, Printable(a).c_str(), (Printable(b) + tail).c_str());
}

// The reason goes to the client as well as to the log, so it should hold nothing the client may
// not see.
HttpReply GameServer::Refuse(const HttpRequest& req, int status, const std::string& why) {
    LogLimited("refused %s: %s", req.remoteAddress + " " + req.path, why);
    return Reply(status, "Error: " + why);
}

// Remembers the whole text, so a bad row is reported once and not on each request; a changed
// message counts as new. The lock is needed because the callers run on several work threads.
void GameServer::WarnOnce(const std::string& what) {
    std::lock_guard lock(warnedMutex_);
    if (warned_.insert(what).second) TD_LOG_WARN("tables", "%s", what.c_str());
}

// Returns nothing exactly when *reply has been filled in, and the caller then sends that reply. On
// success *reply is left alone.
std::optional<FormFields> GameServer::ReadForm(const HttpRequest& req, HttpReply* reply, const char* table) {
    if (!IsFormPost(req)) {
        *reply = Refuse(req, 415, "want a form post (application/x-www-form-urlencoded)");
        return std::nullopt;
    }
    auto form = ParseForm(req.body);
    if (!form) {
        *reply = Refuse(req, 400, "malformed form");
        return std::nullopt;
    }
    auto t = form->find(protocol::kFieldTable);
    if (t == form->end() || t->second != table) {
        // Only a known name is ever compared, never looked up or pasted.
        *reply = Refuse(req, 400, "unknown table");
        return std::nullopt;
    }
    return form;
}

// Answers through respond, either at once with a refusal or later from the writer. Identity and
// numbers are checked before the device's allowance is spent, so a malformed post does not use it
// up.
void GameServer::Score(const HttpRequest& req, HttpRespond respond) {
    HttpReply refused;
    auto form = ReadForm(req, &refused, protocol::kScoreTable);
    if (!form) return respond(std::move(refused));
    // Hides the member of the same name: this one sends the reply itself and returns nothing,
    // which lets a check log, answer and leave in one return statement.
    auto Refuse = [&](const HttpRequest& r, int status, const std::string& why) {
        respond(this->Refuse(r, status, why));
    };
    // Null means the field was not sent, which the checks below treat differently from an empty
    // one. The pointer is good only while form lives.
    auto field = [&](const char* name) -> const std::string* {
        auto it = form->find(name);
        return it == form->end() ? nullptr : &it->second;
    };
    const std::string* id = field(protocol::kFieldDevice);
    if (!id || !IsValidDeviceId(*id)) return Refuse(req, 400, "missing or malformed idUser");
    ScorePost post;
    post.deviceKey = DeviceKey(*id);
    std::string tag = DeviceTag(post.deviceKey);

    // A missing score and an unreadable one end in the same refusal.
    const std::string* score = field(protocol::kFieldScore);
    auto value = score ? ParseCount(*score, options_.maxScore) : std::nullopt;
    if (!value)
        return Refuse(
            req, 400,
            "score must be a whole number from 0 to " + std::to_string(options_.maxScore) + " (device " + tag + ")");
    post.score = *value;

    // The game always names a country ("Null" for none): a post without one
    // is not the game's and would land on the "Null" board unasked.
    const std::string* country = field(protocol::kFieldCountry);
    if (!country || country->empty()) return Refuse(req, 400, "country missing (Null for none)");
    auto code = ParseCountry(*country);
    if (!code) return Refuse(req, 400, "country must be a 2 or 3 letter code or Null");
    post.country = *code;

    // The two arrays go in step: entry i of names is stored through entry i of counts. A count
    // that was not sent is 0, one that cannot be read refuses the post.
    int64_t* counts[] = {&post.wins, &post.losses, &post.fails};
    const char* names[] = {protocol::kFieldWin, protocol::kFieldLose, protocol::kFieldFail};
    for (int i = 0; i < 3; ++i) {
        const std::string* v = field(names[i]);
        auto n = v ? ParseCount(*v, options_.maxDuelCount) : std::optional<int64_t>(0);
        if (!n)
            return Refuse(
                req, 400,
                std::string(names[i]) + " must be a whole number up to " + std::to_string(options_.maxDuelCount));
        *counts[i] = *n;
    }

    int retry = 1;
    if (!perDevice_.Allow(post.deviceKey, clock_(), &retry)) {
        LogLimited("slowed down device %s%s (device limit)", tag, "");
        HttpReply r = Reply(429, "Error: too many score posts, slow down");
        r.headers.emplace_back("Retry-After", std::to_string(retry));
        return respond(std::move(r));
    }

    const std::string* name = field(protocol::kFieldName);
    const std::string* avatar = field(protocol::kFieldAvatar);
    post.name = CleanName(name ? *name : "");
    // Nothing left to show: the game shows its own "no name" text for the
    // game's word for none.
    if (post.name.empty()) post.name = protocol::kNone;
    post.avatar = CleanAvatar(avatar ? *avatar : "", options_.avatars);
    // Log only a real loss: an avatar that was sent, was not empty and did not already say "none".
    if (avatar && post.avatar == protocol::kNone && *avatar != protocol::kNone && !avatar->empty())
        LogLimited("avatar address of device %s dropped%s", tag, "");
    // Microseconds since the epoch, as a whole number: 1.5 seconds becomes 1500000.
    post.now = static_cast<int64_t>(std::llround(clock_() * 1e6));

    // Answered once the batch holding it is committed.
    // Answered once the batch holding it is committed, on the network thread
    // that writes the reply.
    writer_->Post(
        std::move(post),
        [respond = std::move(respond)](bool stored) {
            // "Done" is a promise that the post is stored. By now respond has been moved into this
            // callback, so nothing after the call may use it or the local Refuse.
            respond(stored ? Reply(200, "Done") : Reply(503, "Error: storage unavailable"));
        },
        http_->CurrentLoop());
}

// With heldOnly, nothing returned means only that the board is not in memory; bad requests are
// still answered. Without it there is always a reply.
std::optional<HttpReply> GameServer::BoardRequest(BoardKind kind, const HttpRequest& req, bool heldOnly) {
    HttpReply refused;
    auto form = ReadForm(req, &refused, protocol::kScoreTable);
    if (!form) return refused;
    int limit = kBoardMaxLines;
    auto it = form->find(protocol::kFieldLimit);
    if (it != form->end()) {
        // Bounded before the cast to int. A limit of 0 is refused, while one above kBoardMaxLines
        // is quietly lowered to it.
        auto n = ParseCount(it->second, 999999);
        if (!n || *n < 1) return Refuse(req, 400, "limit must be a whole number from 1");
        limit = static_cast<int>(std::min<int64_t>(*n, kBoardMaxLines));
    }
    // Stays empty for the world and multiplayer boards, whose cache keys leave it out.
    std::string country;
    if (kind == BoardKind::Country) {
        auto c = form->find(protocol::kFieldCountry);
        if (c == form->end()) return Refuse(req, 400, "country missing");
        auto code = ParseCountry(c->second);
        if (!code) return Refuse(req, 400, "country must be a 2 or 3 letter code or Null");
        country = *code;
    }
    auto text = heldOnly ? boards_->Held(kind, country, limit) : boards_->Text(kind, country, limit);
    if (!text && heldOnly) return std::nullopt;
    if (!text) return Reply(503, "Error: storage unavailable");
    // A board without rows is a success with the word for nothing, unlike a failed store, which
    // gives 503.
    return Reply(200, text->empty() ? kNothing : std::move(*text));
}

// The form is read only to check it; its fields do not affect the offer. Rows out of range are
// left out with one warning each, so a bad entry in the table does not stop the others.
HttpReply GameServer::Mission(const HttpRequest& req) {
    HttpReply refused;
    if (!ReadForm(req, &refused, protocol::kMissionTable)) return refused;
    auto rows = store_.Missions();
    if (!rows) return Reply(503, "Error: storage unavailable");
    std::vector<MissionRow> usable;
    for (const MissionRow& m : *rows) {
        if (IsUsable(m))
            usable.push_back(m);
        else
            WarnOnce("mission " + std::to_string(m.id) + " is not offered: kind, count or reward out of range");
    }
    // Rounded down to whole seconds before the day is worked out, so the last fraction of a day
    // still counts as that day.
    int64_t day = DayNumber(static_cast<int64_t>(std::floor(clock_())));
    auto offer = OfferOfDay(usable, day);
    return Reply(200, offer ? FormatMission(*offer, day) : kNothing);
}

HttpReply GameServer::Challenge(const HttpRequest& req) {
    HttpReply refused;
    if (!ReadForm(req, &refused, protocol::kChallengeTable)) return refused;
    auto rows = store_.Challenges();
    if (!rows) return Reply(503, "Error: storage unavailable");
    std::vector<ChallengeRow> usable;
    for (const ChallengeRow& c : *rows) {
        if (IsUsable(c))
            usable.push_back(c);
        else
            WarnOnce("challenge " + std::to_string(c.id) +
                     " is not offered: the word must be 1..16 letters A-Z, the reward kind 0..4 and 1 <= min <= max");
    }
    int64_t day = DayNumber(static_cast<int64_t>(std::floor(clock_())));
    // Chosen from the usable rows only. When none are left there is no offer, and the reply is the
    // word for nothing with status 200.
    auto offer = OfferOfDay(usable, day);
    return Reply(200, offer ? FormatChallenge(*offer, day) : kNothing);
}

// Bad entries are dropped one at a time and the rest are served. The key is shortened and cleaned
// for the warning only, not in the reply.
HttpReply GameServer::Config() {
    auto rows = store_.Config();
    if (!rows) return Reply(503, "Error: storage unavailable");
    ConfigEntries usable;
    for (const auto& [k, v] : *rows) {
        if (IsUsableConfig(k, v))
            usable.emplace_back(k, v);
        else
            WarnOnce("config entry '" + Printable(k.substr(0, 64)) + "' is not served: key or value malformed");
    }
    return Reply(200, usable.empty() ? kNothing : FormatConfig(usable));
}

}  // namespace td::server
