// The tarvelo-server program itself: its command line, start-up on a free
// port, a request answered, and a clean stop on TERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/TestSupport.h"

extern char** environ;

namespace td::test {
namespace {

struct Child {
    pid_t pid = -1;
    int outFd = -1;
};

// Starts the server with args; its standard output comes back through a pipe.
Child Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string bin = TD_SERVER_BIN;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    Child c;
    if (posix_spawn(&c.pid, bin.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    c.outFd = fds[0];
    return c;
}

std::string ReadAll(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    return out;
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ServerProgram, HelpAndBadOptions) {
    struct Case {
        std::vector<std::string> args;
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
    EXPECT_EQ(Wait(child.pid), 0);
    close(child.outFd);
}

TEST(ServerProgram, ServesTheBrowserBuildBesideTheApi) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("web"));
    std::ofstream(dir.File("web/index.html")) << "<html>tarvelo</html>";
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

}  // namespace
}  // namespace td::test
