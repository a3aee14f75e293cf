#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/FrontEnd.h"
#include "platform/sdl/AudioOut.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/Presenter.h"
#include "platform/sdl/ScaledView.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/UIRenderer.h"
#include "platform/sdl/WindowFit.h"

struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;
struct _SDL_GameController;

namespace platform::sdl {

/// The desktop front end: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0),
/// the scene and widget renderers, mouse, keyboard and touch into the engine's input, the
/// console's keys, the sound card, pacing, screenshots and the frame-time overlay.
class SdlFrontEnd : public FrontEnd {
public:
    SdlFrontEnd() = default;
    ~SdlFrontEnd() override;
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    /// Ask for an OpenGL ES 3.0 context instead of desktop GL (set before `open`).
    bool useGles = false;
    /// Open the sound card (set before `open`; tests and benchmarks run silent).
    bool useAudio = true;

    bool open(const WindowOptions& options, std::string* error) override;
    bool pumpEvents() override;
    void render() override;
    bool screenshot(const std::string& path) override;
    float pace() override;
    bool suspended() const override;
    void setRenderScale(float scale) override;
    float renderScale() const override { return renderScale_; }
    void setFullscreen(bool fullscreen) override;
    void setWindowSize(int width, int height) override;
    void setVsync(bool on) override;
    void setBrightness(float brightness) override;
    float brightness() const { return brightness_; }

    /// Where the frames' time went since timing was switched on: each part is waited out before
    /// the next begins, so they do not overlap as in play (for the frame benchmark's split).
    struct PartTimes {
        double view = 0, upscale = 0, hud = 0, present = 0;  // seconds
        int frames = 0;
    };
    /// Starts (or stops) timing the parts afresh.
    void timeParts(bool on);
    const PartTimes& partTimes() const { return partTimes_; }

    /// Draws the current state again (without showing it) and reads it back.
    Capture capture();
    /// Returns once the frames drawn so far are on the screen (at once when they are shown as drawn).
    void waitShown();
    const SceneRenderer::Stats& sceneStats() const { return scene_.stats(); }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    bool frameTimesShown() const { return showFrameTimes_; }
    void showFrameTimes(bool shown) { showFrameTimes_ = shown; }
    const FrameStats& frameStats() const { return stats_; }
    bool audioOpen() const { return audio_.isOpen(); }
    /// Whether losing the focus pauses (as `WindowOptions::pauseWhenUnfocused`).
    void setPauseWhenUnfocused(bool pause) { pauseWhenUnfocused_ = pause; }
    /// F11 and Alt+Enter: between the window and the desktop's full screen.
    void toggleFullscreen();
    bool fullscreen() const;
    /// A line shown at the bottom of the screen for a few seconds (the F12 file name).
    void showNotice(const std::string& text);
    /// The notice on screen now, or "".
    const std::string& notice() const;

private:
    void close();
    void openAudio();
    void handleEvent(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void handleText(const char* text);
    void handleConsoleKey(int scancode, bool repeat);
    void handlePad(const SDL_Event& event);
    void openPad(int deviceIndex);
    void closePad();
    /// Relative mouse mode exactly while the game asks for it and the player can play.
    void followPointerCapture();
    void drawBrightness();
    void updateDrawableSize();
    void noteResizedByHand();
    void drawFrame();
    void presentPending();
    /// The 3D view into the buffer it is scaled up from; false where it goes straight to the screen.
    bool drawViewApart();
    /// The 3D view, brought up to `screen` (the window's framebuffer or the picture standing in for
    /// it); with `viewDrawn`, `drawViewApart` has drawn it already and only the copy up is left.
    void drawScene(GLuint screen, bool viewDrawn);
    /// The size the 3D view is drawn at: the window's, times the render scale.
    glm::ivec2 viewSize() const;
    void prepareScene();
    /// When timing parts: waits for the rasteriser, adds the seconds since the last mark to `part`.
    void markPart(double& part);
    void writeTimedScreenshot();
    std::vector<std::string> frameTimeLines();
    float toPixelsX(float windowX) const;
    float toPixelsY(float windowY) const;
    int fingerIndex(std::int64_t sdlFinger, bool allocate);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool sdlStarted_ = false;
    bool closed_ = false;
    bool minimized_ = false;
    bool pauseWhenUnfocused_ = true;
    bool focusLost_ = false;  // set by a focus-lost event: a window that never had focus (Xvfb) is not paused
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    WindowSize askedSize_;  // the last size the game opened or set the window at
    bool screenshotRequested_ = false;  // F12
    bool presentPending_ = false;       // a drawn frame waits to be shown
    bool scenePrepared_ = false;        // the scene's draws are worked out for the next drawScene
    std::string notice_;
    double noticeUntil_ = 0;  // clock_ when the notice goes
    bool showFrameTimes_ = false;       // F3
    std::vector<std::string> frameTimeText_;
    double frameTimeRefreshAt_ = 0;
    int lastUiDraws_ = 0;  // widget draws of the last frame, for the read-out
    std::uint64_t lastPace_ = 0;
    double clock_ = 0;  // seconds the front end has paced
    std::map<std::int64_t, int> fingers_;  // SDL finger ids to the small ids the game sees
    float renderScale_ = 1;  // in use for the 3D view
    float brightness_ = 1;
    _SDL_GameController* pad_ = nullptr;  // the one controller the game reads
    int padInstance_ = -1;                // its joystick instance id
    std::string glRenderer_;
    SceneRenderer scene_;
    ScaledView scaledView_;
    Presenter presenter_;           // shows the frames from its own thread, on a software rasteriser
    bool frameInPicture_ = false;   // the frame drawn last went into one of the presenter's pictures
    bool viewCopyApart_ = false;    // the view's copy up goes to the rasteriser in a pass of its own
    UIRenderer ui_;
    AudioOut audio_;
    FrameStats stats_;
    bool timingParts_ = false;
    PartTimes partTimes_;
    std::uint64_t partMark_ = 0;
};

} // namespace platform::sdl
