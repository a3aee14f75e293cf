#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sched.h>
#include <filesystem>
#include <thread>

#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/Overlays.h"
#include "platform/sdl/QuietStderr.h"
#include "platform/sdl/WindowFit.h"
#include "platform/sdl/WindowIcon.h"

namespace platform::sdl {
namespace {

// A frame longer than this (a stall, a scene load, a debugger) counts as this long, so the game
// does not run a burst of fixed steps to catch up.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
constexpr double kFrameTimeRefresh = 0.5;  // seconds between updates of the F3 read-out
constexpr double kNoticeSeconds = 3.0;
constexpr int kConsolePage = 10;       // lines PageUp and PageDown scroll the console
constexpr int kConsoleWheelLines = 3;  // lines one notch of the wheel scrolls it     // how long a notice (the F12 file name) stays up

void releaseAllKeys() {
    for (int k = 0; k < KeyNames::SCANCODE_COUNT; ++k) Input::setScancode(k, false);
}

PadAxis padAxisOf(int sdlAxis) { return static_cast<PadAxis>(sdlAxis); }

/// Drops the last UTF-8 character of `line`.
void eraseLastCharacter(std::string& line) {
    while (!line.empty()) {
        const auto c = static_cast<unsigned char>(line.back());
        line.pop_back();
        if ((c & 0xC0) != 0x80) break;  // not a continuation byte: the character's first byte
    }
}

/// The game's home folder (with the profile and the log) when the store is open, else $HOME.
std::string screenshotFolder() {
    if (Preferences::isOpen() && !Preferences::homeDir().empty()) return Preferences::homeDir();
    const char* home = std::getenv("HOME");
    std::error_code ec;
    if (home != nullptr && *home != '\0' && std::filesystem::is_directory(home, ec)) return home;
    return ".";
}

/// The desktop's usable area of the first display (without panels), or 0x0 when unknown.
WindowSize usableScreen() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {};
    return {r.w, r.h};
}

/// Sleeps until the performance counter reaches `until`: one sleep to within a quarter of a
/// millisecond (the kernel may wake the thread a little late), then yields for the rest. Waiting
/// out the last 2 ms by yielding, as before, kept a core from the rasteriser threads still drawing
/// the last frame.
void sleepUntil(Uint64 until) {
    constexpr double kYieldSeconds = 0.00025;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= until) return;
    const double left = static_cast<double>(until - now) / freq;
    if (left > kYieldSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(left - kYieldSeconds));
    while (SDL_GetPerformanceCounter() < until) std::this_thread::yield();
}

/// The driver's thread and the presenter's pay where the driver's work on the game's thread is
/// what holds the frame up: with cores to spare for them, and a software rasteriser with many
/// threads. With few, the rasterising holds it up, and two threads more (and the presenter's copy
/// of every frame) only cost: on 2 rasteriser threads the fight ran at 109-132 fps with them and
/// 142-162 without.
constexpr int kCoresForThreads = 3;
constexpr int kRasterThreadsForThreads = 5;

/// The cores this process may run on.
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

bool threadsPay() { return usableCores() >= kCoresForThreads && rasterThreads() >= kRasterThreadsForThreads; }

/// Mesa can take the GL calls on a thread of its own: this thread then only queues them and goes
/// on with the next frame while that one does the driver's work (on a software rasteriser, most
/// of the frame's). Worth it where `threadsPay`; a choice already made in the environment stands.
void askForDriverThread() {
    if (std::getenv("mesa_glthread") != nullptr || !threadsPay()) return;
    ::setenv("mesa_glthread", "true", 0);
}

} // namespace

SdlFrontEnd::~SdlFrontEnd() { close(); }

bool SdlFrontEnd::open(const WindowOptions& options, std::string* error) {
    pauseWhenUnfocused_ = options.pauseWhenUnfocused;
    auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = what;
        close();
        return false;
    };
    if (window_ != nullptr) return fail("the window is already open");
    // Touches and the mouse stay apart: the game reads each on its own path.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    askForDriverThread();  // read when the driver is loaded, with the video system
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail(std::string("cannot start the video system: ") + SDL_GetError());
    }
    sdlStarted_ = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, useGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, useGles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D view has its own depth buffer (ScaledView); the screen gets only colour.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const WindowSize size = fitWindow({options.width, options.height}, usableScreen());
    if (size.width != options.width || size.height != options.height) {
        Log::info("window " + std::to_string(options.width) + "x" + std::to_string(options.height) + " made " +
                  std::to_string(size.width) + "x" + std::to_string(size.height) + " to fit the screen");
    }
    askedSize_ = size;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (window_ == nullptr) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kMinimumWindow.width, kMinimumWindow.height);
    setWindowIcon(window_);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        return fail(std::string("cannot create an ") + (useGles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                    " context: " + SDL_GetError());
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(0);  // pace() keeps the target frame rate, not the display's refresh

    const bool es = contextIsEs();
    std::string why;
    if (!scene_.init(es, &why)) return fail("scene shaders: " + why);
    if (!ui_.init(es, &why)) return fail("widget shaders: " + why);
    ui_.targetTexture = [this](const std::string& name) { return scene_.targetTexture(name); };
    if (!scaledView_.init(es, &why)) return fail("view scaling shader: " + why);
    glRenderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (isSoftwareRasteriser(glRenderer_) && threadsPay() && !presenter_.start(window_, context_, es, &why)) {
        Log::warn("frames shown from the game's own thread: " + why);
    }
    // A software rasteriser copies plain rectangles its fast way only in the squares of the screen
    // where nothing else is drawn in the same pass: on its own, the view's copy up takes that way
    // everywhere, not only where no widget is. That pays a little where the rasterising holds the
    // frame up (on 2 rasteriser threads the fight's 90th percentile frame was shorter in 11 of 12
    // rounds, by up to 10 %); with many threads the extra pass costs more than it saves (up to 8 %
    // slower on 15).
    viewCopyApart_ = isSoftwareRasteriser(glRenderer_) && !threadsPay();
    // For the same reason, small parts of the view keep the few rasteriser threads busy while the rest is sent.
    if (viewCopyApart_) scene_.setTrianglesPerPart(SceneRenderer::kTrianglesPerPartFewThreads);
    setRenderScale(options.renderScale);
    updateDrawableSize();

    if (useAudio) openAudio();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warn(std::string("no game controllers: ") + SDL_GetError());
    }
    SDL_StartTextInput();
    Input::setMousePresent(true);
    lastPace_ = SDL_GetPerformanceCounter();
    Log::info(std::string("window ") + std::to_string(drawableWidth_) + "x" + std::to_string(drawableHeight_) + ", " +
              glRenderer_ + ", 3D view scale " + std::to_string(renderScale_).substr(0, 4));
    return true;
}

void SdlFrontEnd::openAudio() {
    std::string why;
    bool opened = false;
    {
        // Without a sound card the audio libraries SDL tries print their own complaints; the
        // player gets our one line instead.
        const QuietStderr quiet;
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && audio_.open(&why);
        if (!opened && why.empty()) why = SDL_GetError();
    }
    if (!opened) Log::warn("no sound: " + (why.empty() ? std::string("no audio device") : why));
}

void SdlFrontEnd::close() {
    audio_.close();
    closePad();
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(window_, context_);
        presenter_.stop();
        ui_.release();
        scaledView_.release();
        scene_.release();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlStarted_ = false;
    }
}

void SdlFrontEnd::updateDrawableSize() {
    if (window_ == nullptr) return;
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    drawableWidth_ = std::max(1, drawableWidth_);
    drawableHeight_ = std::max(1, drawableHeight_);
    Device::setScreenSize(drawableWidth_, drawableHeight_);
}

float SdlFrontEnd::toPixelsX(float windowX) const {
    return windowX * static_cast<float>(drawableWidth_) / static_cast<float>(std::max(1, windowWidth_));
}

float SdlFrontEnd::toPixelsY(float windowY) const {
    // SDL counts from the top; the engine's screen points from the bottom.
    return static_cast<float>(drawableHeight_) -
           windowY * static_cast<float>(drawableHeight_) / static_cast<float>(std::max(1, windowHeight_));
}

int SdlFrontEnd::fingerIndex(std::int64_t sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int id = 0;  // the lowest id no finger holds, as phones number them
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

bool SdlFrontEnd::pumpEvents() {
    if (window_ == nullptr) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
    followPointerCapture();
    return !closed_;
}

void SdlFrontEnd::followPointerCapture() {
    const bool want = Input::pointerCaptureWanted() && !ConsoleView::get().visible && !suspended();
    const bool now = SDL_GetRelativeMouseMode() == SDL_TRUE;
    if (want != now && SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) != 0) {
        Log::warn(std::string("cannot capture the mouse: ") + SDL_GetError());
    }
    Input::setPointerCaptured(SDL_GetRelativeMouseMode() == SDL_TRUE);
}

void SdlFrontEnd::openPad(int deviceIndex) {
    if (pad_ != nullptr || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (pad_ == nullptr) {
        Log::warn(std::string("cannot open the game controller: ") + SDL_GetError());
        return;
    }
    padInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    Input::setPadConnected(true);
    Log::info(std::string("game controller: ") + (SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "?"));
}

void SdlFrontEnd::closePad() {
    if (pad_ == nullptr) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    padInstance_ = -1;
    Input::setPadConnected(false);
}

void SdlFrontEnd::handlePad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which != padInstance_) break;
            closePad();
            // Another pad still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && pad_ == nullptr; ++i) openPad(i);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != padInstance_ || e.caxis.axis >= static_cast<int>(PadAxis::Count)) break;
            Input::setPadAxis(padAxisOf(e.caxis.axis), static_cast<float>(e.caxis.value) / 32767.0f);
            if (std::abs(e.caxis.value) > 12000) Input::noteDevice(InputDevice::Pad);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != padInstance_ || e.cbutton.button >= static_cast<int>(PadButton::Count)) break;
            Input::setPadButton(static_cast<PadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            Input::noteDevice(InputDevice::Pad);
            break;
        default: break;
    }
}

void SdlFrontEnd::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: updateDrawableSize(); break;
                case SDL_WINDOWEVENT_RESIZED:
                    updateDrawableSize();
                    noteResizedByHand();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: handleKey(e.key, true); break;
        case SDL_KEYUP: handleKey(e.key, false); break;
        case SDL_TEXTINPUT: handleText(e.text.text); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Only mouse look counts as using the mouse: a pointer merely passing over the
            // window (or entering it as it opens) leaves the touch controls as they are.
            if (Input::pointerCaptured()) Input::noteDevice(InputDevice::MouseKeyboard);
            Input::addMouseDelta({toPixelsX(static_cast<float>(e.motion.xrel)) ,
                                  -toPixelsX(static_cast<float>(e.motion.yrel))});
            // A captured pointer stays where it was: nothing on the screen is under it.
            if (!Input::pointerCaptured()) {
                Input::setMousePosition({toPixelsX(static_cast<float>(e.motion.x)), toPixelsY(static_cast<float>(e.motion.y))});
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handlePad(e); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            Input::noteDevice(InputDevice::MouseKeyboard);
            if (!Input::pointerCaptured()) Input::setMousePosition({toPixelsX(static_cast<float>(e.button.x)), toPixelsY(static_cast<float>(e.button.y))});
            const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                               : e.button.button == SDL_BUTTON_RIGHT ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button >= 0) Input::setMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            const float y = static_cast<float>(e.wheel.y);
            if (ConsoleView::get().visible) {
                const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                ConsoleView::get().scrollBy(notches * kConsoleWheelLines);
                break;
            }
            Input::addMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are 0..1 of the window, from its top.
            const glm::vec2 p{e.tfinger.x * static_cast<float>(drawableWidth_),
                              (1 - e.tfinger.y) * static_cast<float>(drawableHeight_)};
            const int id = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            Input::noteDevice(InputDevice::Touch);
            if (e.type == SDL_FINGERDOWN) Input::touchDown(id, p);
            if (e.type == SDL_FINGERMOTION) Input::touchMove(id, p);
            if (e.type == SDL_FINGERUP) {
                Input::touchUp(id, p);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        default: break;
    }
}

void SdlFrontEnd::handleKey(const SDL_KeyboardEvent& k, bool down) {
    ConsoleView& console = ConsoleView::get();
    const int scancode = k.keysym.scancode;
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (down && k.repeat == 0 && (scancode == SDL_SCANCODE_F11 || (enter && (k.keysym.mod & KMOD_ALT) != 0))) {
        toggleFullscreen();
        if (onFullscreenChanged) onFullscreenChanged(fullscreen());
        return;
    }
    if (down && k.repeat == 0) {
        if (scancode == SDL_SCANCODE_GRAVE) {
            console.visible = !console.visible;
            // The game must not keep walking on a key held when the console opened.
            if (console.visible) releaseAllKeys();
            return;
        }
        if (scancode == SDL_SCANCODE_F3) showFrameTimes_ = !showFrameTimes_;
        if (scancode == SDL_SCANCODE_F12) screenshotRequested_ = true;
    }
    if (console.visible) {
        if (!down) {
            Input::setScancode(scancode, false);
            return;
        }
        handleConsoleKey(scancode, k.repeat != 0);
        return;
    }
    if (k.repeat != 0) return;
    Input::noteDevice(InputDevice::MouseKeyboard);
    Input::setScancode(scancode, down);
}

void SdlFrontEnd::handleConsoleKey(int scancode, bool repeat) {
    ConsoleView& console = ConsoleView::get();
    switch (scancode) {
        case SDL_SCANCODE_BACKSPACE: eraseLastCharacter(console.input); break;
        case SDL_SCANCODE_ESCAPE: console.visible = false; break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (!repeat) console.enter();
            break;
        case SDL_SCANCODE_UP: console.input = console.history.previous(console.input); break;
        case SDL_SCANCODE_DOWN: console.input = console.history.next(); break;
        case SDL_SCANCODE_PAGEUP: console.scrollBy(kConsolePage); break;
        case SDL_SCANCODE_PAGEDOWN: console.scrollBy(-kConsolePage); break;
        case SDL_SCANCODE_TAB: console.complete(); break;
        default: break;
    }
}

void SdlFrontEnd::handleText(const char* text) {
    ConsoleView& console = ConsoleView::get();
    if (!console.visible) {
        Input::addText(text);
        return;
    }
    // The toggle key types its own character right after opening the console.
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '`') console.input += *c;
    }
}

void SdlFrontEnd::toggleFullscreen() {
    if (window_ == nullptr) return;
    const Uint32 mode = fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, mode) != 0) {
        Log::warn(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    updateDrawableSize();
}

void SdlFrontEnd::setFullscreen(bool on) {
    if (window_ != nullptr && on != fullscreen()) toggleFullscreen();
}

void SdlFrontEnd::noteResizedByHand() {
    if (!onWindowResized || fullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) return;
    // The size the game itself set (or clamped to the screen) is not the player's choice.
    if (windowWidth_ == askedSize_.width && windowHeight_ == askedSize_.height) return;
    askedSize_ = {windowWidth_, windowHeight_};
    onWindowResized(windowWidth_, windowHeight_);
}

void SdlFrontEnd::setWindowSize(int width, int height) {
    if (window_ == nullptr || width <= 0 || height <= 0) return;
    const WindowSize size = fitWindow({width, height}, usableScreen());
    askedSize_ = size;
    SDL_SetWindowSize(window_, size.width, size.height);
    updateDrawableSize();
}

void SdlFrontEnd::setVsync(bool on) {
    if (window_ == nullptr) return;
    SDL_GL_MakeCurrent(window_, context_);
    // The context that swaps takes the interval.
    auto interval = [this](int value) {
        return presenter_.running() ? presenter_.setSwapInterval(value) : SDL_GL_SetSwapInterval(value) == 0;
    };
    if (!on) {
        interval(0);  // as at opening; a driver that cannot switch it has it off already
        return;
    }
    // Adaptive first (a late frame is shown at once), then plain; the frame cap paces either way.
    if (interval(-1)) return;
    if (!interval(1)) Log::warn(std::string("cannot switch vsync on: ") + SDL_GetError());
}

void SdlFrontEnd::setBrightness(float brightness) {
    brightness_ = std::isfinite(brightness) ? std::clamp(brightness, 0.5f, 1.5f) : 1.0f;
}

void SdlFrontEnd::drawBrightness() {
    if (std::fabs(brightness_ - 1) < 0.01f) return;
    const Rect screen{0, 0, static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_)};
    if (brightness_ < 1) {
        ui_.drawRect(screen, {0, 0, 0, 1 - brightness_});
    } else {
        // Multiplies what is drawn by the brightness: dst + dst * (b - 1).
        ui_.useBlend(UIRenderer::Blend::Brighten);
        const float more = brightness_ - 1;
        ui_.drawRect(screen, {more, more, more, 1});
        ui_.useBlend(UIRenderer::Blend::Over);
    }
}

bool SdlFrontEnd::fullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlFrontEnd::showNotice(const std::string& text) {
    notice_ = text;
    noticeUntil_ = clock_ + kNoticeSeconds;
}

const std::string& SdlFrontEnd::notice() const {
    static const std::string none;
    return clock_ < noticeUntil_ ? notice_ : none;
}

bool SdlFrontEnd::suspended() const {
    return window_ != nullptr && (minimized_ || (focusLost_ && pauseWhenUnfocused_));
}

std::vector<std::string> SdlFrontEnd::frameTimeLines() {
    if (clock_ >= frameTimeRefreshAt_ || frameTimeText_.empty()) {
        frameTimeRefreshAt_ = clock_ + kFrameTimeRefresh;
        char line[96];
        frameTimeText_.clear();
        std::snprintf(line, sizeof line, "%.1f fps", stats_.framesPerSecond());
        frameTimeText_.emplace_back(line);
        std::snprintf(line, sizeof line, "p50 %.1f  p95 %.1f  p99 %.1f ms", stats_.percentile(50) * 1000,
                      stats_.percentile(95) * 1000, stats_.percentile(99) * 1000);
        frameTimeText_.emplace_back(line);
        std::snprintf(line, sizeof line, "%d draws", scene_.stats().drawCalls + lastUiDraws_);
        frameTimeText_.emplace_back(line);
    }
    return frameTimeText_;
}

void SdlFrontEnd::setRenderScale(float scale) {
    scaledView_.filter = automaticUpscaleFilter(glRenderer_);
    if (!(scale > 0)) scale = automaticRenderScale(glRenderer_, rasterThreads());
    renderScale_ = std::clamp(scale, 0.25f, 1.0f);
}

glm::ivec2 SdlFrontEnd::viewSize() const {
    return {std::max(1, static_cast<int>(std::lround(drawableWidth_ * renderScale_))),
            std::max(1, static_cast<int>(std::lround(drawableHeight_ * renderScale_)))};
}

void SdlFrontEnd::prepareScene() {
    SDL_GL_MakeCurrent(window_, context_);
    const glm::ivec2 size = viewSize();
    const Uint64 begin = SDL_GetPerformanceCounter();
    scene_.prepare(size.x, size.y);
    scenePrepared_ = true;
    // Timed apart, the preparing counts with the view it is for.
    if (timingParts_) {
        partTimes_.view += static_cast<double>(SDL_GetPerformanceCounter() - begin) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    }
}

bool SdlFrontEnd::drawViewApart() {
    // Worked out by drawFrame already, at the view's size.
    const glm::ivec2 size = viewSize();
    if (!scaledView_.begin(size.x, size.y)) return false;
    scenePrepared_ = false;
    scene_.submit();
    markPart(partTimes_.view);
    return true;
}

void SdlFrontEnd::drawScene(GLuint screen, bool viewDrawn) {
    if (!viewDrawn && !drawViewApart()) {
        scenePrepared_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, screen);
        scene_.render(drawableWidth_, drawableHeight_);
        markPart(partTimes_.view);
        return;
    }
    scaledView_.finish(drawableWidth_, drawableHeight_, screen);
    if (viewCopyApart_) glFlush();
}

void SdlFrontEnd::timeParts(bool on) {
    timingParts_ = on;
    partTimes_ = PartTimes{};
}

void SdlFrontEnd::markPart(double& part) {
    if (!timingParts_) return;
    glFinish();
    const Uint64 now = SDL_GetPerformanceCounter();
    part += static_cast<double>(now - partMark_) / static_cast<double>(SDL_GetPerformanceFrequency());
    partMark_ = now;
}

void SdlFrontEnd::drawFrame() {
    SDL_GL_MakeCurrent(window_, context_);
    if (timingParts_) {
        glFinish();
        partMark_ = SDL_GetPerformanceCounter();
        ++partTimes_.frames;
    }
    // The widgets' picture of a stand is made when the scene is worked out.
    if (!scenePrepared_) prepareScene();
    // The HUD is gathered and sent before the 3D view: a driver that runs GL on a thread of its
    // own then takes the HUD's vertices while that thread is free, instead of waiting for it to
    // finish the view first.
    ui_.begin(drawableWidth_, drawableHeight_);
    drawBrightness();
    drawBillboards(ui_, drawableWidth_, drawableHeight_);
    ui_.drawWidgets();
    const ConsoleView& console = ConsoleView::get();
    if (console.visible) drawConsole(ui_, console, drawableWidth_, drawableHeight_);
    if (showFrameTimes_) drawFrameTimes(ui_, frameTimeLines(), drawableWidth_, drawableHeight_);
    if (suspended()) drawPaused(ui_, drawableWidth_, drawableHeight_);
    if (!notice().empty()) drawNotice(ui_, notice(), drawableWidth_, drawableHeight_);
    markPart(partTimes_.hud);
    // Without the presenter, a view drawn into a buffer of its own goes to the rasteriser before
    // the last frame is shown: that frame's copy up has already read the buffer, and the
    // rasteriser then works on through the swap instead of waiting for this view to be sent.
    const bool viewDrawn = !presenter_.running() && drawViewApart();
    if (viewDrawn) glFlush();
    // The last frame goes to the screen only now: without the presenter the swap waits for the
    // rasteriser to finish it, and by now it has had the gathering's time too.
    presentPending();
    ui_.send();
    markPart(partTimes_.hud);
    // Into a picture of the presenter's when it runs, else straight to the window.
    const GLuint screen = presenter_.running() ? presenter_.beginFrame(drawableWidth_, drawableHeight_) : 0;
    frameInPicture_ = screen != 0;
    drawScene(screen, viewDrawn);
    markPart(partTimes_.upscale);
    ui_.draw();
    markPart(partTimes_.hud);
    lastUiDraws_ = ui_.drawCalls();
}

void SdlFrontEnd::writeTimedScreenshot() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "cryptwake-%Y%m%d-%H%M%S.png", &local);
    const std::string path = screenshotFolder() + "/" + name;
    std::string why;
    if (writePng(path, captureFramebuffer(drawableWidth_, drawableHeight_), &why)) {
        Log::info("screenshot " + path);
        showNotice("Screenshot saved: " + path);
    } else {
        Log::warn("screenshot: " + why);
        showNotice("Screenshot failed: " + why);
    }
}

void SdlFrontEnd::render() {
    if (window_ == nullptr) return;
    audio_.update();
    if (minimized_) return;  // nothing to see
    // What each camera sees, and the widgets, are worked out while the last frame is still being
    // rasterised; then that frame goes to the screen (its rasterising ran on while the game
    // stepped, as a GPU driver keeps one frame in flight) and this one is drawn.
    prepareScene();
    drawFrame();
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        writeTimedScreenshot();
    }
    glFlush();  // starts the rasterising now; shown at the next render
    presentPending_ = true;
}

void SdlFrontEnd::presentPending() {
    if (!presentPending_) return;
    presentPending_ = false;
    if (timingParts_) {
        glFinish();
        partMark_ = SDL_GetPerformanceCounter();
    }
    if (frameInPicture_) {
        presenter_.show();
    } else {
        SDL_GL_SwapWindow(window_);
    }
    markPart(partTimes_.present);
}

Capture SdlFrontEnd::capture() {
    if (window_ == nullptr) return {};
    drawFrame();
    return captureFramebuffer(drawableWidth_, drawableHeight_);
}

void SdlFrontEnd::waitShown() {
    if (presenter_.running()) presenter_.waitShown();
}

bool SdlFrontEnd::screenshot(const std::string& path) {
    if (window_ == nullptr) {
        Log::warn("screenshot " + path + ": no window");
        return false;
    }
    // The back buffer is undefined once shown: draw the same state again and read that.
    std::string why;
    if (!writePng(path, capture(), &why)) {
        Log::warn("screenshot: " + why);
        return false;
    }
    return true;
}

float SdlFrontEnd::pace() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (Time::targetFrameRate > 0) {
        sleepUntil(lastPace_ + static_cast<Uint64>(freq / Time::targetFrameRate));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double took = static_cast<double>(now - lastPace_) / freq;
    lastPace_ = now;
    clock_ += took;
    stats_.add(took);
    return std::min(static_cast<float>(took), kMaxFrameSeconds);
}

} // namespace platform::sdl

namespace platform {

std::unique_ptr<FrontEnd> createFrontEnd() { return std::make_unique<sdl::SdlFrontEnd>(); }

void showStartFailure(const std::string& message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Cryptwake cannot start", message.c_str(), nullptr) != 0) {
        Log::warn(std::string("no message box: ") + SDL_GetError());
    }
}

} // namespace platform
