#include "platform/sdl/Presenter.h"

#include <SDL.h>

#include "platform/sdl/ScaledView.h"

namespace platform::sdl {
namespace {

constexpr GLuint64 kWaitSlice = 1000000000;  // ns: the wait for a frame's drawing goes a second at a time

} // namespace

bool Presenter::start(SDL_Window* window, void* gameContext, bool es, std::string* error) {
    stop();
    window_ = window;
    es_ = es;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    context_ = SDL_GL_CreateContext(window);  // current on this thread now
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    const std::string why = context_ == nullptr ? std::string("no second GL context: ") + SDL_GetError() : "";
    SDL_GL_MakeCurrent(window, gameContext);
    if (context_ == nullptr) {
        if (error != nullptr) *error = why;
        return false;
    }
    stopping_ = false;
    ready_ = false;
    failure_.clear();
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_ || !failure_.empty(); });
    if (failure_.empty()) return true;
    if (error != nullptr) *error = failure_;
    lock.unlock();
    stop();
    return false;
}

void Presenter::stop() {
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    for (Picture& p : pictures_) free(p);
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    queue_.clear();
    drawing_ = -1;
    next_ = 0;
}

bool Presenter::make(Picture& p, int width, int height, bool es) {
    free(p);
    // In the screen's own order (BGRA, unsized; ES knows only RGBA), and read pixel for pixel: the
    // copy to the screen then stays on a software rasteriser's fast path.
    p.color = makeTargetTexture(width, height, GL_RGBA, es ? GL_RGBA : GL_BGRA, GL_NEAREST);
    glGenFramebuffers(1, &p.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.color, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        free(p);
        return false;
    }
    p.width = width;
    p.height = height;
    return true;
}

void Presenter::free(Picture& p) {
    if (p.drawn != nullptr) glDeleteSync(p.drawn);
    if (p.framebuffer != 0) glDeleteFramebuffers(1, &p.framebuffer);
    if (p.color != 0) glDeleteTextures(1, &p.color);
    p = Picture{};
}

GLuint Presenter::beginFrame(int width, int height) {
    if (!running()) return 0;
    Picture& p = pictures_[next_];
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&p] { return !p.held; });
    }
    if ((p.width != width || p.height != height) && !make(p, width, height, es_)) {
        drawing_ = -1;
        return 0;
    }
    drawing_ = next_;
    next_ = 1 - next_;
    glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    return p.framebuffer;
}

void Presenter::show() {
    if (drawing_ < 0) return;
    Picture& p = pictures_[drawing_];
    p.drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the fence is on its way, so the other context can wait for it
    {
        const std::lock_guard lock(mutex_);
        p.held = true;
        queue_.push_back(drawing_);
    }
    changed_.notify_all();
    drawing_ = -1;
}

void Presenter::waitShown() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !pictures_[0].held && !pictures_[1].held; });
}

bool Presenter::setSwapInterval(int interval) {
    if (!running()) return false;
    std::unique_lock lock(mutex_);
    askedInterval_ = interval;
    intervalAsked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !intervalAsked_; });
    return intervalTaken_;
}

void Presenter::run() {
    std::string why;
    GLuint program = 0;
    GLuint vao = 0;
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        why = SDL_GetError();
    } else {
        // Debug messages given as they happen keep a driver from running this context's GL on a
        // thread of its own. This thread makes a few calls a frame and two of them wait, so a
        // driver's thread in between only adds hand-overs: the fight ran 1-13 % faster without.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        program = buildCopyProgram(es_, &why);
    }
    if (program != 0) {
        glGenVertexArrays(1, &vao);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "u_scene"), 0);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        SDL_GL_SetSwapInterval(0);  // as the game's own context starts
    }
    {
        const std::lock_guard lock(mutex_);
        if (program == 0) {
            failure_ = "the thread that shows the frames: " + why;
        } else {
            ready_ = true;
        }
    }
    changed_.notify_all();
    while (program != 0) {
        int index = -1;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || stopping_ || intervalAsked_; });
            if (intervalAsked_) {
                intervalTaken_ = SDL_GL_SetSwapInterval(askedInterval_) == 0;
                intervalAsked_ = false;
                changed_.notify_all();
                continue;
            }
            if (queue_.empty()) break;  // stopping, and everything handed over is shown
            index = queue_.front();
            queue_.pop_front();
        }
        showPicture(pictures_[index], vao);
        {
            const std::lock_guard lock(mutex_);
            pictures_[index].held = false;
        }
        changed_.notify_all();
    }
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    if (program != 0) glDeleteProgram(program);
    SDL_GL_MakeCurrent(window_, nullptr);
}

void Presenter::showPicture(Picture& p, GLuint vao) {
    // The picture is the thread's until it is let go: the game's thread does not touch it meanwhile.
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED) waited = glClientWaitSync(p.drawn, 0, kWaitSlice);
    glDeleteSync(p.drawn);
    p.drawn = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, p.width, p.height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p.color);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    SDL_GL_SwapWindow(window_);
}

} // namespace platform::sdl
