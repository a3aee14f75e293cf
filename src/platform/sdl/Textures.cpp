/*
 * Loads PNG pictures, packs them in rows on shared GL textures and returns the texture with the
 * coordinates to draw from. A lookup that misses the map decodes the file and passes the pixels on
 * to be packed, or to get a texture of their own when they exceed a page. The white patch takes
 * the same path, so plain colours can share a page with pictures. Loading, packing and releasing
 * need a current GL context, and releasing makes every frame returned earlier stale.
 */
#include "platform/sdl/Textures.h"

// The library's own code, compiled here once; its warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform::sdl {
namespace {

// Texels around each picture on a page, copies of its edge: filtering at the picture's border
// reads them as it would read a clamped edge, never the neighbour.
constexpr int kPadding = 2;

// Null pixels reserve the storage without filling it. The new texture stays bound to the active
// unit.
GLuint makeTexture(int width, int height, const unsigned char* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. An alignment of 8 left set elsewhere would misread pictures of odd
    // width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter expects mipmaps; as none are made, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

/// The picture with `kPadding` texels of its own edge repeated around it.
std::vector<unsigned char> padded(int width, int height, const unsigned char* rgba) {
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // For a height of 10, rows 0 to 2 copy source row 0 and rows 11 to 13 copy row 9.
        const int sy = std::clamp(y - kPadding, 0, height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - kPadding, 0, width - 1);
            std::memcpy(&out[(static_cast<size_t>(y) * w + x) * 4], &rgba[(static_cast<size_t>(sy) * width + sx) * 4], 4);
        }
    }
    return out;
}

} // namespace

int SpriteCache::addPage() {
    Page page;
    // Left undefined: only packed pictures and their padding are ever read.
    page.texture = makeTexture(kPageSize, kPageSize, nullptr);
    pages_.push_back(page);
    return static_cast<int>(pages_.size()) - 1;
}

// Fills the last page row by row, left to right; gaps on earlier pages are not tried again. The
// sizes include the padding, so the largest picture that fits is 2044 texels a side. Returns
// false, with the outputs untouched, for anything larger.
bool SpriteCache::place(int width, int height, int& page, int& x, int& y) {
    if (width > kPageSize || height > kPageSize) return false;
    if (pages_.empty()) addPage();
    Page* p = &pages_.back();
    // With rowX at 2000 and a row 68 high, a 104 wide picture starts a new row 68 further down.
    if (p->rowX + width > kPageSize) {  // next row
        p->rowY += p->rowHeight;
        p->rowX = 0;
        p->rowHeight = 0;
    }
    if (p->rowY + height > kPageSize) {
        addPage();
        // Adding a page can move the vector's storage, so the old pointer must not be used. The
        // new page starts at 0, 0.
        p = &pages_.back();
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = p->rowX;
    y = p->rowY;
    p->rowX += width;
    // A row is as high as its tallest picture, so the next row clears them all.
    p->rowHeight = std::max(p->rowHeight, height);
    return true;
}

SpriteFrame SpriteCache::add(int width, int height, const unsigned char* rgba) {
    int page = 0;
    int x = 0;
    int y = 0;
    if (!place(width + 2 * kPadding, height + 2 * kPadding, page, x, y)) {
        // Needs no padding: the texture's own edge clamping does that job.
        loose_.push_back(makeTexture(width, height, rgba));
        return SpriteFrame{loose_.back(), 0, 0, 1, 1};
    }
    const std::vector<unsigned char> pixels = padded(width, height, rgba);
    glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)].texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width + 2 * kPadding, height + 2 * kPadding, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data());
    const float size = static_cast<float>(kPageSize);
    // The coordinates leave the padding out: a 100 wide picture placed at x 0 spans 2/2048 to
    // 102/2048.
    return SpriteFrame{pages_[static_cast<size_t>(page)].texture, static_cast<float>(x + kPadding) / size,
                       static_cast<float>(y + kPadding) / size, static_cast<float>(x + kPadding + width) / size,
                       static_cast<float>(y + kPadding + height) / size};
}

SpriteFrame SpriteCache::get(const std::string& resourcePath) {
    if (resourcePath.empty()) return {};
    auto it = sprites_.find(resourcePath);
    if (it != sprites_.end()) return it->second;
    SpriteFrame frame;
    const std::string file = Resources::pathOf(resourcePath, ".png");
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asks for four channels whatever the file holds, since the packing copies four bytes a texel.
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        Log::warn("sprite " + resourcePath + ".png: " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read") +
                  "; drawing its colour");
    } else {
        frame = add(width, height, pixels);
        stbi_image_free(pixels);
    }
    sprites_[resourcePath] = frame;  // misses too: one message per picture
    return frame;
}

SpriteFrame SpriteCache::white() {
    // Made on first use, and again after a release, which sets the texture back to 0.
    if (white_.texture == 0) {
        const std::vector<unsigned char> patch(4 * 4 * 4, 255);
        white_ = add(4, 4, patch.data());
        // Every corner reads the patch's middle, so nothing of a neighbour ever blends in.
        const float u = (white_.u0 + white_.u1) * 0.5f;
        const float v = (white_.v0 + white_.v1) * 0.5f;
        white_.u0 = white_.u1 = u;
        white_.v0 = white_.v1 = v;
    }
    return white_;
}

void SpriteCache::release() {
    for (const Page& p : pages_) glDeleteTextures(1, &p.texture);
    for (GLuint t : loose_) glDeleteTextures(1, &t);
    pages_.clear();
    loose_.clear();
    // The cached frames name textures just deleted, so they must go too; later lookups then load
    // afresh.
    sprites_.clear();
    white_ = SpriteFrame{};
}

} // namespace platform::sdl
