#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ConsoleHistory.h"

namespace platform {

/// What the developer console shows; the app fills it, the window draws it and feeds it keys.
struct ConsoleView {
    bool visible = false;
    std::string input;              // the line being typed
    std::deque<std::string> lines;  // newest last
    int scroll = 0;                 // lines scrolled back from the newest (0: the newest at the bottom)
    ConsoleHistory history;
    /// Runs a typed line (set by the app).
    std::function<void(const std::string&)> submit;
    /// The command names Tab completes (set by the app).
    std::function<std::vector<std::string>()> commandNames;

    /// Adds a line; a view scrolled back stays on the lines it shows.
    void print(const std::string& line);
    /// Scrolls back (positive) or forward, within the lines there are.
    void scrollBy(int lines);
    /// Enter: the typed line goes to the history and to `submit`; the view returns to the newest.
    void enter();
    /// Tab: completes the command name being typed; several matches complete to what they share
    /// and, when that adds nothing, are listed.
    void complete();
    static ConsoleView& get();
};

/// The completion of `input` among `names`: the one match and a space, or the longest start the
/// matches share. `matches` receives every name that starts with the typed word. Only the first
/// word is completed; input with a space in it comes back as it is.
std::string completeCommand(const std::string& input, const std::vector<std::string>& names,
                            std::vector<std::string>& matches);

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Off: the game keeps running while another window has the focus (it still pauses minimised).
    bool pauseWhenUnfocused = true;
    /// Resolution of the 3D view per side (the widgets stay sharp): 0.25 to 1, or 0 to let the
    /// front end choose (lower on a software rasteriser with few threads, 1 on a GPU).
    float renderScale = 1;
    std::string title = "Cryptwake";
};

/// A desktop window with a renderer, input and audio out. The game runs the same without one.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    /// Opens the window and its GL context and the audio device. False, with `error`, when it cannot.
    virtual bool open(const WindowOptions& options, std::string* error) = 0;
    /// Reads the window's events into the engine's input; false once the window was closed.
    virtual bool pumpEvents() = 0;
    /// Draws the current scene, the widgets and the console, and shows the frame.
    virtual void render() = 0;
    /// Writes the last drawn frame as PNG; false when it cannot.
    virtual bool screenshot(const std::string& path) = 0;
    /// Sleeps what is left of the frame for the target frame rate; returns the seconds the frame took.
    virtual float pace() = 0;
    /// True while minimised or unfocused: the game pauses and mutes.
    virtual bool suspended() const = 0;
    /// Asks for a 3D view scale as in `WindowOptions::renderScale` (0: automatic).
    virtual void setRenderScale(float scale) = 0;
    /// The scale the 3D view is drawn at now.
    virtual float renderScale() const = 0;

    // The settings page's video choices; a front end without them ignores them.
    virtual void setFullscreen(bool /*fullscreen*/) {}
    /// The window's size when not full screen.
    virtual void setWindowSize(int /*width*/, int /*height*/) {}
    virtual void setVsync(bool /*on*/) {}
    /// 1 as drawn; below darkens, above brightens the 3D view (0.5 to 1.5).
    virtual void setBrightness(float /*brightness*/) {}
    /// Called when the player switches full screen with a key (F11, Alt+Enter), so the choice is kept.
    std::function<void(bool fullscreen)> onFullscreenChanged;
    /// Called when the window, not full screen and not maximised, takes a size the game did not ask
    /// for (the player dragged its edge), so the next start opens it that size.
    std::function<void(int width, int height)> onWindowResized;
};

/// The desktop front end (SDL2 + OpenGL), or none in builds without it.
std::unique_ptr<FrontEnd> createFrontEnd();
/// Shows why the game cannot start in a message box with an OK button, and waits for it to be
/// closed. Works without an open window; does nothing where no box can be shown.
void showStartFailure(const std::string& message);

} // namespace platform
