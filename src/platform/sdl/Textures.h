#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/Gl.h"

namespace platform::sdl {

/// Where a widget picture sits: its texture and the texture coordinates of its corners there.
struct SpriteFrame {
    GLuint texture = 0;  // 0: no picture (missing or unreadable)
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the picture's top row
};

/// Widget pictures by resource path ("image/icon/101" is assets/image/icon/101.png), loaded once
/// with stb_image and packed together on a few large texture pages, so a screen of widgets draws
/// with few texture changes. A missing or unreadable picture is logged once and draws as its
/// plain colour.
class SpriteCache {
public:
    static constexpr int kPageSize = 2048;

    SpriteCache() = default;
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Where the picture of `resourcePath` is (texture 0 when there is none).
    SpriteFrame get(const std::string& resourcePath);
    /// A white patch for plain colours, on the same page as the first pictures.
    SpriteFrame white();
    void release();
    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Page {
        GLuint texture = 0;
        int rowX = 0;
        int rowY = 0;
        int rowHeight = 0;
    };
    /// Packs `width` x `height` RGBA pixels on a page; its own texture when it is too big for one.
    SpriteFrame add(int width, int height, const unsigned char* rgba);
    bool place(int width, int height, int& page, int& x, int& y);
    int addPage();

    std::map<std::string, SpriteFrame> sprites_;
    std::vector<Page> pages_;
    std::vector<GLuint> loose_;  // pictures too big for a page
    SpriteFrame white_;
};

} // namespace platform::sdl
