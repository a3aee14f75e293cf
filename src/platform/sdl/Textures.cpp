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

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform::sdl {
namespace {

GLuint upload(int width, int height, const unsigned char* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace

GLuint SpriteCache::get(const std::string& resourcePath) {
    if (resourcePath.empty()) return 0;
    auto it = textures_.find(resourcePath);
    if (it != textures_.end()) return it->second;
    GLuint texture = 0;
    const std::string file = Resources::pathOf(resourcePath, ".png");
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        Log::warn("sprite " + resourcePath + ".png: " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read") +
                  "; drawing its colour");
    } else {
        texture = upload(width, height, pixels);
        stbi_image_free(pixels);
    }
    textures_[resourcePath] = texture;  // misses too: one message per picture
    return texture;
}

GLuint SpriteCache::white() {
    if (white_ == 0) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = upload(1, 1, pixel);
    }
    return white_;
}

void SpriteCache::release() {
    for (auto& [path, texture] : textures_) {
        if (texture != 0) glDeleteTextures(1, &texture);
    }
    textures_.clear();
    if (white_ != 0) glDeleteTextures(1, &white_);
    white_ = 0;
}

} // namespace platform::sdl
