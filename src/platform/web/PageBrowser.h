// The browser's way to open an address: a new tab, never a way back into
// this page (noopener, noreferrer).
//
// Browser (emscripten) builds only.
#pragma once

#include <string>

#include "platform/Browser.h"

namespace td {

class PageBrowser final : public Browser {
public:
    void OpenUrl(const std::string& address) override;
};

}  // namespace td
