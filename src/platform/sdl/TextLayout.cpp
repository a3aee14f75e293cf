/*
 * Turns coloured text into glyph positions, and plain text into rows, with widths taken from
 * callbacks the caller passes in. Layout flattens the spans into one item list, cuts that list
 * into index ranges, then aligns each range and walks a pen along its baseline. The ranges point
 * into the list, so it must not change between breaking and placing. The bounds are measured
 * afterwards from the placed glyphs, and agree with the layout only if given the same metrics and
 * advances. Plain wrapping is a separate path that knows nothing of newlines or CJK.
 */
#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

struct Item {
    std::uint32_t codepoint;
    glm::vec4 color;
    float advance;
};

// Half-open range of item indices. The newline that ends a line lies outside it, while spaces
// before a wrapped break stay inside.
struct Line {
    size_t begin;
    size_t end;
};

float lineWidth(const std::vector<Item>& items, const Line& line) {
    size_t end = line.end;
    while (end > line.begin && items[end - 1].codepoint == ' ') --end;  // trailing spaces do not count
    float w = 0;
    for (size_t i = line.begin; i < end; ++i) w += items[i].advance;
    return w;
}

// Greedy breaking in one pass. With advances of 10 and a width of 40, "ab cd" overflows at 'd' (40
// + 10), so the lines are {0,3} and {3,5}; 'c' moves down with 'd'.
std::vector<Line> breakLines(const std::vector<Item>& items, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t start = 0;
    float width = 0;
    size_t breakAt = 0;  // 0: no place to break yet on this line
    for (size_t i = 0; i < items.size(); ++i) {
        const std::uint32_t cp = items[i].codepoint;
        if (cp == '\n') {
            lines.push_back({start, i});
            start = i + 1;
            width = 0;
            breakAt = 0;
            continue;
        }
        // Must come before the overflow test: a CJK character that does not fit may itself start
        // the next line, even right after a Latin letter.
        if (isCjk(cp) && i > start) breakAt = i;
        // A space never forces a break, it hangs past the edge. Without a break place the word
        // simply runs on.
        if (wrap && i > start && cp != ' ' && width + items[i].advance > maxWidth && breakAt > start) {
            lines.push_back({start, breakAt});
            start = breakAt;
            while (start < i && items[start].codepoint == ' ') ++start;
            // The items from the new start up to i were counted on the old line, so they are
            // summed again; item i is added below.
            width = 0;
            for (size_t k = start; k < i; ++k) width += items[k].advance;
            breakAt = 0;
        }
        width += items[i].advance;
        if (cp == ' ' || isCjk(cp)) breakAt = i + 1;
    }
    // Pushed even when empty, so text ending in a newline gets a blank last line that counts in
    // the block's height.
    lines.push_back({start, items.size()});
    return lines;
}

} // namespace

bool isCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, Han
           (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);   // extension planes
}

std::vector<PlacedGlyph> layoutText(const std::vector<TextSpan>& spans, const Rect& rect, TextAnchor alignment,
                                    bool wrap, const LineMetrics& metrics,
                                    const std::function<float(std::uint32_t)>& advance) {
    std::vector<Item> items;
    for (const TextSpan& span : spans) {
        for (std::uint32_t cp : decodeUtf8(span.text)) {
            if (cp == '\r') continue;
            // The spans join into one list, so a word that changes colour midway still wraps as
            // one word.
            items.push_back(Item{cp, span.color, cp == '\n' ? 0.0f : advance(cp)});
        }
    }
    std::vector<PlacedGlyph> out;
    if (items.empty()) return out;
    const std::vector<Line> lines = breakLines(items, rect.width, wrap);

    const float lineHeight = metrics.lineHeight > 0 ? metrics.lineHeight : metrics.ascender + metrics.descender;
    // Three lines with line height 20, ascender 15 and descender 5 make 2 * 20 + 20 = 60.
    const float blockHeight = static_cast<float>(lines.size() - 1) * lineHeight + metrics.ascender + metrics.descender;
    float top = rect.y + rect.height;  // upper
    switch (alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        // For a 60 high block in a 100 high rectangle at y 0, top is 80 and the bottom 20.
        case TextAnchor::MiddleRight: top = rect.y + (rect.height + blockHeight) * 0.5f; break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: top = rect.y + blockHeight; break;
        default: break;
    }
    // Relies on the anchors being numbered in rows of three, left to right.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right

    out.reserve(items.size());
    for (size_t l = 0; l < lines.size(); ++l) {
        const float baseline = std::round(top - metrics.ascender - static_cast<float>(l) * lineHeight);
        const float w = lineWidth(items, lines[l]);
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - w) * 0.5f;
        if (column == 2) x = rect.x + rect.width - w;
        // Only the line's start is rounded; the pen then keeps fractional advances.
        x = std::round(x);
        for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
            if (items[i].codepoint == '\n') continue;
            out.push_back(PlacedGlyph{items[i].codepoint, x, baseline, items[i].color});
            x += items[i].advance;
        }
    }
    return out;
}

Rect placedBounds(const std::vector<PlacedGlyph>& placed, const LineMetrics& metrics,
                  const std::function<float(std::uint32_t)>& advance) {
    if (placed.empty()) return {};
    float left = placed.front().x;
    // Starting at the left edge gives text made of spaces alone a width of 0.
    float right = left;
    float top = placed.front().baseline + metrics.ascender;
    float bottom = placed.front().baseline - metrics.descender;
    for (const PlacedGlyph& g : placed) {
        left = std::min(left, g.x);
        // A trailing space takes no room a reader would miss.
        if (g.codepoint != ' ') right = std::max(right, g.x + advance(g.codepoint));
        top = std::max(top, g.baseline + metrics.ascender);
        bottom = std::min(bottom, g.baseline - metrics.descender);
    }
    return Rect{left, bottom, right - left, top - bottom};
}

std::vector<std::string> wrapPlainText(const std::string& text, float maxWidth,
                                       const std::function<float(const std::string&)>& width) {
    // The text as UTF-8 characters (a lead byte and its continuation bytes) with their widths.
    std::vector<std::string> chars;
    std::vector<float> widths;
    for (size_t i = 0; i < text.size();) {
        // The byte at i is taken whatever it is, so malformed text still moves on.
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        chars.push_back(text.substr(i, end - i));
        widths.push_back(width(chars.back()));
        i = end;
    }
    std::vector<std::string> rows;
    size_t start = 0;  // first character of the row being filled
    while (start < chars.size()) {
        float used = 0;
        size_t end = start;
        size_t lastSpace = std::string::npos;
        // The first character is taken at any width, or a row could stay empty and the loop never
        // end.
        while (end < chars.size() && (end == start || used + widths[end] <= maxWidth || chars[end] == " ")) {
            if (chars[end] == " ") lastSpace = end;
            used += widths[end];
            ++end;
        }
        // Cut at the last space when the row ends inside a word; the space itself goes.
        size_t cut = end;
        size_t next = end;
        // With widths of 10 and a limit of 30, "ab cd" stops at 'c', cuts at the space and gives
        // "ab" and "cd". A space that opens the row is no cut, as it would leave an empty row.
        if (end < chars.size() && lastSpace != std::string::npos && lastSpace > start) {
            cut = lastSpace;
            next = lastSpace + 1;
        }
        std::string row;
        for (size_t c = start; c < cut; ++c) row += chars[c];
        rows.push_back(row);
        start = next;
    }
    if (rows.empty()) rows.emplace_back();
    return rows;
}

} // namespace platform::sdl
