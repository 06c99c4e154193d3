// The operator tables as hand edits could leave them: each input line puts
// one row in a table of a real SQLite store ("m" missions, "c" challenges,
// "k" config; fields split by spaces, whole numbers stored as integers and
// anything else as text, so a column may hold the wrong type). The store
// reads them back, and every row the server finds usable formats as a
// record the game reads: the right number of fields, no separator or line
// break inside one.
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Records.h"
#include "ServerStore.h"
#include "engine/core/Log.h"

using namespace td::server;

namespace {

struct Store {
    std::string path;
    std::unique_ptr<ServerStore> store;
    sqlite3* raw = nullptr;
};

Store& TheStore() {
    static Store s = [] {
        Store out;
        out.path =
            (std::filesystem::temp_directory_path() / ("td_fuzz_tables_" + std::to_string(getpid()) + ".db")).string();
        std::filesystem::remove(out.path);
        std::string error;
        out.store = OpenStore("sqlite:" + out.path, 1, &error);
        if (!out.store || sqlite3_open(out.path.c_str(), &out.raw) != SQLITE_OK) __builtin_trap();
        sqlite3_busy_timeout(out.raw, 5000);
        return out;
    }();
    return s;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i <= line.size()) {
        const size_t j = line.find(' ', i);
        out.push_back(line.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
        if (j == std::string_view::npos) break;
        i = j + 1;
    }
    return out;
}

void Bind(sqlite3_stmt* st, int index, std::string_view v) {
    int64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec == std::errc{} && end == v.data() + v.size() && !v.empty())
        sqlite3_bind_int64(st, index, n);
    else
        sqlite3_bind_text(st, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

void Insert(sqlite3* db, const char* sql, const std::vector<std::string_view>& f, int columns) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return;
    for (int c = 0; c < columns; ++c) Bind(st, c + 1, c + 1 < static_cast<int>(f.size()) ? f[c + 1] : "");
    (void)sqlite3_step(st);  // a row the table's own constraints refuse is not there
    sqlite3_finalize(st);
}

void ExpectRecord(const std::string& text, size_t fields) {
    size_t separators = 0;
    for (char ch : text) {
        if (ch == '\n' || ch == '\r') __builtin_trap();
        separators += ch == ';';
    }
    if (separators != fields - 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    Store& s = TheStore();
    sqlite3_exec(s.raw, "DELETE FROM td_missions; DELETE FROM td_challenges; DELETE FROM td_config;", nullptr, nullptr,
                 nullptr);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int lines = 0; !rest.empty() && lines < 64; ++lines) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::vector<std::string_view> f = Fields(line);
        if (f[0] == "m")
            Insert(s.raw,
                   "INSERT OR REPLACE INTO td_missions (id, item_kind, item_count, reward_kind, reward_amount, enabled)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                   f, 6);
        else if (f[0] == "c")
            Insert(s.raw,
                   "INSERT OR REPLACE INTO td_challenges (id, word, reward_kind, reward_min, reward_max, enabled)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                   f, 6);
        else if (f[0] == "k")
            Insert(s.raw, "INSERT OR REPLACE INTO td_config (key, value) VALUES (?1, ?2)", f, 2);
    }
    const int64_t day = DayNumber(1767225600);  // 2026-01-01
    if (auto missions = s.store->Missions())
        for (const MissionRow& m : *missions)
            if (IsUsable(m)) ExpectRecord(FormatMission(m, day), 6);
    if (auto challenges = s.store->Challenges())
        for (const ChallengeRow& c : *challenges) {
            if (!IsUsable(c)) continue;
            if (c.rewardMin < 1 || c.rewardMin > c.rewardMax) __builtin_trap();
            ExpectRecord(FormatChallenge(c, day), 5);
        }
    if (auto config = s.store->Config()) {
        ConfigEntries usable;
        for (const auto& [k, v] : *config)
            if (IsUsableConfig(k, v)) usable.emplace_back(k, v);
        const std::string text = FormatConfig(usable);
        size_t lines = 0;
        for (char ch : text) lines += ch == '\n';
        if (lines > usable.size()) __builtin_trap();  // one line an entry at most
    }
    return 0;
}
