// The tarvelo-server program itself: its command line, start-up on a free
// port, a request answered, and a clean stop on TERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "ServerTestSupport.h"
#include "platform/TestSupport.h"

// Starts the built server as a child process and judges it from outside: by exit code, output,
// HTTP replies and the rows it leaves behind. Spawn returns the process and the read end of its
// output pipe; the caller must close that end, which ReadAll does itself, and collect the process
// with Wait. Tests that connect let the system choose the port and poll a port file until it holds
// a number. They then stop the child with a signal and check how it ended.
extern char** environ;

namespace td::test {
namespace {

// A pid of -1 means that the start failed. outFd belongs to whoever called Spawn.
struct Child {
    pid_t pid = -1;
    int outFd = -1;
};

// Starts the server with args; its standard output comes back through a pipe.
Child Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string bin = TD_SERVER_BIN;
    argv.push_back(bin.data());
    // The argument array needs writable strings, and its pointers lead into bin and copy, so both
    // must stay unchanged until the child has started.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end becomes the child's standard output, and the child drops the read end.
    // Standard error is left as it is.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    Child c;
    // posix_spawn returns an error number and may leave the pid undefined on failure, so -1 is put
    // back for the callers to check.
    if (posix_spawn(&c.pid, bin.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, ReadAll would never see the end of the output.
    close(fds[1]);
    c.outFd = fds[0];
    return c;
}

// Returns once the last write end is closed, normally when the child exits, so it suits only
// children that stop by themselves. It closes fd.
std::string ReadAll(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    return out;
}

// Gives the exit code, or 128 plus the signal as shells do: a child ended by SIGKILL, signal 9,
// gives 137. The process is collected here, so call it once for each child.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int WaitForPort(const std::string& portFile) {
    int port = 0;
    // 6000 rounds of 5 ms give the server at least 30 seconds; 0 comes back if no port was
    // written. A missing or still empty file just means another round.
    for (int i = 0; i < 6000 && port == 0; ++i) {
        std::ifstream f(portFile);
        if (!(f >> port)) port = 0;
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return port;
}

TEST(ServerProgram, HelpAndBadOptions) {
    struct Case {
        std::vector<std::string> args;
        // 2 stands for a command line that cannot be used, 1 for a valid one whose database cannot
        // be opened.
        int exit;
        const char* out;
    } cases[] = {
        {{"--help"}, 0, "/api/board/country"},
        {{"-h"}, 0, "--listen HOST:PORT"},
        {{"--listen", "nowhere"}, 2, ""},
        {{"--bogus"}, 2, ""},
        {{"--db", "mysql://x/y", "--listen", "127.0.0.1:0"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Child child = Spawn(c.args);
        ASSERT_GT(child.pid, 0);
        // Read before waiting: a child whose output fills the pipe would block and never exit.
        std::string out = ReadAll(child.outFd);
        EXPECT_EQ(Wait(child.pid), c.exit);
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
    }
}

TEST(ServerProgram, ServesOnAFreePortAndStopsOnTerm) {
    TempDir dir;
    std::string portFile = dir.File("port");
    Child child = Spawn(
        {"--listen", "127.0.0.1:0", "--db", "sqlite:" + dir.File("t.db"), "--port-file", portFile, "--threads", "2"});
    ASSERT_GT(child.pid, 0);
    int port = 0;
    for (int i = 0; i < 6000 && port == 0; ++i) {
        std::ifstream f(portFile);
        if (!(f >> port)) port = 0;
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(port, 0) << "the server never wrote its port";
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/api/score",
                    "table=useKrandel&idUser=cli-dev&name=Cli&avatar=Null&score=42&country=US&win=0&lose=0&fail=0",
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "Done");
    r = c.Post("/api/board/country", "table=useKrandel&limit=30&country=US", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "Cli;Null;42");
    kill(child.pid, SIGTERM);
    // Exit code 0 shows that the server handled the signal; ended by it, the child would give 143.
    EXPECT_EQ(Wait(child.pid), 0);
    close(child.outFd);
}

TEST(ServerProgram, ServesTheBrowserBuildBesideTheApi) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("web"));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server starts.
    std::ofstream(dir.File("web/index.html")) << "<html>tarvelo</html>";
    // Lies one level above the served directory, where a path with two dots would reach it.
    std::ofstream(dir.File("secret.txt")) << "outside";
    std::string portFile = dir.File("port");
    Child child = Spawn({"--listen", "127.0.0.1:0", "--db", "sqlite:" + dir.File("t.db"), "--port-file", portFile,
                         "--static", dir.File("web")});
    ASSERT_GT(child.pid, 0);
    int port = 0;
    for (int i = 0; i < 6000 && port == 0; ++i) {
        std::ifstream f(portFile);
        if (!(f >> port)) port = 0;
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(port, 0);
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/index.html");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "<html>tarvelo</html>");
    r = c.Get("/../secret.txt");
    ASSERT_TRUE(r);
    EXPECT_NE(r->body, "outside");
    // The same path with its dots percent-encoded, which a check made before decoding would let
    // through.
    r = c.Get("/%2e%2e/secret.txt");
    ASSERT_TRUE(r);
    EXPECT_NE(r->body, "outside");
    r = c.Get("/api/config");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "TimeShowGameOverAds=30");
    kill(child.pid, SIGTERM);
    EXPECT_EQ(Wait(child.pid), 0);
    close(child.outFd);
}

// The server killed outright in the middle of a burst of posts: every post
// it answered "Done" is in the database afterwards, on either backend.
TEST(ServerProgram, NoPostAnsweredDoneIsLostWhenTheServerIsKilled) {
    for (const char* backend : {"sqlite", "postgresql"}) {
        SCOPED_TRACE(backend);
        TestDatabase db(backend);
        if (!db.Available()) continue;  // PostgreSQL only with TD_PG_URL
        TempDir dir;
        std::string portFile = dir.File("port");
        // The limits are set to 0 because eight threads post from one address as fast as they can.
        Child child = Spawn({"--listen", "127.0.0.1:0", "--db", db.Url(), "--port-file", portFile, "--rate-address",
                             "0", "--rate-device", "0"});
        ASSERT_GT(child.pid, 0);
        int port = WaitForPort(portFile);
        ASSERT_GT(port, 0);

        std::mutex mutex;
        // Guarded by mutex while the posters run.
        std::vector<std::pair<std::string, int>> done;  // device and score answered "Done"
        std::atomic<bool> stop{false};
        std::vector<std::thread> posters;
        for (int t = 0; t < 8; ++t)
            posters.emplace_back([&, t] {
                httplib::Client c("127.0.0.1", port);
                c.set_keep_alive(true);
                for (int i = 0; !stop; ++i) {
                    // Every post has its own device, so each answer stands for a row that no later
                    // post overwrites.
                    std::string id = "kill-" + std::to_string(t) + "-" + std::to_string(i);
                    int score = 1000 + i;
                    auto r = c.Post("/api/score",
                                    "table=useKrandel&idUser=" + id +
                                        "&name=K&avatar=Null&score=" + std::to_string(score) + "&country=US",
                                    "application/x-www-form-urlencoded");
                    if (!r) {
                        if (stop) break;
                        // No answer means the post may or may not be stored. It is left out of
                        // done, and the next round uses a new device.
                        continue;
                    }
                    if (r->status == 200 && r->body == "Done") {
                        std::lock_guard lock(mutex);
                        done.emplace_back(id, score);
                    }
                }
            });
        auto enough = [&] {
            std::lock_guard lock(mutex);
            return done.size() >= 400;
        };
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             !enough() && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Killed while the posters are still sending.
        kill(child.pid, SIGKILL);
        EXPECT_EQ(Wait(child.pid), 128 + SIGKILL);
        // Set only after the process is gone, so the posters keep sending right through the kill.
        stop = true;
        for (auto& th : posters) th.join();
        close(child.outFd);

        ASSERT_GE(done.size(), 400u);
        long long stored = QueryInt(db.Url(), "SELECT count(*) FROM td_scores");
        // There may be more rows than answers: a post can be stored just before the kill and its
        // reply never arrive.
        EXPECT_GE(stored, static_cast<long long>(done.size()));
        // Each one with its own score: the device key is the identifier's
        // SHA-256, so look them up by it.
        std::string in;
        // Builds a list such as ('key',1000),('key',1001). The posters have been joined, so done
        // needs no lock here.
        for (size_t i = 0; i < done.size(); ++i) {
            if (i) in += ",";
            in += "('" + server::DeviceKey(done[i].first) + "'," + std::to_string(done[i].second) + ")";
        }
        // Both databases name the columns of a VALUES list column1 and column2. A row counts only
        // if key and score both match, so one lost or altered post leaves the count short.
        EXPECT_EQ(QueryInt(db.Url(), "SELECT count(*) FROM td_scores s JOIN (VALUES " + in +
                                         ") AS d ON s.device_key = d.column1 AND s.score = d.column2"),
                  static_cast<long long>(done.size()));
    }
}

}  // namespace
}  // namespace td::test
