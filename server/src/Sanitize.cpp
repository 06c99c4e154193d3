#include "Sanitize.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

#include "engine/ui/Graphemes.h"
#include "protocol/GameProtocol.h"

namespace td::server {

namespace {

// Decodes one UTF-8 sequence at s[i]; returns the code point and moves i, or
// -1 (and moves i by one byte) for a malformed, overlong or surrogate sequence.
long NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; 0 marks a stray continuation byte or an invalid
    // lead. For example 0xE2 >> 4 is 14, so three bytes.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The length test keeps the loop below from reading past the end when a sequence is cut off.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return -1;
    }
    long cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d >> 6) != 2) {
            ++i;
            return -1;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        cp = (cp << 6) | (d & 0x3F);
    }
    // Smallest code point that needs each length, indexed by len. C0 80 decodes to 0, below 0x80,
    // and is refused; otherwise one character could have several spellings and slip past byte
    // comparisons.
    static const long kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += len;
    return cp;
}

// Takes decoded code points, not bytes: a byte 0x85 may be a proper part of another character.
// Direction controls go because they could reorder the text shown around a name.
bool IsDroppedFromName(long cp) {
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return true;  // control characters, CR, LF
    if (cp == ';') return true;                                              // the board's field separator
    if (cp == 0x2028 || cp == 0x2029 || cp == 0x85) return true;             // line and paragraph separators
    if (cp == 0x200E || cp == 0x200F || cp == 0x061C) return true;           // direction marks
    if (cp >= 0x202A && cp <= 0x202E) return true;                           // embeddings and overrides
    if (cp >= 0x2066 && cp <= 0x2069) return true;                           // isolates
    if (cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB)) return true;         // byte-order mark, annotations
    return false;
}

// The reverse of NextCodePoint, for code points it has accepted; there is no range check here.
void AppendUtf8(std::string& out, long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Works byte by byte and keeps the length, so positions found in the original also fit the lowered
// copy. CleanAvatar relies on that.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size test comes first because the subtraction would wrap around for a tail longer than
    // s.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A host name of letters, digits, "-" and "." whose last label is all
// letters: that one rule keeps out every spelling of an IP address
// (dotted, decimal, hex, octal, bracketed IPv6).
bool IsPublicHostName(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.') return false;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.')) return false;
    size_t dot = host.rfind('.');
    std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
    if (dot == std::string_view::npos) return false;  // "intranet", "localhost"
    if (last.size() < 2) return false;
    for (char c : last)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    // Compared exactly, so the host must already be in lower case.
    static const char* kPrivate[] = {"localhost", "local", "internal", "lan", "home", "arpa", "test", "invalid"};
    for (const char* p : kPrivate)
        if (last == p) return false;
    return true;
}

}  // namespace

std::string CleanName(std::string_view raw) {
    std::string kept;
    for (size_t i = 0; i < raw.size();) {
        long cp = NextCodePoint(raw, i);
        if (cp < 0 || IsDroppedFromName(cp)) continue;
        AppendUtf8(kept, cp);
    }
    size_t b = kept.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    kept = kept.substr(b, kept.find_last_not_of(' ') - b + 1);
    // What a reader counts as characters: an emoji sequence or a letter
    // with its marks is kept whole or left out whole.
    std::string out = TruncateGraphemes(kept, kMaxNameChars, kMaxNameBytes);
    size_t e = out.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : out.substr(0, e + 1);
}

std::string CleanAvatar(std::string_view raw, const AvatarPolicy& policy) {
    const std::string none = protocol::kNone;
    std::string s(raw);
    if (s.empty() || s == none || s.size() > kMaxAvatarBytes) return none;
    // Refused whole, never mended: taking a character out of an address
    // makes another address, one the player never gave.
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == ';' || c == '\\') return none;
    }
    std::string lower = Lower(s);
    size_t start;
    const char* defaultPort;
    if (lower.rfind("https://", 0) == 0) {
        start = 8;
        defaultPort = "443";
    } else if (lower.rfind("http://", 0) == 0) {
        start = 7;
        defaultPort = "80";
    } else {
        return none;
    }
    size_t end = s.find_first_of("/?#", start);
    std::string_view authority =
        std::string_view(lower).substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string_view::npos) return none;  // "user@host" hides the real host
    std::string_view host = authority;
    size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit) ||
            std::stoi(std::string(port)) > 65535)
            return none;
        // Picture servers answer on the usual ports; any other port is a
        // way to make every player's game knock on some other service.
        if (!policy.allowLocal && port != defaultPort) return none;
    }
    if (host.empty()) return none;
    if (!policy.allowLocal && !IsPublicHostName(host)) return none;
    if (!policy.hosts.empty()) {
        bool ok = false;
        for (const std::string& h : policy.hosts) {
            std::string want = Lower(h);
            if (host == want || EndsWith(host, "." + want)) ok = true;
        }
        if (!ok) return none;
    }
    return s;
}

std::optional<int64_t> ParseCount(std::string_view raw, int64_t max) {
    // Eighteen digits always fit in int64_t, so the sum below cannot overflow before it is
    // compared with max.
    if (raw.empty() || raw.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : raw) {
        // Signs, spaces and decimal points all fail here, so results are never negative; leading
        // zeros are fine, and "007" is 7.
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

std::optional<std::string> ParseCountry(std::string_view raw) {
    if (raw.empty() || raw == protocol::kNone) return std::string();
    if (raw.size() < 2 || raw.size() > 3) return std::nullopt;
    std::string out;
    for (char c : raw) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 0x7E) return std::nullopt;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsValidDeviceId(std::string_view id) {
    if (id.empty() || id.size() > kMaxDeviceIdBytes || id == protocol::kNone) return false;
    for (char c : id) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == ';') return false;
    }
    return true;
}

// SHA-256 as 64 lower-case hex digits, two per byte: 0xA7 becomes "a7". The same identifier always
// gives the same key, which is what lets posts of one device be matched.
std::string DeviceKey(std::string_view id) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(id.data(), id.size(), digest, &len, EVP_sha256(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// Ten hex digits are enough to follow a device through the log without writing its whole key;
// being shortened, a tag is no unique identity.
std::string DeviceTag(std::string_view key) { return std::string(key.substr(0, 10)); }

}  // namespace td::server
