// The server as an attacker meets it, on raw loopback sockets: clients that
// trickle bytes, bodies that hide a second request, too many connections
// from one address, and the request framing itself.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HttpServer.h"
#include "Sanitize.h"
#include "ScoreWriter.h"
#include "ServerTestSupport.h"

namespace td::test {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds Raw::Read, the retries for a freed connection, the wait for a batch's answers and the
// held reads of SlowBoards.
constexpr auto kDeadline = std::chrono::seconds(20);  // generous: only a fault takes this long

// A plain TCP connection to the server.
class Raw {
public:
    // A failed connect leaves fd_ at -1, which Ok reports and Send turns into false. The
    // constructor itself raises no test failure.
    explicit Raw(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Raw() {
        if (fd_ >= 0) close(fd_);
    }
    bool Ok() const { return fd_ >= 0; }
    // True means the kernel took every byte, not that the server read them. Without MSG_NOSIGNAL,
    // writing to a connection the server has closed would raise SIGPIPE and end the whole test
    // program.
    bool Send(const std::string& s) {
        return fd_ >= 0 && send(fd_, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size());
    }
    void ShutWrite() { shutdown(fd_, SHUT_WR); }
    // Everything until the server closes, or until `until` is in what came.
    std::string Read(const std::string& until = "") {
        std::string got;
        auto end = Clock::now() + kDeadline;
        while (Clock::now() < end) {
            // Looked for before polling, so a match already received ends the read at once. Bytes
            // that came in the same chunk after the match are returned with it, and the next Read
            // starts behind them. An empty `until` is skipped because find would report it in any
            // string.
            if (!until.empty() && got.find(until) != std::string::npos) break;
            pollfd p{fd_, POLLIN, 0};
            // Waiting in slices of 100 ms brings the loop back to its deadline check. poll ignores
            // a negative descriptor, so Read on a failed connection returns nothing, and only once
            // the deadline is over.
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            // Zero is an orderly close and a negative result covers a reset; both count as closed
            // by the server.
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
    // True once the server has closed its side (waits up to the deadline).
    bool ClosedByServer() {
        // Whatever still arrives is thrown away. If the deadline ends the read instead of a close,
        // closed_ stays false.
        Read();
        return closed_;
    }
    // True when the server has not closed this connection (looks, no wait).
    bool StillOpen() {
        // Nothing to read means no close has arrived. A readable socket may hold either data or
        // the end of the stream, so one byte is peeked at: 0 tells of a close, and real data stays
        // in place for a later Read.
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return true;
        char c;
        return recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

private:
    int fd_ = -1;
    // Set by Read alone and never cleared, since a closed connection does not come back.
    bool closed_ = false;
};

// Counts status lines by the space after the version. A request line has a line break there, so a
// request echoed back would not count; an interim 100 reply would.
int CountReplies(const std::string& wire) {
    int n = 0;
    for (size_t at = wire.find("HTTP/1.1 "); at != std::string::npos; at = wire.find("HTTP/1.1 ", at + 1)) ++n;
    return n;
}

// The body goes in unencoded and Content-Length is its exact size in bytes, so a whole HTTP
// request can be passed as the body and is still framed as plain data.
std::string FormPost(const std::string& path, const std::string& body, bool close = false) {
    return "POST " + path + " HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           (close ? "Connection: close\r\n" : "") + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

class ServerAttack : public ::testing::Test {
protected:
    // Each test picks its own options and calls this once before it connects. The check is an
    // EXPECT because an ASSERT returns without a value, which a function returning a reference
    // cannot do.
    RunningServer& Start(server::ServerOptions o) {
        std::string error;
        store_ = server::OpenStore(db_.Url(), o.dbConnections, &error);
        EXPECT_TRUE(store_) << error;
        server_ = std::make_unique<RunningServer>(*store_, o);
        return *server_;
    }
    ThreadSafeLog log_;
    TestDatabase db_{"sqlite"};
    // Declared before the server so that it is destroyed after it; the database in turn outlives
    // both.
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<RunningServer> server_;
};

TEST_F(ServerAttack, ClientsThatTrickleBytesDoNotHoldUpAnyoneElse) {
    server::ServerOptions o = QuietTestOptions();
    o.headerSeconds = 600;  // the trickling clients are never dropped during the test
    // All 300 clients come from the loopback address, so a cap per address would turn most of them
    // away.
    o.connectionsPerAddress = 0;
    RunningServer& s = Start(o);
    // Many more slow clients than the server has threads of any kind.
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 300; ++i) {
        slow.push_back(std::make_unique<Raw>(s.Port()));
        ASSERT_TRUE(slow.back()->Ok()) << i;
        // Stops in the middle of a header name, so the server can neither answer this request nor
        // refuse it as malformed.
        ASSERT_TRUE(slow.back()->Send("POST /api/score HTTP/1.1\r\nHo"));
    }
    // Sent over a connection of its own while the 300 are waiting. A server that gave each
    // connection a thread would have none left for it.
    ASSERT_EQ(s.Text("/api/score", {{"table", "useKrandel"},
                                    {"idUser", "normal"},
                                    {"name", "N"},
                                    {"avatar", "Null"},
                                    {"score", "5"},
                                    {"country", "US"}}),
              "Done");
    EXPECT_EQ(s.Text("/api/board/world", {{"table", "useKrandel"}, {"limit", "30"}}), "N;Null;5");
    // ... answered while every slow client still holds its connection.
    int open = 0;
    // StillOpen adds 1 for each connection not closed, so a single dropped client makes the sum
    // 299.
    for (auto& r : slow) open += r->StillOpen();
    EXPECT_EQ(open, 300);
}

TEST_F(ServerAttack, ClientsOutOfTimeForTheirHeadersAreLetGo) {
    server::ServerOptions o = QuietTestOptions();
    o.headerSeconds = 0.2;
    RunningServer& s = Start(o);
    Raw r(s.Port());
    ASSERT_TRUE(r.Send("POST /api/score HTTP/1.1\r\nHo"));
    EXPECT_TRUE(r.ClosedByServer());
    // A body that stops coming is let go the same way.
    Raw b(s.Port());
    // The headers of this post take 106 bytes, so the cut at 120 sends them whole, with 14 of the
    // 25 body bytes they announce.
    ASSERT_TRUE(b.Send(FormPost("/api/score", "table=useKrandel&idUser=x").substr(0, 120)));
    EXPECT_TRUE(b.ClosedByServer());
}

TEST_F(ServerAttack, NothingSentWithARefusedRequestIsTakenForARequest) {
    server::ServerOptions o = QuietTestOptions();
    o.perAddress = {0.0001, 1};  // one request, then 429 for the rest of the test
    RunningServer& s = Start(o);
    // A board request hidden as the body of a throttled score post.
    const std::string hidden = FormPost("/api/board/world", "table=useKrandel&limit=30");
    Raw r(s.Port());
    ASSERT_TRUE(r.Send(FormPost("/api/board/world", "table=useKrandel&limit=30")));
    // Reading up to the body of the empty board takes this reply off the socket, so the count
    // below starts with the replies to the next send. The request also uses up the address's
    // allowance.
    ASSERT_NE(r.Read("null").find("200 OK"), std::string::npos);
    // Both requests leave in one send, so the second is already waiting when the first is refused.
    // If the refused post's body were left in the stream, the hidden board request would be
    // answered too and the count would be 3. The last request asks for a close, which ends the
    // Read below without waiting for the deadline.
    ASSERT_TRUE(
        r.Send(FormPost("/api/score", hidden) + FormPost("/api/board/country", "table=useKrandel&country=US", true)));
    std::string wire = r.Read();
    EXPECT_EQ(CountReplies(wire), 2) << wire;  // the post and the last request, both 429
    EXPECT_EQ(wire.find("200 OK"), std::string::npos) << wire;

    // A request too large or malformed ends its connection: what follows it
    // is never read as a request.
    struct Case {
        const char* what;
        std::string bytes;
        const char* status;
    } cases[] = {
        {"too large", FormPost("/api/score", std::string(5000, 'x')), "413"},
        {"malformed", "NOT HTTP AT ALL\r\n\r\n", "400"},
        {"headers too long", "GET /api/config HTTP/1.1\r\nX: " + std::string(9000, 'h') + "\r\n\r\n", "413"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raw x(s.Port());
        // The valid request behind the bad one would bring a second reply if the server went on
        // reading. The address has no allowance left, so a 413 or 400 here instead of 429 also
        // shows that size and framing are judged before the rate limit.
        ASSERT_TRUE(x.Send(c.bytes + "GET /api/config HTTP/1.1\r\nHost: t\r\n\r\n"));
        std::string got = x.Read();
        EXPECT_EQ(CountReplies(got), 1) << got;
        // rfind from position 0 can match only at the very start, so this tests how the reply
        // begins.
        EXPECT_EQ(got.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << got;
    }
}

TEST_F(ServerAttack, BodiesUpToTheOperatorsLimitAreRead) {
    server::ServerOptions o = QuietTestOptions();
    o.maxBody = 20000;  // above the 8 KiB some HTTP libraries stop at
    RunningServer& s = Start(o);
    // Used for its length only: it is the encoded form up to the padding, 72 bytes. For a body of
    // 12000 bytes the pad is 11928 long. It has to match the fields posted below, or the sizes no
    // longer hold.
    const std::string form = "table=useKrandel&idUser=big&name=Big&avatar=Null&score=9&country=US&pad=";
    for (size_t size : {size_t(12000), size_t(19990)}) {
        auto r = s.Post("/api/score", {{"table", "useKrandel"},
                                       {"idUser", "big"},
                                       {"name", "Big"},
                                       {"avatar", "Null"},
                                       {"score", "9"},
                                       {"country", "US"},
                                       {"pad", std::string(size - form.size(), 'p')}});
        ASSERT_TRUE(r) << size;
        EXPECT_EQ(r->status, 200) << size;
        EXPECT_EQ(r->body, "Done") << size;
    }
    // The pad alone is one byte over the limit, whatever the other field adds. The client must
    // still get an answer and not just a dropped connection.
    auto r = s.Post("/api/score", {{"table", "useKrandel"}, {"pad", std::string(20001, 'p')}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);

    // A client that waits to be told to send its body is told so.
    std::string body = server::EncodeForm({{"table", "useKrandel"},
                                           {"idUser", "waits"},
                                           {"name", "W"},
                                           {"avatar", "Null"},
                                           {"score", "3"},
                                           {"country", "US"},
                                           {"pad", std::string(5000, 'p')}});
    Raw w(s.Port());
    // Only the headers go out here. The body is held back until the interim reply has come, as a
    // client using Expect does.
    ASSERT_TRUE(
        w.Send("POST /api/score HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Expect: 100-continue\r\nConnection: close\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n"));
    // Stops at the blank line that ends the interim reply. A server that silently waited for the
    // body would leave both sides waiting until the deadline.
    ASSERT_EQ(w.Read("\r\n\r\n").rfind("HTTP/1.1 100 Continue", 0), 0u);
    ASSERT_TRUE(w.Send(body));
    std::string reply = w.Read();
    EXPECT_NE(reply.find("200 OK"), std::string::npos) << reply;
    EXPECT_NE(reply.find("Done"), std::string::npos) << reply;
}

TEST_F(ServerAttack, OneAddressHoldsAtMostItsShareOfConnections) {
    server::ServerOptions o = QuietTestOptions();
    o.connectionsPerAddress = 4;
    o.headerSeconds = 600;
    RunningServer& s = Start(o);
    std::vector<std::unique_ptr<Raw>> held;
    // Each connection is answered before the next one opens. A connect alone can succeed in the
    // kernel's queue before the server has accepted it; a reply proves that the server holds the
    // connection and has counted it. No request asks for a close, so all four stay open.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<Raw>(s.Port()));
        ASSERT_TRUE(held.back()->Send("GET /api/config HTTP/1.1\r\nHost: t\r\n\r\n"));
        ASSERT_NE(held.back()->Read("TimeShowGameOverAds=30").find("200 OK"), std::string::npos) << i;
    }
    Raw extra(s.Port());
    // The result is ignored because the server may have closed the connection before the bytes go
    // out.
    extra.Send("GET /api/config HTTP/1.1\r\nHost: t\r\n\r\n");
    EXPECT_TRUE(extra.ClosedByServer());
    // A connection given up makes room for a new one.
    held.pop_back();
    bool served = false;
    // The server learns of the close in its own time, so the first tries may still be refused.
    // Each try closes its own connection before the next, so the tries do not pile up against the
    // cap.
    for (auto end = Clock::now() + kDeadline; !served && Clock::now() < end;) {
        Raw again(s.Port());
        again.Send("GET /api/config HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        served = again.Read().find("TimeShowGameOverAds=30") != std::string::npos;
    }
    EXPECT_TRUE(served);
}

// A batch's answers go back to the network threads the posts came from, so
// each reply is written by the thread that owns its connection.
TEST(ServerGroupCommit, EveryPostIsAnsweredOnTheNetworkThreadItCameFrom) {
    TempDir dir;
    std::string error;
    auto store = server::OpenStore("sqlite:" + dir.File("scores.db"), 2, &error);
    ASSERT_TRUE(store) << error;
    server::HttpLimits limits;
    limits.threads = 3;
    // No HTTP request is made in this test; the handler does nothing and the threads are used
    // through Post alone.
    server::HttpServer http(limits, [](server::HttpRequest&&, server::HttpRespond) {});
    ASSERT_GT(http.Bind("127.0.0.1", 0), 0);
    // Run keeps its thread until Stop, so it gets one of its own.
    std::thread serving([&] { http.Run(); });
    EXPECT_EQ(http.CurrentLoop(), -1);  // not one of its threads
    // Every callback adds to answered; stored counts those that report success and elsewhere those
    // that ran on another thread than their post.
    std::atomic<int> answered{0}, elsewhere{0}, stored{0};
    std::vector<int> seenFrom(3, 0);
    std::mutex seenMutex;
    {
        // The inner block destroys the writer before the server is stopped, because the writer
        // hands its answers to http. The lambda swaps the arguments: the writer gives the thread
        // first, http.Post takes it last.
        server::ScoreWriter writer(*store, nullptr, 1, 1024,
                                   [&](int loop, std::function<void()> job) { http.Post(std::move(job), loop); });
        constexpr int kEach = 40;
        for (int loop = 0; loop < 3; ++loop)
            http.Post(
                [&, loop] {
                    // Taken on the network thread itself and copied into each callback, so the
                    // answer is compared with the thread that really made the post.
                    const int from = http.CurrentLoop();
                    {
                        std::lock_guard lock(seenMutex);
                        if (from == loop) ++seenFrom[static_cast<size_t>(loop)];
                    }
                    for (int i = 0; i < kEach; ++i) {
                        server::ScorePost post;
                        // Thread and index together make 120 different devices, from device-0-0 to
                        // device-2-39, so no post replaces another's row.
                        post.deviceKey = server::DeviceKey("device-" + std::to_string(loop) + "-" + std::to_string(i));
                        post.name = "P";
                        post.avatar = "Null";
                        post.country = "US";
                        post.score = i;
                        writer.Post(
                            std::move(post),
                            [&, from](bool ok) {
                                if (ok) ++stored;
                                if (http.CurrentLoop() != from) ++elsewhere;
                                // Counted last, so once the main thread sees all 120 answers the
                                // other two counters are final.
                                ++answered;
                            },
                            from);
                    }
                },
                loop);
        // Without a deadline a lost answer would hang the test; with it, the count below fails.
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (answered < 3 * kEach && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    http.Stop();
    // Joined before the checks, so seenFrom can be read without its mutex.
    serving.join();
    EXPECT_EQ(seenFrom, std::vector<int>(3, 1));  // each job ran on the thread it was posted to
    EXPECT_EQ(answered, 120);
    EXPECT_EQ(stored, 120);
    EXPECT_EQ(elsewhere, 0);
}

// A store whose board reads take as long as the test wants, the rest as the
// SQLite store does it.
class SlowBoards final : public server::ServerStore {
public:
    // Keeps a reference, so the inner store must outlive this one.
    explicit SlowBoards(server::ServerStore& inner) : inner_(inner) {}
    // The flag changes under the lock, so a reader between its check and its sleep cannot miss the
    // wake-up. Later reads pass straight through until Hold is called.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }
    // The next reads wait again.
    void Hold() {
        // Call this when no read is waiting: one that has not yet woken would see the flag cleared
        // and wait on. The count starts again at 0 so that a test can wait for the next read to
        // arrive.
        std::lock_guard lock(mutex_);
        released_ = false;
        reads_ = 0;
    }
    int Reads() const { return reads_; }

    std::optional<std::vector<server::ScoreRow>> Board(server::BoardKind kind, const std::string& country,
                                                       int limit) override {
        // Counted before the wait, so a test that sees the count rise knows that a read has
        // reached the store and cannot finish before Release or the deadline.
        ++reads_;
        std::unique_lock lock(mutex_);
        // After the deadline the read goes on unreleased, so a stuck test ends in a failed check.
        // The lock is kept through the inner read, so board reads run one at a time.
        wake_.wait_for(lock, kDeadline, [&] { return released_; });
        return inner_.Board(kind, country, limit);
    }
    std::optional<std::vector<server::ScoreRow>> VerifiedBoard(server::BoardKind kind, const std::string& country,
                                                               int limit) override {
        return inner_.VerifiedBoard(kind, country, limit);
    }
    bool PostScores(const std::vector<server::ScorePost>& posts, std::vector<server::ScoreRow>* stored) override {
        // Passed on without waiting, as are the other calls below; a held board read must not
        // delay the post made meanwhile.
        return inner_.PostScores(posts, stored);
    }
    bool MarkVerified(const std::string& key, int64_t score, int64_t now) override {
        return inner_.MarkVerified(key, score, now);
    }
    std::optional<int64_t> VerifiedScore(const std::string& key) override { return inner_.VerifiedScore(key); }
    std::optional<std::vector<server::MissionRow>> Missions() override { return inner_.Missions(); }
    std::optional<std::vector<server::ChallengeRow>> Challenges() override { return inner_.Challenges(); }
    std::optional<server::ConfigEntries> Config() override { return inner_.Config(); }
    std::optional<std::vector<server::AdRow>> Ads(const std::string& format) override { return inner_.Ads(format); }
    std::optional<std::string> AdPicture(int64_t id) override { return inner_.AdPicture(id); }
    std::optional<int> StoreEvents(const std::vector<server::EventRow>& events) override {
        return inner_.StoreEvents(events);
    }
    std::optional<std::string> RegisterPush(const std::string& key, const std::string& token, int64_t now) override {
        return inner_.RegisterPush(key, token, now);
    }
    std::string Describe() const override { return inner_.Describe(); }

private:
    server::ServerStore& inner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Starts held, so the very first board read waits for Release.
    bool released_ = false;
    // Atomic because Reads looks at it without the mutex while another thread counts.
    std::atomic<int> reads_{0};
};

// A board read from the store (a pass over every player with SQLite) runs
// beside the network thread: the boards held in memory and the posts of
// the connections on that thread are answered meanwhile.
TEST(ServerBoards, AReadFromTheStoreHoldsUpNoOtherRequest) {
    TempDir dir;
    std::string error;
    auto sqlite = server::OpenStore("sqlite:" + dir.File("scores.db"), 2, &error);
    ASSERT_TRUE(sqlite) << error;
    SlowBoards store(*sqlite);
    auto options = QuietTestOptions();
    // With more threads, a read that blocked its network thread could go unnoticed because another
    // one answered.
    options.ioThreads = 1;  // every connection on the one thread
    RunningServer server(store, options);
    ASSERT_GT(server.Port(), 0);
    const server::FormFields world = {{"table", "useKrandel"}, {"limit", "30"}};
    // The world board is read once and then held.
    std::thread first([&] { EXPECT_EQ(server.Text("/api/board/world", world), "null"); });
    while (store.Reads() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Released only after the read has arrived, so it did go through the store. The table is
    // empty, hence the null.
    store.Release();
    first.join();
    // The country board is not held yet: its read waits until released.
    store.Hold();
    std::string country;
    std::thread waiting([&] {
        country = server.Text("/api/board/country", {{"table", "useKrandel"}, {"limit", "30"}, {"country", "DE"}});
    });
    while (store.Reads() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Posted while the country read is held. The row is in DE, so it belongs on both boards.
    EXPECT_EQ(server.Text("/api/score", {{"table", "useKrandel"},
                                         {"idUser", "meanwhile"},
                                         {"name", "Ria"},
                                         {"avatar", "Null"},
                                         {"score", "70"},
                                         {"country", "DE"}}),
              "Done");
    // The store still holds board reads, so an answer here can only come from memory. It was null
    // before and now shows the new score, so the post updated the held board.
    EXPECT_EQ(server.Text("/api/board/world", world), "Ria;Null;70");
    EXPECT_TRUE(country.empty());  // still reading
    store.Release();
    waiting.join();
    // The inner read starts only after Release, when the post has been stored, so the late answer
    // includes it.
    EXPECT_EQ(country, "Ria;Null;70");
}

TEST(ServerHttpFraming, OneRequestFromTheStartOfABuffer) {
    using Outcome = server::ParsedHttpRequest::Outcome;
    server::HttpLimits limits;
    // Small limits let the cases cross them by little: the length 17 is one byte over, and the
    // chunk size 11 is hexadecimal, also 17.
    limits.maxBody = 16;
    limits.maxHeader = 256;
    // Announces 5 body bytes but holds none, so each case adds as much of the body as it needs.
    const std::string post =
        "POST /api/score?x=1 HTTP/1.1\r\nHost: t\r\nContent-Type: a/b\r\nContent-Length: 5\r\n\r\n";
    // body and consumed are compared only when the outcome is Complete.
    struct Case {
        const char* what;
        std::string bytes;
        Outcome outcome;
        std::string body;
        size_t consumed;
    } cases[] = {
        {"complete", post + "hello", Outcome::Complete, "hello", post.size() + 5},
        {"the next request is not taken", post + "helloGET / HTTP/1.1\r\n\r\n", Outcome::Complete, "hello",
         post.size() + 5},
        {"body still coming", post + "hel", Outcome::Incomplete, "", 0},
        {"headers still coming", "POST /api/score HTTP/1.1\r\nHo", Outcome::Incomplete, "", 0},
        {"body over the limit", "POST / HTTP/1.1\r\nContent-Length: 17\r\n\r\n", Outcome::TooLarge, "", 0},
        {"chunked body over the limit",
         "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n11\r\n" + std::string(17, 'c'), Outcome::TooLarge, "",
         0},
        {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         Outcome::Complete, "abc", 0},
        {"headers over the limit", "GET / HTTP/1.1\r\nX: " + std::string(300, 'h') + "\r\n\r\n", Outcome::TooLarge, "",
         0},
        {"endless headers", "GET / HTTP/1.1\r\nX: " + std::string(300, 'h'), Outcome::TooLarge, "", 0},
        {"not HTTP", "HELLO\r\n\r\n", Outcome::Malformed, "", 0},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", Outcome::Malformed, "",
         0},
        {"bad length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Outcome::Malformed, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = server::ParseHttpRequest(c.bytes, limits);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome != Outcome::Complete) continue;
        EXPECT_EQ(r.request.body, c.body);
        // A 0 in a complete case means that its length is not checked, as with the chunked body.
        if (c.consumed) {
            EXPECT_EQ(r.consumed, c.consumed);
        }
    }
    // The query stays in target and is cut from path. Nothing in the request asks for a close, and
    // HTTP/1.1 keeps connections open by default.
    auto r = server::ParseHttpRequest(post + "hello", limits);
    EXPECT_EQ(r.request.method, "POST");
    EXPECT_EQ(r.request.path, "/api/score");
    EXPECT_EQ(r.request.target, "/api/score?x=1");
    EXPECT_EQ(r.request.contentType, "a/b");
    EXPECT_TRUE(r.keepAlive);
}

}  // namespace
}  // namespace td::test
