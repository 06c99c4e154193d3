/*
 * Formats printf-style lines and hands each one to the installed sink, or to stderr when there is
 * none. The threshold and the sink are shared by the whole process and can be replaced at run
 * time.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace td {

namespace {
// An unset or unrecognised value gives Info; the match is exact, so "DEBUG" counts as
// unrecognised.
LogLevel InitialLevel() {
    const char* e = std::getenv("TD_LOG_LEVEL");
    if (!e) return LogLevel::Info;
    if (!std::strcmp(e, "debug")) return LogLevel::Debug;
    if (!std::strcmp(e, "warn")) return LogLevel::Warn;
    if (!std::strcmp(e, "error")) return LogLevel::Error;
    if (!std::strcmp(e, "off")) return LogLevel::Off;
    return LogLevel::Info;
}
LogLevel gLevel = InitialLevel();
LogSink gSink;
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}
}  // namespace

void SetLogLevel(LogLevel level) { gLevel = level; }
LogLevel GetLogLevel() { return gLevel; }
void SetLogSink(LogSink sink) { gSink = std::move(sink); }
void ResetLogSink() { gSink = nullptr; }

void LogLine(LogLevel level, const char* category, const char* fmt, ...) {
    // The level only holds back stderr output: an installed sink receives lines below it too.
    if (level < gLevel && !gSink) return;
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    // Text beyond 1023 characters is cut off.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (gSink) {
        gSink(level, category, buf);
        return;
    }
    std::fprintf(stderr, "[%s] %s: %s\n", LevelName(level), category, buf);
}

}  // namespace td
