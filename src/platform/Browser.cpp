/*
 * Passes a web address to the desktop's opener once its scheme and bytes have been checked, or, in
 * the logging class, only records it.
 */
#include "platform/Browser.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

extern char** environ;
#endif

#include "engine/core/Log.h"

namespace td {

void LogBrowser::OpenUrl(const std::string& address) {
    TD_LOG_INFO("browser", "open %s", address.c_str());
    last_ = address;
    ++count_;
}

bool DesktopBrowser::Openable(const std::string& address) {
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7f) return false;
    for (const char* scheme : {"https://", "http://", "file:///"})
        if (address.rfind(scheme, 0) == 0 && address.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

void DesktopBrowser::OpenUrl(const std::string& address) {
    if (!Openable(address)) {
        TD_LOG_WARN("browser", "not an address to open: %s", address.c_str());
        return;
    }
    TD_LOG_INFO("browser", "open %s", address.c_str());
#ifndef __EMSCRIPTEN__
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno, and pid is meaningful only when
    // it is 0.
    const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (err != 0) {
        TD_LOG_WARN("browser", "could not start xdg-open for %s (error %d)", address.c_str(), err);
        return;
    }
    // The opener hands over to the browser and exits; reap it then.
    std::thread([pid] {
        int status = 0;
        // Blocks until the opener exits, hence the detached thread: OpenUrl returns at once and no
        // zombie process stays behind.
        waitpid(pid, &status, 0);
    }).detach();
#endif
}

}  // namespace td
