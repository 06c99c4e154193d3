/*
 * Passes the address to window.open as a JavaScript string, asking for a new tab each time.
 */
#include "platform/web/PageBrowser.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, td_web_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

namespace td {

void PageBrowser::OpenUrl(const std::string& address) { td_web_open_url(address.c_str()); }

}  // namespace td
