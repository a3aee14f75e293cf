#include "platform/sdl/Screenshot.h"

#include <cerrno>
#include <cstring>

// The library's own code, compiled here once; its warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/sdl/Gl.h"

namespace platform::sdl {

std::array<std::uint8_t, 4> Capture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Capture captureFramebuffer(int width, int height) {
    Capture c;
    if (width <= 0 || height <= 0) return c;
    c.width = width;
    c.height = height;
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL reads from the bottom row up; files and people start at the top.
    c.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&c.rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    // The frame is shown opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < c.rgba.size(); i += 4) c.rgba[i] = 255;
    return c;
}

bool writePng(const std::string& path, const Capture& capture, std::string* error) {
    if (capture.width <= 0 || capture.height <= 0) {
        if (error != nullptr) *error = "nothing has been drawn yet";
        return false;
    }
    errno = 0;
    if (stbi_write_png(path.c_str(), capture.width, capture.height, 4, capture.rgba.data(), capture.width * 4) == 0) {
        if (error != nullptr) *error = path + ": " + (errno != 0 ? std::strerror(errno) : "cannot be written");
        return false;
    }
    return true;
}

} // namespace platform::sdl
