// The game's command line: the input is the arguments, NUL-separated. It
// parses or is refused with a message that holds no control byte; what
// parses stays within its ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(data[i]);
        }
    }
    args.push_back(cur);
    const td::ParsedOptions p = td::ParseOptions(args);
    if (!p.ok) {
        if (p.error.empty()) __builtin_trap();
        for (unsigned char c : p.error)
            if (c < 0x20 || c == 0x7f) __builtin_trap();  // escaped for the terminal
        return 0;
    }
    const td::Options& o = p.options;
    if (o.fps < 1 || o.fps > 1000) __builtin_trap();
    if (const auto limit = o.FrameLimit(); limit && *limit < 0) __builtin_trap();
    return 0;
}
