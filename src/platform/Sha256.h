// SHA-256, for the one thing the game hashes itself: the device id it names
// itself by in analytics and push registrations (the same key the game
// server keeps for its score rows), so the id never leaves the device.
#pragma once

#include <string>
#include <string_view>

namespace td {

// The digest of `data` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);

}  // namespace td
