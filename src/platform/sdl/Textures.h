#pragma once
#include <map>
#include <string>

#include "platform/sdl/Gl.h"

namespace platform::sdl {

/// Widget pictures by resource path ("image/icon/101" is assets/image/icon/101.png), loaded once
/// with stb_image. A missing or unreadable picture is logged once and draws as its plain colour.
class SpriteCache {
public:
    SpriteCache() = default;
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The texture of `resourcePath`, or 0 when there is none.
    GLuint get(const std::string& resourcePath);
    /// A 1x1 white texture for plain colours.
    GLuint white();
    void release();

private:
    std::map<std::string, GLuint> textures_;
    GLuint white_ = 0;
};

} // namespace platform::sdl
