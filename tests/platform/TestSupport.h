// Shared bits of the platform tests: a scratch directory and a log catcher.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace td::test {

// Gives the platform tests throwaway files and a record of log lines. Both classes work by scope:
// the directory is deleted and the log sink reset in the destructors, so a store using the
// directory must be destroyed first.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "td-platform-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so the string holds the real name
        // only after the call. On failure the path stays empty and nothing is deleted later.
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct LogCatcher {
    struct Line {
        LogLevel level;
        std::string category;
        std::string text;
    };
    std::vector<Line> lines;
    LogCatcher() {
        // The sink keeps a pointer to this object, so a catcher must stay where it was built until
        // its destructor resets the sink.
        SetLogSink([this](LogLevel l, const char* c, const std::string& t) { lines.push_back({l, c, t}); });
    }
    ~LogCatcher() { ResetLogSink(); }
    int Count(const std::string& category, LogLevel atLeast = LogLevel::Warn) const {
        int n = 0;
        for (const Line& l : lines) n += l.category == category && l.level >= atLeast;
        return n;
    }
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace td::test
