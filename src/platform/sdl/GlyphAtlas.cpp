/*
 * Rasterises glyphs through `FontLibrary` on first request and packs them into texture pages,
 * remembering where each one went. `glyph` checks its map, then has `place` reserve a spot on the
 * last page and uploads the bitmap there. `beginFrame` is where a full atlas is emptied, so
 * positions handed out during a frame stay valid until it ends, unless `release` is called.
 */
#include "platform/sdl/GlyphAtlas.h"

#include <vector>

namespace platform::sdl {
namespace {

constexpr int kPadding = 1;  // empty texels between glyphs so filtering does not bleed

std::uint64_t glyphKey(std::uint32_t codepoint, int pixelSize, bool bold) {
    return (static_cast<std::uint64_t>(bold) << 56) | (static_cast<std::uint64_t>(pixelSize & 0xFFFFFF) << 32) |
           codepoint;
}

} // namespace

int GlyphAtlas::addPage() {
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // Zeros keep the padding and unused texels at no coverage.
    const std::vector<std::uint8_t> zeros(static_cast<size_t>(kPageSize) * kPageSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    setFilter(page.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    page.rowX = kPadding;
    page.rowY = kPadding;
    pages_.push_back(page);
    return static_cast<int>(pages_.size()) - 1;
}

// Fills rows left to right on the last page; earlier pages are never revisited. A 10-wide glyph at
// x 1 puts the next at x 12, one empty texel between them. False means it would not fit even on an
// empty page.
bool GlyphAtlas::place(int width, int height, int& page, int& x, int& y) {
    if (width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize) return false;
    if (pages_.empty()) addPage();
    Page* p = &pages_.back();
    if (p->rowX + width + kPadding > kPageSize) {  // next row
        p->rowY += p->rowHeight + kPadding;
        p->rowX = kPadding;
        p->rowHeight = 0;
    }
    if (p->rowY + height + kPadding > kPageSize) {
        addPage();
        // Adding a page may move the vector's storage, so the pointer is taken again.
        p = &pages_.back();
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = p->rowX;
    y = p->rowY;
    p->rowX += width + kPadding;
    p->rowHeight = std::max(p->rowHeight, height);
    return true;
}

// The reference survives later insertions, but not `release` or a `beginFrame` that empties the
// atlas.
const AtlasGlyph& GlyphAtlas::glyph(std::uint32_t codepoint, int pixelSize, bool bold) {
    const std::uint64_t key = glyphKey(codepoint, pixelSize, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    const GlyphBitmap bitmap = FontLibrary::get().rasterize(codepoint, pixelSize, bold);
    AtlasGlyph g;
    g.advance = bitmap.advance;
    g.left = bitmap.left;
    g.top = bitmap.top;
    g.width = bitmap.width;
    g.height = bitmap.height;
    int page = -1;
    int x = 0;
    int y = 0;
    // A glyph without pixels or too big for a page keeps page -1 but is still cached with its
    // advance, so the pen moves on.
    if (bitmap.width > 0 && bitmap.height > 0 && place(bitmap.width, bitmap.height, page, x, y)) {
        glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)].texture);
        // Bitmap rows are tightly packed; the default alignment of 4 would read a 10-wide row as
        // 12 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                        bitmap.pixels.data());
        const float size = static_cast<float>(kPageSize);
        g.page = page;
        g.u0 = static_cast<float>(x) / size;
        g.v0 = static_cast<float>(y) / size;
        g.u1 = static_cast<float>(x + bitmap.width) / size;
        g.v1 = static_cast<float>(y + bitmap.height) / size;
    }
    return glyphs_.emplace(key, g).first->second;
}

void GlyphAtlas::setFilter(GLuint texture) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = smooth_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GlyphAtlas::filterSmoothly(bool on) {
    smooth_ = on;
    // Existing pages are switched at once, while later ones pick up `smooth_` in `addPage`.
    for (const Page& p : pages_) setFilter(p.texture);
}

void GlyphAtlas::beginFrame() {
    // Checked only between frames, so a single frame may go past `kMaxPages`.
    if (static_cast<int>(pages_.size()) >= kMaxPages) release();
}

void GlyphAtlas::release() {
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    pages_.clear();
    // The glyphs must go with the pages, as they hold page numbers.
    glyphs_.clear();
}

} // namespace platform::sdl
