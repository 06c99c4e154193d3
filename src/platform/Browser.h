// Opening a web address in the platform's browser (the privacy policy, the
// store page). Addresses come from the game's own settings, never from
// outside input. The stand-in only logs the address and remembers it, for
// headless runs and tests.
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

}  // namespace td
