#pragma once
#include <string>
#include <vector>

/// The command line of `cryptwake`.
struct Options {
    std::string home;        // --home DIR ("" = the default data folder)
    std::string settingsFile;  // --settings FILE ("" = the default in the configuration folder)
    bool haveSeed = false;   // --seed N
    unsigned long long seed = 0;
    std::string lang;        // --lang CODE
    int edition = 0;         // --edition 10|11 (0 = the build's)
    bool headless = false;   // --headless
    int frames = -1;         // --frames N (-1 = run until closed)
    std::string exec;        // --exec "cmd; cmd"
    int width = 1280;        // --windowed WxH
    int height = 720;
    bool fullscreen = false;  // --fullscreen
    bool haveWindowMode = false;  // --windowed or --fullscreen was given (over the settings)
    bool runUnfocused = false;  // --run-unfocused
    std::string screenshot;  // --screenshot FILE
    std::string checkData;   // --check-data DIR
    bool frameStats = false;  // --frame-stats
    float renderScale = 0;   // --render-scale auto|X (0 = automatic)
    bool haveRenderScale = false;
    bool autoplay = false;   // --autoplay: the game plays itself
    int chapter = 0;         // --chapter N: the chapter autoplay plays (0 = the next one to clear)
    bool keepPlaying = false;  // --keep-playing: autoplay goes on past the chapter (soak runs)
    bool autoplayStick = false;  // --stick: autoplay walks with the game controller's left stick
    std::string record;      // --record FILE
    std::string replay;      // --replay FILE
    bool help = false;       // --help, -h
    bool version = false;    // --version
};

/// Lowest 3D view scale per side a player may ask for.
constexpr float kMinRenderScale = 0.25f;
/// A render scale from 0.25 to 1; false for anything else.
bool parseRenderScale(const std::string& text, float& out);

/// The codes --lang knows, as the usage and the warning list them.
constexpr const char* kLanguageCodes = "en, zh, zh_TW, ja, ru, es, pt, de, fr";
/// An unknown --lang code falls back to English: returns the warning naming the known codes
/// ("" when the code is known or none was given).
std::string settleLanguage(Options& options);

/// Reads the arguments. False, with a one-line `error`, for an unknown option or a bad value.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
/// The usage text, one line per option.
std::string optionsUsage();
/// "cryptwake X.Y.Z" and a newline, for --version.
std::string versionText();
/// True when a start that cannot go on should also show its message in a window: the player
/// started the game from a desktop (a window is wanted and stderr goes to no terminal), and
/// no script runs it (scripts and tests bound the run with --frames).
bool wantsMessageBox(const Options& options, bool stderrIsTerminal);
