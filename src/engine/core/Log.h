// Diagnostic log lines with a category, for the platform log only.
//
// The player never sees these. Data and I/O problems log a warning and carry
// on with a safe default.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace td {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

// Lines below the level are dropped. Default: Info (TD_LOG_LEVEL=debug|info|warn|error|off).
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
// Where lines go; the default writes "[level] category: text" to stderr.
// Tests install a sink to check that bad input is reported.
using LogSink = std::function<void(LogLevel, const char* category, const std::string& text)>;
void SetLogSink(LogSink sink);
void ResetLogSink();

void LogLine(LogLevel level, const char* category, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

}  // namespace td

#define TD_LOG_DEBUG(cat, ...) ::td::LogLine(::td::LogLevel::Debug, cat, __VA_ARGS__)
#define TD_LOG_INFO(cat, ...) ::td::LogLine(::td::LogLevel::Info, cat, __VA_ARGS__)
#define TD_LOG_WARN(cat, ...) ::td::LogLine(::td::LogLevel::Warn, cat, __VA_ARGS__)
#define TD_LOG_ERROR(cat, ...) ::td::LogLine(::td::LogLevel::Error, cat, __VA_ARGS__)
