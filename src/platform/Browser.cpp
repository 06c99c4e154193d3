/*
 * Logs the address, keeps only the latest and counts every call.
 */
#include "platform/Browser.h"

#include "engine/core/Log.h"

namespace td {

void LogBrowser::OpenUrl(const std::string& address) {
    TD_LOG_INFO("browser", "open %s", address.c_str());
    last_ = address;
    ++count_;
}

}  // namespace td
