#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/Fonts.h"
#include "platform/sdl/Gl.h"

namespace platform::sdl {

/// Where a rasterised glyph sits in the atlas, and how to place it.
struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space, or too big for a page)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the bitmap's top row
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0;
};

/// Glyphs rasterised on demand at the pixel size they are drawn at, packed in rows on single
/// channel texture pages. Needs a current GL context. A glyph is drawn texel for pixel, at a
/// whole pixel, so each pixel's centre falls on its texel's centre: the pages are read without
/// filtering, which gives the same pixels as smooth filtering at a fraction of a software
/// rasteriser's cost.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;  // past this the atlas starts over at the next frame

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const AtlasGlyph& glyph(std::uint32_t codepoint, int pixelSize, bool bold);
    GLuint pageTexture(int page) const { return pages_[static_cast<size_t>(page)].texture; }
    /// Called before a frame's drawing: empties a full atlas so it can fill again.
    void beginFrame();
    void release();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// Smooth (bilinear) filtering instead, for checking against.
    void filterSmoothly(bool on);

private:
    struct Page {
        GLuint texture = 0;
        int rowX = 0;
        int rowY = 0;
        int rowHeight = 0;
    };
    bool place(int width, int height, int& page, int& x, int& y);
    void setFilter(GLuint texture) const;
    int addPage();

    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    bool smooth_ = false;
};

} // namespace platform::sdl
