// Checks on everything a client sends. Names and avatar addresses end up in
// other players' boards, one line per player with ";" between fields, so
// nothing that could split a line or a field survives here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td::server {

constexpr size_t kMaxNameChars = 32;
constexpr size_t kMaxNameBytes = 128;
constexpr size_t kMaxAvatarBytes = 512;
constexpr size_t kMaxDeviceIdBytes = 128;

// Valid UTF-8 only (bad bytes dropped), without ";", line breaks, control
// characters and the invisible direction and separator marks that would let
// a name disguise itself on the board; outer spaces trimmed; cut to
// kMaxNameChars grapheme clusters (what a reader counts as characters) and
// kMaxNameBytes bytes, only between clusters.
std::string CleanName(std::string_view raw);

struct AvatarPolicy {
    // Empty: any public host. Otherwise the host must be one of these or end
    // in "." + one of these.
    std::vector<std::string> hosts;
    // For development against a local picture server: loopback and other
    // non-public hosts, and any port, are accepted too.
    bool allowLocal = false;
};

// "Null" (the game's word for none) unless the address is a plain http(s)
// address of at most kMaxAvatarBytes printable characters, without ";",
// spaces or backslashes, on the scheme's own port, whose host is a public
// name the policy allows. Every other player's game fetches it, so an
// address pointing into someone's home network or at a bare IP is dropped;
// an address with a character it may not hold is dropped whole, not mended.
std::string CleanAvatar(std::string_view raw, const AvatarPolicy& policy);

// Decimal digits only (no sign, no spaces, no fraction), at most max.
std::optional<int64_t> ParseCount(std::string_view raw, int64_t max);

// "" for none ("Null" or empty); otherwise two or three ASCII letters,
// returned upper case. Anything else is refused.
std::optional<std::string> ParseCountry(std::string_view raw);

// Printable ASCII without spaces or ";", 1..kMaxDeviceIdBytes long, and not
// the game's "Null" (a device without an identifier must not share a row).
bool IsValidDeviceId(std::string_view id);

// What the store keeps instead of the identifier: its SHA-256 in hex. A copy
// of the database does not hand out the identifiers that let a client post
// as that player.
std::string DeviceKey(std::string_view id);
// A short prefix of the key, for log lines.
std::string DeviceTag(std::string_view key);

}  // namespace td::server
