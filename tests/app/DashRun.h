// The real tarvelo-dash program run by a test: a folder of the test's own,
// the program in a process of its own, the dumps it writes, and the
// elements of their "ui" section a script finds and taps, as a player
// would see them on screen.
//
// Header-only and needing nothing above the platform layer, so that tests
// linking only the platform and the server can use it too.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TestSupport.h"

namespace td::dash_run {

namespace fs = std::filesystem;
using nlohmann::json;

// A file read whole ("" when it cannot be), and one written whole.
using test::ReadFileBytes;
using test::WriteFileBytes;

// The dumps in a dump file's text: one JSON object a line.
inline std::vector<json> DumpLines(const std::string& text) {
    std::vector<json> dumps;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object()) dumps.push_back(std::move(j));
    }
    return dumps;
}

// A folder under the test temp folder, "td_<name>_<process>", made if it
// is missing and left in place (what a run wrote stays there to look at).
inline std::string TempFolder(const std::string& name) {
    const fs::path p = fs::path(::testing::TempDir()) / ("td_" + name + "_" + std::to_string(getpid()));
    fs::create_directories(p);
    return p.string();
}

// A folder of the test's own under the test temp folder, named after the
// process and `name`: emptied when made, removed with the object.
class Folder {
public:
    explicit Folder(const std::string& name)
        : dir_(fs::path(::testing::TempDir()) / ("td_" + name + "_" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& dir() const { return dir_; }
    std::string Path(const std::string& file) const { return (dir_ / file).string(); }

private:
    fs::path dir_;
};

struct Exit {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string out;  // what it wrote to standard output
};

// The program in its own process, started at once and collected with
// Finish(), so that sessions can play side by side. `args` follow the
// program's name on a shell command line (redirections included); `env`,
// variables set for it ("NAME=value ...").
class Process {
public:
    explicit Process(const std::string& args, const std::string& env = "")
        : pipe_(popen((env + " " + std::string(TD_DASH_BINARY) + " " + args).c_str(), "r")) {}
    ~Process() {
        if (pipe_) pclose(pipe_);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    Exit Finish() {
        Exit e;
        if (!pipe_) return e;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe_)) > 0;) e.out.append(buf, n);
        const int st = pclose(pipe_);
        pipe_ = nullptr;
        e.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return e;
    }

private:
    FILE* pipe_ = nullptr;
};

// One headless session playing `script` in `folder` (its script, dump and
// log files live there): the dumps in order, the last one the session's
// end. A session that does not end with status 0 fails the test, with its
// log. `log`, when given, receives what it wrote to standard error; `env`
// is the program's as for Process.
inline std::vector<json> Session(const Folder& folder, const std::string& args, const std::string& script,
                                 std::string* log = nullptr, const std::string& env = "") {
    const std::string scriptPath = folder.Path("script.txt"), dumpPath = folder.Path("dumps.jsonl"),
                      errPath = folder.Path("err.txt");
    WriteFileBytes(scriptPath, script);
    const Exit e = Process("--headless " + args + " --script " + scriptPath + " --dump-state " + dumpPath +
                               " >/dev/null 2>" + errPath,
                           env)
                       .Finish();
    const std::string err = ReadFileBytes(errPath);
    EXPECT_EQ(e.status, 0) << args << "\n" << err;
    if (log) *log = err;
    std::vector<json> dumps = DumpLines(ReadFileBytes(dumpPath));
    for (const std::string& f : {scriptPath, dumpPath, errPath}) std::remove(f.c_str());
    return dumps;
}

// ---------------------------------------------------------------- the "ui" section

// The element of that name a tap reaches, else the first of that name (one
// covered by a page), else nullptr.
inline const json* Element(const json& dump, const std::string& name) {
    if (!dump.contains("ui")) return nullptr;
    const json* first = nullptr;
    for (const json& e : dump["ui"]) {
        if (e["name"] != name) continue;
        if (e["interactable"] == true) return &e;
        if (!first) first = &e;
    }
    return first;
}

// Whether an element of that name is on screen where a tap reaches it.
inline bool Shown(const json& dump, const std::string& name) {
    const json* e = Element(dump, name);
    return e && (*e)["interactable"] == true;
}

// Its text, or "<not shown>".
inline std::string TextOf(const json& dump, const std::string& name) {
    const json* e = Element(dump, name);
    return e ? (*e)["text"].get<std::string>() : std::string("<not shown>");
}

// "tap X Y" at the centre of the element's rect; fails the test (and gives
// "") when no element of that name is there to tap.
inline std::string TapOn(const json& dump, const std::string& name) {
    const json* e = Element(dump, name);
    if (!e || (*e)["interactable"] != true) {
        ADD_FAILURE() << name << " is not there to tap: " << (dump.contains("ui") ? dump["ui"].dump() : "no ui");
        return "";
    }
    const json& r = (*e)["rect"];
    return "tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
           std::to_string(r[1].get<double>() + r[3].get<double>() / 2) + "\n";
}

}  // namespace td::dash_run
