#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/UI.h"
#include "platform/sdl/Fonts.h"

namespace platform::sdl {

/// A character placed on the screen: its pen position in pixels (origin lower-left), on its line's
/// baseline.
struct PlacedGlyph {
    std::uint32_t codepoint = 0;
    float x = 0;
    float baseline = 0;
    glm::vec4 color{1, 1, 1, 1};
};

/// Lays coloured runs out in `rect`: lines break at "\n" and, when `wrap` is set, at spaces and
/// between CJK characters where a line would pass the rectangle's width (a single word longer
/// than the width stays whole); then each line is aligned as `alignment` says. Text that does not
/// fit vertically overflows the rectangle evenly, like the widget toolkits do.
std::vector<PlacedGlyph> layoutText(const std::vector<TextSpan>& spans, const Rect& rect, TextAnchor alignment,
                                    bool wrap, const LineMetrics& metrics,
                                    const std::function<float(std::uint32_t)>& advance);

/// The box the placed glyphs cover: from each line's pen start to its last advance, and from the
/// top line's ascender to the bottom line's descender. Empty (all 0) when nothing is placed.
Rect placedBounds(const std::vector<PlacedGlyph>& placed, const LineMetrics& metrics,
                  const std::function<float(std::uint32_t)>& advance);

/// Plain text cut into rows no wider than `maxWidth`: at the last space that fits, else (one word
/// longer than the row) between characters. `width` gives the width of one character (its UTF-8
/// bytes). An empty text is one empty row.
std::vector<std::string> wrapPlainText(const std::string& text, float maxWidth,
                                       const std::function<float(const std::string&)>& width);

/// Characters that may break a line on either side of them (Han, kana, Hangul, CJK punctuation).
bool isCjk(std::uint32_t codepoint);

} // namespace platform::sdl
