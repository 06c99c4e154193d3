#include "GameServer.h"

#include <httplib.h>

#include <chrono>
#include <cmath>

#include "Form.h"
#include "Sanitize.h"
#include "engine/core/Log.h"

namespace td::server {

namespace {

const char* kTextType = "text/plain; charset=utf-8";

// "null" is the game's word for "nothing here": an empty board or no offer.
// The game reads it (and any empty reply) as a failed request that changes
// nothing, which is exactly what an empty table should do.
const char* kNothing = "null";

double SystemClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Reply(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text, kTextType);
}

// Client text in a log line: no line breaks or terminal escapes, bounded.
std::string Printable(const std::string& s) {
    std::string out;
    for (char c : s.substr(0, 200)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7F ? '?' : c;
    }
    return out;
}

bool IsFormPost(const httplib::Request& req) {
    std::string type = req.get_header_value("Content-Type");
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string want = "application/x-www-form-urlencoded";
    return type.compare(0, want.size(), want) == 0 &&
           (type.size() == want.size() || type[want.size()] == ';' || type[want.size()] == ' ');
}

}  // namespace

GameServer::GameServer(ServerOptions options, ServerStore& store)
    : options_(std::move(options)),
      store_(store),
      http_(std::make_unique<httplib::Server>()),
      perAddress_(options_.perAddress),
      perDevice_(options_.perDevice),
      logLines_(RateLimit{20, 50}),
      clock_(SystemClock) {
    Routes();
}

GameServer::~GameServer() { Stop(); }

void GameServer::Routes() {
    httplib::Server& s = *http_;
    int threads = options_.threads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_payload_max_length(options_.maxBody);
    // Small replies: without this, Nagle and delayed ACKs add ~40 ms to each one.
    s.set_tcp_nodelay(true);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_keep_alive_max_count(100);
    s.set_keep_alive_timeout(2);
    httplib::Headers headers = {{"X-Content-Type-Options", "nosniff"}};
    if (!options_.allowOrigin.empty()) headers.emplace("Access-Control-Allow-Origin", options_.allowOrigin);
    s.set_default_headers(headers);

    // Every request, files included, spends from its address's bucket first.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        int retry = 1;
        if (perAddress_.Allow(req.remote_addr, clock_(), &retry)) return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Retry-After", std::to_string(retry));
        LogLimited("slowed down %s (address limit)%s", req.remote_addr, "");
        Reply(res, 429, "Error: too many requests, slow down");
        return httplib::Server::HandlerResponse::Handled;
    });
    s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const char* why = res.status == 404   ? "not found"
                          : res.status == 413 ? "request too large"
                          : res.status == 400 ? "bad request"
                                              : "request failed";
        Reply(res, res.status, std::string("Error: ") + why);
        return httplib::Server::HandlerResponse::Handled;
    }));
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        TD_LOG_ERROR("server", "a request handler threw");
        Reply(res, 500, "Error: internal error");
    });

    auto post = [&](const char* path, auto handler) {
        s.Post(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Cache-Control", "no-store");
            (this->*handler)(req, res);
        });
        s.Get(path, [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Allow", "POST");
            Reply(res, 405, "Error: use POST");
        });
    };
    post("/api/score", &GameServer::Score);
    post("/api/mission", &GameServer::Mission);
    post("/api/challenge", &GameServer::Challenge);
    s.Post("/api/board/world",
           [this](const httplib::Request& q, httplib::Response& r) { BoardRequest(BoardKind::World, q, r); });
    s.Post("/api/board/country",
           [this](const httplib::Request& q, httplib::Response& r) { BoardRequest(BoardKind::Country, q, r); });
    s.Post("/api/board/multiplayer",
           [this](const httplib::Request& q, httplib::Response& r) { BoardRequest(BoardKind::Multiplayer, q, r); });
    for (const char* p : {"/api/board/world", "/api/board/country", "/api/board/multiplayer"})
        s.Get(p, [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Allow", "POST");
            Reply(res, 405, "Error: use POST");
        });
    s.Get("/api/config", [this](const httplib::Request& q, httplib::Response& r) { Config(q, r); });
    s.Post("/api/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Allow", "GET");
        Reply(res, 405, "Error: use GET");
    });
}

int GameServer::Bind() {
    if (!options_.staticDir.empty()) {
        http_->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        http_->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        // Lets the browser build use threads (SharedArrayBuffer needs an
        // isolated page).
        http_->set_file_request_handler([](const httplib::Request&, httplib::Response& res) {
            res.set_header("Cross-Origin-Opener-Policy", "same-origin");
            res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
        });
        if (!http_->set_mount_point("/", options_.staticDir)) {
            TD_LOG_ERROR("server", "--static %s is not a readable folder", options_.staticDir.c_str());
            return -1;
        }
    }
    int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                                  : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port < 0) {
        TD_LOG_ERROR("server", "cannot listen on %s:%d", options_.host.c_str(), options_.port);
        return -1;
    }
    TD_LOG_INFO("server", "listening on %s:%d, storage %s", options_.host.c_str(), port, store_.Describe().c_str());
    return port;
}

bool GameServer::Run() { return http_->listen_after_bind(); }

bool GameServer::IsRunning() const { return http_->is_running(); }

void GameServer::Stop() {
    if (http_) http_->stop();
}

void GameServer::LogLimited(const char* fmt, const std::string& a, const std::string& b) {
    if (!logLines_.Allow("log", clock_())) {
        ++suppressedLines_;
        return;
    }
    long skipped = suppressedLines_.exchange(0);
    std::string tail = skipped ? " (" + std::to_string(skipped) + " similar lines left out)" : "";
    TD_LOG_WARN("request", fmt, Printable(a).c_str(), (Printable(b) + tail).c_str());
}

void GameServer::Refuse(const httplib::Request& req, httplib::Response& res, int status, const std::string& why) {
    LogLimited("refused %s: %s", req.remote_addr + " " + req.path, why);
    Reply(res, status, "Error: " + why);
}

void GameServer::WarnOnce(const std::string& what) {
    std::lock_guard lock(warnedMutex_);
    if (warned_.insert(what).second) TD_LOG_WARN("tables", "%s", what.c_str());
}

std::optional<FormFields> GameServer::ReadForm(const httplib::Request& req, httplib::Response& res, const char* table) {
    if (!IsFormPost(req)) {
        Refuse(req, res, 415, "want a form post (application/x-www-form-urlencoded)");
        return std::nullopt;
    }
    auto form = ParseForm(req.body);
    if (!form) {
        Refuse(req, res, 400, "malformed form");
        return std::nullopt;
    }
    auto t = form->find("table");
    if (t == form->end() || t->second != table) {
        // Only a known name is ever compared, never looked up or pasted.
        Refuse(req, res, 400, "unknown table");
        return std::nullopt;
    }
    return form;
}

void GameServer::Score(const httplib::Request& req, httplib::Response& res) {
    auto form = ReadForm(req, res, kScoreTable);
    if (!form) return;
    auto field = [&](const char* name) -> const std::string* {
        auto it = form->find(name);
        return it == form->end() ? nullptr : &it->second;
    };
    const std::string* id = field("idUser");
    if (!id || !IsValidDeviceId(*id)) return Refuse(req, res, 400, "missing or malformed idUser");
    ScorePost post;
    post.deviceKey = DeviceKey(*id);
    std::string tag = DeviceTag(post.deviceKey);

    const std::string* score = field("score");
    auto value = score ? ParseCount(*score, options_.maxScore) : std::nullopt;
    if (!value)
        return Refuse(
            req, res, 400,
            "score must be a whole number from 0 to " + std::to_string(options_.maxScore) + " (device " + tag + ")");
    post.score = *value;

    // The game always names a country ("Null" for none): a post without one
    // is not the game's and would land on the "Null" board unasked.
    const std::string* country = field("country");
    if (!country || country->empty()) return Refuse(req, res, 400, "country missing (Null for none)");
    auto code = ParseCountry(*country);
    if (!code) return Refuse(req, res, 400, "country must be a 2 or 3 letter code or Null");
    post.country = *code;

    int64_t* counts[] = {&post.wins, &post.losses, &post.fails};
    const char* names[] = {"win", "lose", "fail"};
    for (int i = 0; i < 3; ++i) {
        const std::string* v = field(names[i]);
        auto n = v ? ParseCount(*v, options_.maxDuelCount) : std::optional<int64_t>(0);
        if (!n)
            return Refuse(
                req, res, 400,
                std::string(names[i]) + " must be a whole number up to " + std::to_string(options_.maxDuelCount));
        *counts[i] = *n;
    }

    int retry = 1;
    if (!perDevice_.Allow(post.deviceKey, clock_(), &retry)) {
        res.set_header("Retry-After", std::to_string(retry));
        LogLimited("slowed down device %s%s (device limit)", tag, "");
        return Reply(res, 429, "Error: too many score posts, slow down");
    }

    const std::string* name = field("name");
    const std::string* avatar = field("avatar");
    post.name = CleanName(name ? *name : "");
    // Nothing left to show: the game's own word for a player without a name.
    if (post.name.empty()) post.name = kNoName;
    post.avatar = CleanAvatar(avatar ? *avatar : "", options_.avatars);
    if (avatar && post.avatar == "Null" && *avatar != "Null" && !avatar->empty())
        LogLimited("avatar address of device %s dropped%s", tag, "");
    post.now = static_cast<int64_t>(std::llround(clock_() * 1e6));

    if (!store_.PostScore(post)) return Reply(res, 503, "Error: storage unavailable");
    TD_LOG_DEBUG("request", "score %lld from device %s", static_cast<long long>(post.score), tag.c_str());
    Reply(res, 200, "Done");
}

void GameServer::BoardRequest(BoardKind kind, const httplib::Request& req, httplib::Response& res) {
    auto form = ReadForm(req, res, kScoreTable);
    if (!form) return;
    int limit = kBoardMaxLines;
    auto it = form->find("limit");
    if (it != form->end()) {
        auto n = ParseCount(it->second, 999999);
        if (!n || *n < 1) return Refuse(req, res, 400, "limit must be a whole number from 1");
        limit = static_cast<int>(std::min<int64_t>(*n, kBoardMaxLines));
    }
    std::string country;
    if (kind == BoardKind::Country) {
        auto c = form->find("country");
        if (c == form->end()) return Refuse(req, res, 400, "country missing");
        auto code = ParseCountry(c->second);
        if (!code) return Refuse(req, res, 400, "country must be a 2 or 3 letter code or Null");
        country = *code;
    }
    auto rows = store_.Board(kind, country, limit);
    if (!rows) return Reply(res, 503, "Error: storage unavailable");
    Reply(res, 200, rows->empty() ? kNothing : FormatBoard(*rows));
}

void GameServer::Mission(const httplib::Request& req, httplib::Response& res) {
    if (!ReadForm(req, res, kMissionTable)) return;
    auto rows = store_.Missions();
    if (!rows) return Reply(res, 503, "Error: storage unavailable");
    std::vector<MissionRow> usable;
    for (const MissionRow& m : *rows) {
        if (IsUsable(m))
            usable.push_back(m);
        else
            WarnOnce("mission " + std::to_string(m.id) + " is not offered: kind, count or reward out of range");
    }
    int64_t day = DayNumber(static_cast<int64_t>(std::floor(clock_())));
    auto offer = OfferOfDay(usable, day);
    Reply(res, 200, offer ? FormatMission(*offer, day) : kNothing);
}

void GameServer::Challenge(const httplib::Request& req, httplib::Response& res) {
    if (!ReadForm(req, res, kChallengeTable)) return;
    auto rows = store_.Challenges();
    if (!rows) return Reply(res, 503, "Error: storage unavailable");
    std::vector<ChallengeRow> usable;
    for (const ChallengeRow& c : *rows) {
        if (IsUsable(c))
            usable.push_back(c);
        else
            WarnOnce("challenge " + std::to_string(c.id) +
                     " is not offered: the word must be 1..16 letters A-Z, the reward kind 0..4 and 1 <= min <= max");
    }
    int64_t day = DayNumber(static_cast<int64_t>(std::floor(clock_())));
    auto offer = OfferOfDay(usable, day);
    Reply(res, 200, offer ? FormatChallenge(*offer, day) : kNothing);
}

void GameServer::Config(const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    auto rows = store_.Config();
    if (!rows) return Reply(res, 503, "Error: storage unavailable");
    ConfigEntries usable;
    for (const auto& [k, v] : *rows) {
        if (IsUsableConfig(k, v))
            usable.emplace_back(k, v);
        else
            WarnOnce("config entry '" + Printable(k.substr(0, 64)) + "' is not served: key or value malformed");
    }
    Reply(res, 200, usable.empty() ? kNothing : FormatConfig(usable));
}

}  // namespace td::server
