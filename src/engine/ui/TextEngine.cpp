/*
 * Hands out the installed text engine, or a built-in one that measures text by character class.
 * The estimate decodes to code points, gives each a width, wraps them and sums up the block,
 * leaving the quads empty.
 */
#include "engine/ui/TextEngine.h"

#include <algorithm>
#include <string>

#include "engine/ui/Graphemes.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/Utf8.h"

namespace td {

namespace {
TextEngine* gEngine = nullptr;
}

TextEngine& GetTextEngine() {
    static EstimatingTextEngine fallback;
    return gEngine ? *gEngine : fallback;
}

// The pointer is not owned, so the engine must outlive its use here.
void SetTextEngine(TextEngine* engine) { gEngine = engine; }

void EstimatingTextEngine::Layout(const TextLayoutRequest& req, TextLayout& out) {
    out.Clear();
    thread_local std::u32string text;
    thread_local std::vector<float> adv;
    thread_local std::vector<LineRange> lines;
    thread_local std::vector<uint8_t> starts;
    text.clear();
    DecodeUtf8(req.text, text);
    adv.resize(text.size());
    GraphemeStarts(text.data(), text.size(), starts);
    const float px = std::max(1.0f, req.pixelSize);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The zero case comes first, so a cluster of several code points counts once. At 20 pixels
        // a space is 5.6 wide, a wide character 20 and others 11.
        adv[i] = c == '\n' || !starts[i] ? 0 : IsBreakSpace(c) ? 0.28f * px : IsWideChar(c) ? px : 0.55f * px;
    }
    BreakLines(text.data(), adv.data(), text.size(), req.maxWidth, lines);
    out.lineHeight = 1.2f * px * std::max(0.1f, req.lineSpacing);
    out.ascent = 0.95f * px;
    out.lineCount = static_cast<int>(lines.size());
    for (const LineRange& l : lines) {
        out.lineWidths.push_back(l.width);
        out.width = std::max(out.width, l.width);
    }
    out.height = out.lineHeight * out.lineCount;
    out.glyphCount = static_cast<int>(text.size());
}

}  // namespace td
