#pragma once
#include <string>
#include <vector>

namespace platform {
class FrontEnd;
}

/// The player's desktop settings, each a console variable (`set NAME VALUE`, `set NAME`, `set`)
/// and (except the profile's switches) a value of the settings file: key bindings, mouse look,
/// video, frame cap, volumes, language. Applied at start-up, on every change, and again after
/// each scene load (the scenes bring their own camera and frame rate).
class DesktopSettings {
public:
    /// What the command line decided already; those settings are not applied at start-up.
    struct Given {
        bool language = false;
        bool fullscreen = false;
        bool windowSize = false;
        bool renderScale = false;
    };
    /// Declares every setting for `window` (none: headless), loads `path`, applies what it holds
    /// and registers `set`. The problems with the file go to the log and stderr.
    static void install(platform::FrontEnd* window, const std::string& path, const Given& given);
    /// The window opened: it takes the stored vsync and brightness, and keeps F11's choice.
    static void attach(platform::FrontEnd* window);
    /// Forgets the settings and puts the keys, volumes and widget size back (tests, a fresh start).
    static void reset();
    /// The console command.
    static void setCommand(const std::vector<std::string>& args);
    /// The 3D view scale the settings ask for: 0 for automatic.
    static float renderScale();
    /// Frames per second of a stored frame cap ("unlimited" is 0).
    static int frameCap(const std::string& value);
    /// "1280x720" into its sides; false for anything else.
    static bool parseSize(const std::string& text, int& width, int& height);

private:
    static void declareControls();
    static void declareVideo();
    static void declareAudio();
    static void declareProfileSwitches();
};
