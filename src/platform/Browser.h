// Opening a web address in the platform's browser (the privacy policy, the
// store page, the share dialog, a saved recording). Addresses come from the
// game's own settings and texts, never from outside input. The stand-in only
// logs the address and remembers it, for headless runs and tests.
#pragma once

#include <string>

namespace td {

class Browser {
public:
    virtual ~Browser() = default;
    virtual void OpenUrl(const std::string& address) = 0;
};

class LogBrowser : public Browser {
public:
    void OpenUrl(const std::string& address) override;
    const std::string& lastOpened() const { return last_; }
    int openCount() const { return count_; }

private:
    std::string last_;
    int count_ = 0;
};

// The desktop's: the freedesktop opener (xdg-open) started directly, with
// the address as its one argument and no shell in between. Only http,
// https and file addresses without control characters are opened; the
// opener is reaped when it exits.
class DesktopBrowser : public Browser {
public:
    void OpenUrl(const std::string& address) override;
    // Whether an address may be handed to the opener.
    static bool Openable(const std::string& address);
};

}  // namespace td
