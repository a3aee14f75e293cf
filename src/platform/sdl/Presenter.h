#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sdl/Gl.h"

struct SDL_Window;

namespace platform::sdl {

/// Shows the finished frames from a thread of its own, through a second GL context that shares the
/// game's textures. A software rasteriser's swap waits for all the drawing asked so far and then
/// copies the picture out, so with the swap on the game's own context every frame ends in a full
/// stop, and the driver and the rasterisers take turns. Here each frame is drawn into a picture of
/// its own and handed over instead: the next one is drawn while this one is finished and shown.
/// Two pictures take turns, so the game is at most one frame ahead of the screen.
///
/// Only for a software rasteriser, which takes the drawing of all contexts in the order it is
/// sent. A fence would tell this thread when a picture is drawn, but making one waits for the
/// driver's own thread (where it has one) to take every call made so far: the game stopped there
/// each frame. Instead the game writes the frame's number into a small buffer both contexts share,
/// after its drawing and a flush; once this thread reads that number, the drawing is on its way
/// to the rasteriser, and the copy sent after it is drawn after it.
class Presenter {
public:
    Presenter() = default;
    ~Presenter() { stop(); }
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    /// Makes the showing context and its thread. The game's context (current on this thread) is
    /// current again afterwards. False, with the reason, when either cannot be made.
    bool start(SDL_Window* window, void* gameContext, bool es, std::string* error);
    /// Ends the thread and frees the pictures and the showing context; the game's context must be
    /// current. Nothing waiting to be shown is lost on the way: the thread shows it first.
    void stop();
    bool running() const { return thread_.joinable(); }

    /// Binds a picture of `width` x `height` pixels to draw the next frame into, and returns its
    /// framebuffer, which stands in for the screen. Waits while the thread still shows that picture.
    /// 0 when no picture of that size can be made (then draw to the screen and swap as usual).
    GLuint beginFrame(int width, int height);
    /// Hands the picture drawn since `beginFrame` to the thread, to be shown once it is drawn.
    void show();
    /// Waits until every picture handed over has been shown.
    void waitShown();
    /// The thread's swap interval (0 none, 1 with the display, -1 adaptive); false when refused.
    bool setSwapInterval(int interval);

private:
    struct Picture {
        GLuint framebuffer = 0;
        GLuint color = 0;
        int width = 0;
        int height = 0;
        std::uint32_t frame = 0;  // handed over: sent to the rasteriser once the mark reaches this
        bool held = false;        // the thread has it, or is about to
    };
    void run();
    /// On the thread: waits until the driver has taken the game's drawing of `p`, copies it to the
    /// screen and swaps.
    void showPicture(Picture& p, GLuint vao, GLuint markCopy);
    /// On the thread: the last frame whose drawing the driver has taken, as the mark says, read
    /// through the thread's own buffer `markCopy`.
    std::uint32_t markedFrame(GLuint markCopy);
    static bool make(Picture& p, int width, int height, bool es);
    static void free(Picture& p);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // the showing one (SDL_GLContext)
    bool es_ = false;
    Picture pictures_[2];
    GLuint mark_ = 0;              // a buffer shared by both contexts: the number of the last frame taken
    std::uint32_t lastFrame_ = 0;  // numbers the frames handed over
    int drawing_ = -1;  // given out by beginFrame
    int next_ = 0;      // the one beginFrame gives out next

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> queue_;  // handed over, not yet taken by the thread
    bool stopping_ = false;
    bool ready_ = false;  // the thread has made its context current and its program
    std::string failure_;
    int askedInterval_ = 0;
    bool intervalAsked_ = false;
    bool intervalTaken_ = false;
};

} // namespace platform::sdl
