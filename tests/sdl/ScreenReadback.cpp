// Apart from the game's headers: X11's own names (None, Bool, ...) would clash with theirs.
#include "ScreenReadback.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sdl_test {

glm::vec3 middleShownOnScreen() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    // SDL reads the version in this struct to know its layout, so it must be filled in before
    // SDL_GetWindowWMInfo.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return glm::vec3(-1);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, width / 2, height / 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return glm::vec3(-1);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0xff8000 becomes
    // about (1, 0.5, 0).
    return glm::vec3(static_cast<float>((pixel >> 16) & 0xff), static_cast<float>((pixel >> 8) & 0xff),
                     static_cast<float>(pixel & 0xff)) /
           255.0f;
}

} // namespace sdl_test
