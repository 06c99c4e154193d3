/*
 * Turns tagged text into plain text plus a list of coloured byte ranges. One pass copies ordinary
 * bytes and keeps a stack of open colours; at an accepted tag, and at the end, the run since the
 * last one is closed with the innermost colour. Offsets count bytes of the plain output, not of
 * the source, so lookups must use the plain text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstring>

namespace td {

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
// The colour names the texts use, with the usual web values.
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffff},      {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},   {"yellow", 0xffff00},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // UTF-8 bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// out is written only on success, so a caller's default survives a bad value.
bool ParseColorValue(std::string_view v, Color& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty()) return false;
    if (v[0] == '#') {
        std::string_view h = v.substr(1);
        int d[8];
        for (size_t i = 0; i < h.size() && i < 8; ++i)
            if ((d[i] = Hex(h[i])) < 0) return false;
        if (h.size() == 3 || h.size() == 4) {
            float c[4] = {1, 1, 1, 1};
            // One digit stands for a doubled pair, hence 17: in #f80 the 8 gives 136, the same as
            // 88. Without a fourth digit alpha stays 1.
            for (size_t i = 0; i < h.size(); ++i) c[i] = (d[i] * 17) / 255.0f;
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        if (h.size() == 6 || h.size() == 8) {
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < h.size() / 2; ++i) c[i] = (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return false;
    }
    for (const NamedColor& n : kNames)
        if (EqualsNoCase(v, n.name)) {
            out = Color::Hex(n.rgb);
            return true;
        }
    return false;
}

// The pointer refers into spans, so parsing into this object again invalidates it.
const Color* RichText::ColorAt(uint32_t byte) const {
    for (const ColorSpan& s : spans)
        if (byte >= s.start && byte < s.end) return &s.color;
    return nullptr;
}

void ParseRichText(std::string_view src, RichText& out) {
    out.Clear();
    out.plain.reserve(src.size());
    // Open colours, innermost last; a small fixed stack is plenty for texts.
    constexpr int kMaxDepth = 16;
    Color stack[kMaxDepth];
    int depth = 0, overflow = 0;
    uint32_t spanStart = 0;
    // Must run before the stack changes, as it takes the colour on top. Empty runs add no span,
    // and uncoloured ones just move the start. With a in red, b nested in blue and c in red again,
    // the spans are 0-1, 1-2 and 2-3.
    auto closeSpan = [&] {
        uint32_t end = static_cast<uint32_t>(out.plain.size());
        if (depth > 0 && end > spanStart) out.spans.push_back({spanStart, end, stack[depth - 1]});
        spanStart = end;
    };
    size_t i = 0;
    while (i < src.size()) {
        if (src[i] == '<') {
            size_t close = src.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = src.substr(i + 1, close - i - 1);
                if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
                    Color c;
                    if (ParseColorValue(tag.substr(6), c)) {
                        closeSpan();
                        // Levels past the sixteenth are counted, not stored, so closing tags still
                        // pair up; their text keeps the sixteenth colour.
                        if (depth < kMaxDepth)
                            stack[depth++] = c;
                        else
                            ++overflow;
                        i = close + 1;
                        continue;
                    }
                } else if (EqualsNoCase(tag, "/color") && (depth > 0 || overflow > 0)) {
                    closeSpan();
                    if (overflow > 0)
                        --overflow;
                    else
                        --depth;
                    i = close + 1;
                    continue;
                }
            }
        }
        // For a rejected tag this copies just the '<' and scanning goes on at the next byte, so a
        // real tag before the same '>' is still found.
        out.plain.push_back(src[i]);
        ++i;
    }
    closeSpan();
}

}  // namespace td
