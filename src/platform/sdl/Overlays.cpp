/*
 * Draws the text overlays of a frame straight through the UIRenderer they are given, keeping
 * nothing between calls. Rectangles are in pixels with y growing upwards from the bottom edge, so
 * a panel at the top starts from the height and subtracts. Apart from the billboards, whose labels
 * bring their own pixel size, each overlay derives one scale from the window height and takes font
 * size, margins and line height from it. Backgrounds are drawn before the text they carry, since
 * later calls cover earlier ones.
 */
#include "platform/sdl/Overlays.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/TextBillboard.h"
#include "platform/sdl/TextLayout.h"

namespace platform::sdl {
namespace {

constexpr float kReferenceHeight = 720;  // the overlays are laid out for this and scaled
constexpr float kConsoleShare = 0.45f;    // of the screen's height
const glm::vec4 kConsoleBack{0.02f, 0.02f, 0.05f, 0.78f};
const glm::vec4 kConsoleText{0.85f, 0.9f, 0.85f, 1};
const glm::vec4 kConsoleInput{1, 0.9f, 0.5f, 1};
const glm::vec4 kConsoleMore{0.6f, 0.7f, 0.9f, 1};

// Never below a size that can still be read on a small window.
float overlayScale(int height) { return std::max(0.75f, static_cast<float>(height) / kReferenceHeight); }

} // namespace

void drawBillboards(UIRenderer& ui, int width, int height) {
    const Camera* camera = Camera::main();
    if (camera == nullptr || !camera->isActiveAndEnabled()) return;
    for (const BillboardLabel& label : billboardLabels(*camera, width, height)) {
        // The spans are joined only for measuring, so the label's width comes from its whole text
        // whatever colours it is split into.
        std::string line;
        for (const TextSpan& s : label.spans) line += s.text;
        const float w = ui.textWidth(line, label.pixelSize, true) + 8;
        const float h = std::ceil(label.pixelSize * 1.4f);
        const Rect rect{label.centre.x - w / 2, label.centre.y - h / 2, w, h};
        std::vector<TextSpan> shadow = label.spans;
        // The shadow keeps the text and drops its colours; multiplying by each span's own alpha
        // lets it fade together with the label.
        for (TextSpan& s : shadow) s.color = {0, 0, 0, 0.75f * s.color.a};
        // The offset grows with the text in whole pixels, at least one: size 14 gives 1, size 28
        // gives 2.
        const float off = std::max(1.0f, std::round(label.pixelSize / 14.0f));
        ui.drawText(shadow, Rect{rect.x + off, rect.y - off, rect.width, rect.height}, label.pixelSize, TextAnchor::MiddleCenter, true, false);
        ui.drawText(label.spans, rect, label.pixelSize, TextAnchor::MiddleCenter, true, false);
    }
}

void drawConsole(UIRenderer& ui, const ConsoleView& console, int width, int height) {
    const float scale = overlayScale(height);
    const int pixelSize = static_cast<int>(std::lround(16 * scale));
    // Rounded up to whole pixels so that stacked rows keep an even pitch: at height 1080 the scale
    // is 1.5, the text 24 pixels and a row 32.
    const float lineHeight = std::ceil(pixelSize * 1.3f);
    const float margin = std::round(8 * scale);
    const float panelHeight = std::round(static_cast<float>(height) * kConsoleShare);
    const float top = static_cast<float>(height);
    ui.drawRect(Rect{0, top - panelHeight, static_cast<float>(width), panelHeight}, kConsoleBack);
    ui.drawRect(Rect{0, top - panelHeight, static_cast<float>(width), std::max(1.0f, scale)}, {0.6f, 0.5f, 0.3f, 0.9f});

    // Typed line at the bottom of the panel, older lines above it, long ones wrapped; plain text,
    // no colour tags.
    const float textWidth = static_cast<float>(width) - 2 * margin;
    // Rows are filled from here upwards. At height 1080 the panel starts at 594 and the typed line
    // at 600, which leaves 14 rows of 32 from 632 to the top edge.
    float y = top - panelHeight + margin * 0.5f;
    ui.drawText({TextSpan{"> " + console.input + "_", kConsoleInput}}, Rect{margin, y, textWidth, lineHeight}, pixelSize,
                TextAnchor::MiddleLeft, false, false);
    if (console.scroll > 0) {
        const std::string below = std::to_string(console.scroll) + " more below (PageDown)";
        ui.drawText({TextSpan{below, kConsoleMore}}, Rect{margin, y, textWidth, lineHeight}, pixelSize,
                    TextAnchor::MiddleRight, false, false);
    }
    y += lineHeight;
    // Wrapping has to measure with the same size and flag as the drawing below, or rows would
    // break at the wrong width.
    const auto advance = [&ui, pixelSize](const std::string& ch) { return ui.textWidth(ch, pixelSize, false); };
    // The scroll counts whole entries, not wrapped rows. It is capped at the number of lines
    // because stepping a reverse iterator past the end is undefined; at the cap no line is drawn.
    const int skip = std::min(console.scroll, static_cast<int>(console.lines.size()));
    for (auto it = console.lines.rbegin() + skip; it != console.lines.rend() && y + lineHeight <= top; ++it) {
        const std::vector<std::string> rows = wrapPlainText(*it, textWidth, advance);
        // The last wrapped row goes lowest, so rows run backwards too; an entry that meets the top
        // edge loses its first rows, not its last.
        for (auto row = rows.rbegin(); row != rows.rend() && y + lineHeight <= top; ++row) {
            ui.drawText({TextSpan{*row, kConsoleText}}, Rect{margin, y, textWidth, lineHeight}, pixelSize,
                        TextAnchor::MiddleLeft, false, false);
            y += lineHeight;
        }
    }
}

void drawPaused(UIRenderer& ui, int width, int height) {
    const float scale = overlayScale(height);
    const int pixelSize = static_cast<int>(std::lround(48 * scale));
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    ui.drawRect(Rect{0, 0, w, h}, {0, 0, 0, 0.5f});
    // The box reaches one text size above and below the middle, so centring in it centres the word
    // on the screen.
    ui.drawText({TextSpan{"Paused", {1, 1, 1, 1}}}, Rect{0, h * 0.5f - pixelSize, w, 2.0f * pixelSize}, pixelSize,
                TextAnchor::MiddleCenter, false, false);
}

void drawNotice(UIRenderer& ui, const std::string& text, int width, int height) {
    const float scale = overlayScale(height);
    const int pixelSize = static_cast<int>(std::lround(18 * scale));
    const float margin = std::round(10 * scale);
    const float lineHeight = std::ceil(pixelSize * 1.4f);
    // Four margins are held back: two inside the band and at least one on either side of it.
    const float maxWidth = static_cast<float>(width) - 4 * margin;
    const float textWidth = std::min(ui.textWidth(text, pixelSize, false), maxWidth);
    const float panelWidth = textWidth + 2 * margin;
    const float x = (static_cast<float>(width) - panelWidth) * 0.5f;
    const float y = std::round(static_cast<float>(height) * 0.12f);
    ui.drawRect(Rect{x, y, panelWidth, lineHeight + margin}, {0, 0, 0, 0.7f}, 6 * scale);
    ui.drawText({TextSpan{text, {1, 0.95f, 0.8f, 1}}}, Rect{x + margin, y + margin * 0.5f, textWidth, lineHeight},
                pixelSize, TextAnchor::MiddleCenter, false, false);
}

void drawFrameTimes(UIRenderer& ui, const std::vector<std::string>& lines, int width, int height) {
    // Without lines there would still be a sliver of background one margin high.
    if (lines.empty()) return;
    const float scale = overlayScale(height);
    const int pixelSize = static_cast<int>(std::lround(14 * scale));
    const float lineHeight = std::ceil(pixelSize * 1.35f);
    const float margin = std::round(6 * scale);
    float widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, ui.textWidth(l, pixelSize, false));
    const float panelWidth = widest + 2 * margin;
    const float panelHeight = lineHeight * static_cast<float>(lines.size()) + margin;
    const float x = static_cast<float>(width) - panelWidth - margin;
    const float top = static_cast<float>(height) - margin;
    ui.drawRect(Rect{x, top - panelHeight, panelWidth, panelHeight}, {0, 0, 0, 0.6f}, 4 * scale);
    // The first entry goes at the top and later ones step down. At height 720 three lines make a
    // panel from 651 to 714, with rows at 692, 673 and 654, half a margin clear at both ends.
    float y = top - margin * 0.5f - lineHeight;
    for (const std::string& l : lines) {
        ui.drawText({TextSpan{l, {0.6f, 1, 0.6f, 1}}}, Rect{x + margin, y, widest, lineHeight}, pixelSize,
                    TextAnchor::MiddleLeft, false, false);
        y -= lineHeight;
    }
}

} // namespace platform::sdl
