/*
 * Builds the requests to the game server, turns its text replies into board rows, records or
 * settings, and waits for answers on the owner's delayed calls. SetServerLinks fills the addresses
 * in Modules that most of the request builders read. RequestOffer, RequestConfig and PostWithRetry
 * all go through SendAndWait, which sends once and then lets Step test a shared Wait until an
 * answer is in or the time has added up. ReplyText decides what counts as an answer, so the code
 * behind it sees either usable text or nothing. The server's base address and the number of waits
 * in flight are kept in function-local statics.
 */
#include "services/ServerRequests.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/core/Log.h"
#include "engine/core/SplitText.h"
#include "engine/scene/Component.h"
#include "platform/Services.h"

namespace td {

namespace {

// Built on first use, so it can be read even while other statics are still being initialised.
std::string& Base() {
    static std::string base;
    return base;
}

// Only InFlightToken changes this, so the number follows the waits that have not ended yet.
int& InFlight() {
    static int n = 0;
    return n;
}

// The longest a transfer may run; the game itself gives up earlier, on its
// own clock (SendAndWait), and the transfer then ends soon after.
constexpr double kTransferLimit = 30;

// Rounds before the cast, which alone would cut: 3.7 gives "4", and 2.5 gives "2" under the
// default rounding to even. The integer type keeps decimals and exponents out of the form.
std::string Digits(double v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }

HttpRequest Post(const std::string& url, std::vector<std::pair<std::string, std::string>> form) {
    HttpRequest r;
    r.url = url;
    r.method = "POST";
    r.form = std::move(form);
    r.timeoutSeconds = kTransferLimit;
    return r;
}

}  // namespace

void SetServerLinks(const std::string& base) {
    // The paths are appended with nothing in between, so trailing slashes go first: "abc//" is
    // kept as "abc".
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    Base() = b;
    // With no base the link stays empty instead of becoming a bare path, because SendAndWait
    // recognises an empty address as nowhere to send.
    auto link = [&](const char* path) { return b.empty() ? std::string() : b + path; };
    Modules::linkPost = link(protocol::kScorePath);
    Modules::linkGet = link(protocol::kWorldBoardPath);
    Modules::linkGetCountry = link(protocol::kCountryBoardPath);
    Modules::linkGetDataMultiplayer = link(protocol::kMultiplayerBoardPath);
    Modules::linkGetMissions = link(protocol::kMissionPath);
    Modules::linkGetChallenge = link(protocol::kChallengePath);
}

const std::string& ServerBase() { return Base(); }

std::string ConfigLink() { return Base().empty() ? std::string() : Base() + protocol::kConfigPath; }

std::string StoredCountryCode() {
    const std::string code = SaveLoadData::LoadData("CodeCountry", true);
    return code.empty() ? protocol::kNone : code;
}

HttpRequest ScorePostRequest() {
    using namespace protocol;
    // The values are read when this runs, so a request built again for a retry carries the score
    // and counts of that moment. An avatar that is not set is sent as kNone, not as an empty
    // field.
    return Post(Modules::linkPost, {{kFieldTable, kScoreTable},
                                    {kFieldDevice, Services::Device().DeviceId()},
                                    {kFieldName, Modules::fbName},
                                    {kFieldAvatar, Modules::fbLinkAvatar.empty() ? kNone : Modules::fbLinkAvatar},
                                    {kFieldScore, Digits(Modules::totalScore)},
                                    {kFieldCountry, StoredCountryCode()},
                                    {kFieldWin, std::to_string(Modules::winNow)},
                                    {kFieldLose, std::to_string(Modules::loseNow)},
                                    {kFieldFail, std::to_string(Modules::failNow)}});
}

HttpRequest CountryBoardRequest() {
    using namespace protocol;
    return Post(Modules::linkGetCountry,
                {{kFieldTable, kScoreTable}, {kFieldLimit, kBoardLimit}, {kFieldCountry, StoredCountryCode()}});
}

HttpRequest MultiplayerBoardRequest() {
    using namespace protocol;
    return Post(Modules::linkGetDataMultiplayer, {{kFieldTable, kScoreTable}, {kFieldLimit, kBoardLimit}});
}

HttpRequest MissionRequest() {
    return Post(Modules::linkGetMissions, {{protocol::kFieldTable, protocol::kMissionTable}});
}

HttpRequest ChallengeRequest() {
    return Post(Modules::linkGetChallenge, {{protocol::kFieldTable, protocol::kChallengeTable}});
}

HttpRequest ConfigRequest() {
    HttpRequest r;
    // Built from the base directly, not from a link in Modules. Without a base the address is
    // empty and SendAndWait fails the request at its first test.
    r.url = ConfigLink();
    r.method = "GET";
    r.timeoutSeconds = kTransferLimit;
    return r;
}

HttpRequest AvatarRequest(const std::string& url) {
    HttpRequest r;
    r.url = url;
    r.method = "GET";
    // Pictures have no give-up of their own; the transfer still ends.
    r.timeoutSeconds = kTransferLimit;
    // Another player chose this address: never let it reach into ours.
    r.publicPeerOnly = true;
    r.maxReplyBytes = kMaxAvatarBytes;
    return r;
}

std::optional<std::string> ReplyText(const HttpResponse& response) {
    // The whole body is compared, so a "null" followed by a line break passes here; ParseRecord
    // catches it after trimming.
    if (!response.Ok() || response.body.empty() || response.body == protocol::kNothing) return std::nullopt;
    return response.body;
}

std::vector<BoardLine> ParseBoard(const std::string& reply) {
    std::vector<BoardLine> out;
    const std::vector<std::string> lines = SplitFields(reply, protocol::kLineSeparator);
    // The limit and the index count raw lines, so a blank or malformed line uses up a place. The
    // lines "a;b;5", "" and "c;d;4" give two rows, with index 0 and 2.
    for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(protocol::kBoardLines); ++i) {
        std::string line = lines[i];
        // A carriage return left on the line would stick to its last field and turn the mark "1"
        // into "1\r", which would no longer match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> f = SplitFields(line, protocol::kFieldSeparator);
        if (f.size() < protocol::kBoardFields) continue;  // outside the format: no row
        // The size is tested first because the mark is optional: "a;b;90;1" is verified, while
        // "a;b;90" has no fourth field to read.
        const bool verified = f.size() > protocol::kBoardFields && f[protocol::kBoardFields] == "1";
        out.push_back({static_cast<int>(i), std::move(f[0]), std::move(f[1]), std::move(f[2]), verified});
    }
    return out;
}

std::optional<std::vector<std::string>> ParseRecord(const std::string& reply, size_t fields) {
    std::string line = reply;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Line breaks at the end are gone by now, so one that is still there means a reply of several
    // lines, which is no record.
    if (line.empty() || line == protocol::kNothing || line.find('\n') != std::string::npos) return std::nullopt;
    std::vector<std::string> f = SplitFields(line, protocol::kFieldSeparator);
    if (f.size() != fields) return std::nullopt;
    return f;
}

std::map<std::string, std::string> ParseConfig(const std::string& reply) {
    std::map<std::string, std::string> out;
    for (std::string line : SplitFields(reply, protocol::kLineSeparator)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find(protocol::kConfigSeparator);
        // Only the first separator splits, so "a=b=c" stores "b=c" under "a". Lines with no
        // separator or no key are skipped, and a repeated key keeps its last value.
        if (eq == std::string::npos || eq == 0) continue;
        out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

namespace {

// Shared by the transfer's callback and the scheduled tests, so it lives until the last of them
// lets go.
struct Wait {
    // Also set for a failed request, with reply left empty: the wait then ends at the next test
    // instead of running to maxTime.
    bool answered = false;
    bool over = false;  // delivered or given up: a late answer is dropped
    std::optional<std::string> reply;
    // Added up in steps of requestTime, not measured on a clock.
    float total = 0;
    std::string name;
};

// Counts one wait in flight for as long as a test of it is scheduled. The
// owner's delayed calls hold it: when the owner goes away or cancels its
// calls, the last holder drops it, and the wait ends there (a late answer
// is then dropped as after giving up).
struct InFlightToken {
    std::shared_ptr<Wait> w;
    explicit InFlightToken(std::shared_ptr<Wait> wait) : w(std::move(wait)) { ++InFlight(); }
    // No copies: the destructor of one would end the wait while the other was still waiting.
    InFlightToken(const InFlightToken&) = delete;
    InFlightToken& operator=(const InFlightToken&) = delete;
    ~InFlightToken() { End(); }
    void End() {
        // Step calls End itself and the destructor calls it again later; this test keeps the count
        // from dropping twice.
        if (w->over) return;
        w->over = true;
        --InFlight();
    }
};

// Schedules one test, which schedules the next if there is no answer yet. With requestTime 0.5 and
// maxTime 2 the tests come at 0.5, 1, 1.5 and 2 seconds, and the fourth gives up. The answer is
// looked for before the time is added, so one that is in by the last test is still delivered.
void Step(Component& owner, std::shared_ptr<InFlightToken> token, float requestTime, float maxTime,
          std::function<void(std::optional<std::string>)> done) {
    owner.Invoke(token->w->name, requestTime, [&owner, token, requestTime, maxTime, done = std::move(done)]() mutable {
        Wait& w = *token->w;
        if (w.over) return;
        if (w.answered) {
            // Ended before done runs, so done already finds this wait gone from the count if it
            // starts another request.
            token->End();
            if (done) done(std::move(w.reply));
            return;
        }
        w.total += requestTime;
        if (w.total >= maxTime) {
            token->End();
            if (done) done(std::nullopt);
            return;
        }
        Step(owner, token, requestTime, maxTime, std::move(done));
    });
}

}  // namespace

// The transfer's own limit is cut to fit the wait: with maxTime 10 a request limited to 30 seconds
// gets min(30, 12) = 12.
void SendAndWait(Component& owner, HttpRequest request, float requestTime, float maxTime,
                 std::function<void(std::optional<std::string>)> done) {
    static unsigned long long counter = 0;
    auto w = std::make_shared<Wait>();
    // A number of its own for each wait keeps several waits of one owner apart by name.
    w->name = "ServerWait#" + std::to_string(++counter);
    auto token = std::make_shared<InFlightToken>(w);
    if (request.url.empty()) {
        // This takes the same way as a failed answer, so done is not called from inside this
        // function.
        w->answered = true;  // nowhere to send: fails at the first test
    } else {
        // A little past the game's own give-up, so a late answer can be
        // told from none; never longer than the transfer limit.
        request.timeoutSeconds = std::min(request.timeoutSeconds, static_cast<double>(maxTime) + 2.0);
        // The callback holds the Wait and not the token. A token held here would keep the wait
        // counted until the transfer ended, even after the owner had gone.
        Services::Http().Send(std::move(request), [w](HttpResponse r) {
            if (w->over) return;
            w->answered = true;
            w->reply = ReplyText(r);
        });
    }
    // An interval of zero or less would never bring the total up to maxTime, so the wait could not
    // give up.
    if (requestTime <= 0) requestTime = 0.1f;
    Step(owner, std::move(token), requestTime, maxTime, std::move(done));
}

namespace {

// The three functions sit behind shared pointers because each attempt hands them on through two
// copied callbacks. Attempts are numbered from 1.
void PostAttempt(Component& owner, std::shared_ptr<std::function<HttpRequest()>> request, float requestTime,
                 float maxTime, std::shared_ptr<std::function<bool(const std::optional<std::string>&)>> accepted,
                 std::shared_ptr<std::function<void(bool)>> done, int attempt) {
    Component* self = &owner;
    SendAndWait(owner, (*request)(), requestTime, maxTime,
                [self, request, requestTime, maxTime, accepted, done, attempt](std::optional<std::string> reply) {
                    // The test is also run for a failed request, so accepted must cope with an
                    // empty optional.
                    if ((*accepted)(reply)) {
                        if (*done) (*done)(true);
                        return;
                    }
                    if (attempt >= kPostAttempts) {
                        TD_LOG_INFO("server", "the post was refused %d times; giving up", attempt);
                        if (*done) (*done)(false);
                        return;
                    }
                    // Waits of the owner: they end with it, like the request's.
                    const float delay = kPostRetryFirst * static_cast<float>(1 << (attempt - 1));
                    // The pause doubles with each refusal: 2, 4 and 8 seconds after attempts 1, 2
                    // and 3, on top of the waits themselves. The fourth refusal ends above.
                    self->Invoke("PostRetry", delay, [self, request, requestTime, maxTime, accepted, done, attempt] {
                        PostAttempt(*self, request, requestTime, maxTime, accepted, done, attempt + 1);
                    });
                });
}

}  // namespace

void PostWithRetry(Component& owner, std::function<HttpRequest()> request, float requestTime, float maxTime,
                   std::function<bool(const std::optional<std::string>&)> accepted, std::function<void(bool)> done) {
    PostAttempt(owner, std::make_shared<std::function<HttpRequest()>>(std::move(request)), requestTime, maxTime,
                std::make_shared<std::function<bool(const std::optional<std::string>&)>>(std::move(accepted)),
                std::make_shared<std::function<void(bool)>>(std::move(done)), 1);
}

void RequestOffer(Component& owner, HttpRequest request, size_t fields, float requestTime, float maxTime,
                  std::function<void(std::optional<std::string> record)> done) {
    SendAndWait(owner, std::move(request), requestTime, maxTime,
                [fields, done = std::move(done)](std::optional<std::string> reply) {
                    std::optional<std::string> record;
                    // Parsing serves only as the test here. The receiver gets the text itself,
                    // trimmed of the same line breaks that ParseRecord ignores.
                    if (reply && ParseRecord(*reply, fields)) {
                        record = *reply;
                        while (!record->empty() && (record->back() == '\n' || record->back() == '\r'))
                            record->pop_back();
                    }
                    if (done) done(std::move(record));
                });
}

void RequestConfig(Component& owner, std::function<void(std::optional<std::map<std::string, std::string>>)> done) {
    SendAndWait(owner, ConfigRequest(), Modules::requestTime, Modules::maxTime,
                [done = std::move(done)](std::optional<std::string> reply) {
                    if (!done) return;
                    if (!reply) return done(std::nullopt);
                    // A reply without a usable line still arrives as an empty map, which is
                    // different from the nothing of a failed request.
                    done(ParseConfig(*reply));
                });
}

int WaitsInFlight() { return InFlight(); }

}  // namespace td
