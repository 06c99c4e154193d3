// What the game reads off the network: board, record and configuration
// replies, and downloaded avatar pictures. The first byte picks the reader;
// none may crash, and what they return keeps its shape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/ImageDecode.h"
#include "services/AvatarImages.h"
#include "services/ServerRequests.h"

using namespace td;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogLevel(LogLevel::Off), true);
    (void)quiet;
    if (size < 1) return 0;
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            for (const BoardLine& line : ParseBoard(reply))
                if (line.index < 0 || line.name.find('\n') != std::string::npos) __builtin_trap();
            break;
        case 1:
            for (size_t fields = 1; fields <= 6; ++fields)
                if (auto r = ParseRecord(reply, fields); r && r->size() != fields) __builtin_trap();
            break;
        case 2:
            for (const auto& [key, value] : ParseConfig(reply))
                if (key.find('\n') != std::string::npos || value.find('\n') != std::string::npos) __builtin_trap();
            break;
        default:
            if (auto image = DecodeImage(reply, 256)) {
                if (image->width <= 0 || image->height <= 0 || image->width > 256 || image->height > 256)
                    __builtin_trap();
                (void)AvatarSprite(*image);
            }
            break;
    }
    return 0;
}
