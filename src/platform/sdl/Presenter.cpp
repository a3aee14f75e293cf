#include "platform/sdl/Presenter.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

#include "platform/sdl/ScaledView.h"

namespace platform::sdl {
namespace {

// How often the thread looks at the mark while it waits: the driver's thread takes a frame's last
// calls within a millisecond or two, and looking costs a few microseconds.
constexpr auto kMarkPoll = std::chrono::microseconds(20);
constexpr auto kMarkPatience = std::chrono::seconds(2);  // longer than any frame, the first ones too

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
    // Made here, so the game's context knows it; the showing one shares it.
    glGenBuffers(1, &mark_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, mark_);
    lastFrame_ = 0;
    glBufferData(GL_COPY_WRITE_BUFFER, sizeof lastFrame_, &lastFrame_, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    glFlush();  // the buffer exists for the other context before its thread looks at it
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
    if (mark_ != 0) glDeleteBuffers(1, &mark_);
    mark_ = 0;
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
    glFlush();  // the drawing goes to the rasteriser before the mark is written
    p.frame = ++lastFrame_;
    glBindBuffer(GL_COPY_WRITE_BUFFER, mark_);
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, sizeof p.frame, &p.frame);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    glFlush();  // and the mark is on its way too, not left in a queue of calls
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
    GLuint markCopy = 0;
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
        glGenBuffers(1, &markCopy);
        glBindBuffer(GL_COPY_WRITE_BUFFER, markCopy);
        glBufferData(GL_COPY_WRITE_BUFFER, sizeof(std::uint32_t), nullptr, GL_STREAM_READ);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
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
        showPicture(pictures_[index], vao, markCopy);
        {
            const std::lock_guard lock(mutex_);
            pictures_[index].held = false;
        }
        changed_.notify_all();
    }
    if (markCopy != 0) glDeleteBuffers(1, &markCopy);
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    if (program != 0) glDeleteProgram(program);
    SDL_GL_MakeCurrent(window_, nullptr);
}

std::uint32_t Presenter::markedFrame(GLuint markCopy) {
    // Copied into a buffer of this thread's own and read there. Mapping the shared one would make
    // the game's write fail while it is mapped, and ES cannot read a buffer back otherwise.
    std::uint32_t frame = 0;
    glBindBuffer(GL_COPY_READ_BUFFER, mark_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, markCopy);
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, sizeof frame);
    if (const void* m = glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, sizeof frame, GL_MAP_READ_BIT); m != nullptr) {
        std::memcpy(&frame, m, sizeof frame);
        glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return frame;
}

void Presenter::showPicture(Picture& p, GLuint vao, GLuint markCopy) {
    // The picture is the thread's until it is let go: the game's thread does not touch it meanwhile.
    // The numbers wrap: a frame is taken when the mark is not behind it. A mark that never comes
    // (the game's write refused) costs one frame shown early, never a game stuck waiting for it.
    const auto giveUp = std::chrono::steady_clock::now() + kMarkPatience;
    while (static_cast<std::int32_t>(markedFrame(markCopy) - p.frame) < 0 &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kMarkPoll);
    }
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
