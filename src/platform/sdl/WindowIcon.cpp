/*
 * Loads a PNG resource into memory, wraps its pixels in an SDL surface and passes that to the
 * window; owning pointers free both on every return path.
 */
#include "platform/sdl/WindowIcon.h"

#include <SDL.h>
#include <stb_image.h>

#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform::sdl {
namespace {

// Window managers scale it for title bars and task switchers; 64 is sharp in both.
constexpr const char* kIconResource = "appicon/cryptwake-64";

struct PixelsFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

} // namespace

bool setWindowIcon(SDL_Window* window) {
    const std::string file = Resources::pathOf(kIconResource, ".png");
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument makes stb_image deliver four bytes per pixel whatever the file holds,
    // which the 32-bit format and the width * 4 pitch below count on.
    const std::unique_ptr<unsigned char, PixelsFree> pixels(stbi_load(file.c_str(), &width, &height, &channels, 4));
    if (!pixels) {
        Log::warn("window icon " + file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read"));
        return false;
    }
    // The surface borrows these pixels, so it is declared after them and destroyed first.
    const std::unique_ptr<SDL_Surface, SurfaceFree> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::warn(std::string("window icon: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface.get());  // SDL keeps its own copy
    return true;
}

} // namespace platform::sdl
