// The headless touch-script language: any text either parses or is refused
// with a message naming the line; never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const td::ParsedScript parsed = td::ParseScript(text, "fuzz");
    if (!parsed.ok && parsed.error.rfind("fuzz:", 0) != 0) __builtin_trap();  // errors name the script
    if (!parsed.ok && !parsed.commands.empty()) __builtin_trap();             // refused as a whole
    return 0;
}
