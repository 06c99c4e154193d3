/*
 * Turns form-encoded bodies into named fields and back. ParseForm splits the body at '&' and each
 * pair at its first '=', then decodes both halves; a bad escape, an empty name or too many pairs
 * refuses the whole body. EncodeForm escapes separators inside names and values, so they cannot
 * split a field when the text is parsed again.
 */
#include "Form.h"

namespace td::server {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie within the input: "%4" has i + 2 equal to its size and is
            // refused, while "%41" gives 4 * 16 + 1 = 65, 'A'.
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

std::optional<FormFields> ParseForm(std::string_view body, size_t maxFields) {
    FormFields fields;
    size_t count = 0;
    size_t pos = 0;
    while (pos <= body.size()) {
        size_t end = body.find('&', pos);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(pos, end - pos);
        pos = end + 1;
        if (pair.empty()) {
            if (end == body.size()) break;
            continue;  // "a=1&&b=2": an empty pair carries nothing
        }
        // Counted before decoding, so repeated names use up the limit too.
        if (++count > maxFields) return std::nullopt;
        size_t eq = pair.find('=');
        auto name = Decode(pair.substr(0, eq));
        // A pair without '=' is a name with an empty value.
        auto value = Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value || name->empty()) return std::nullopt;
        fields.emplace(std::move(*name), std::move(*value));
        if (end == body.size()) break;
    }
    return fields;
}

std::string EncodeFormValue(std::string_view value) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes above 127 give c >> 4 an index from 8 to 15, not a negative one.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += EncodeFormValue(k);
        out += '=';
        out += EncodeFormValue(v);
    }
    return out;
}

}  // namespace td::server
