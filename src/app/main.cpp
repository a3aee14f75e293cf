/*
 * Starts the game, runs its frames and shuts it down. The exit code is 2 for a bad command line, 3
 * for changes that could not be saved and 1 for a failed start, recording or replay. Start order
 * matters: a replay picks the home folder first, then come log, profile, edition and settings,
 * then the window, then the session, and only then the first scene. runLoop takes queued commands,
 * session, engine and drawing in turn until something asks to stop. The last changes are saved
 * before engine, window and profile are closed, in that order.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Components.h"
#include "app/DesktopSettings.h"
#include "app/FrameWork.h"
#include "app/Options.h"
#include "app/PlaySession.h"
#include "core/Console.h"
#include "core/DEF.h"
#include "core/Languages.h"
#include "core/Root.h"
#include "core/SharedState.h"
#include "data/DataCheck.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/UserSettings.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"

using platform::Engine;

namespace {

/// A player who started the game from a desktop menu sees no terminal: the reason a start cannot
/// go on is shown in a message box as well.
void showOnDesktop(const Options& options, const std::string& message) {
#ifdef CRYPTWAKE_HAVE_SDL
    if (wantsMessageBox(options, isatty(STDERR_FILENO) != 0)) platform::showStartFailure(message);
#else
    (void)options;
    (void)message;
#endif
}

int fail(const Options& options, const std::string& message) {
    std::cerr << "cryptwake: " << message << "\n";
    showOnDesktop(options, message);
    return 1;
}

FrameWork frameWork;  // --frame-stats

/// The first scene holds the root, the player and the HUD: without it there is no game.
bool firstSceneFailed() {
    // All three tests are needed: an error once another scene is active does not end the run, and
    // neither does one while a scene is still waiting to load.
    return Engine::activeSceneName() == "logo" && !Engine::sceneLoadError().empty() && Engine::pendingSceneName().empty();
}

/// Runs frames until the window closes, `quit`, `frames` frames have passed, the session ends
/// (autoplay done, replay over) or the first scene cannot be built.
void runLoop(platform::FrontEnd* window, int frames, PlaySession& session) {
    using Clock = std::chrono::steady_clock;
    // The lower limit of 1 avoids a division by zero; a target of 60 gives about 0.0167 seconds.
    float dt = 1.0f / static_cast<float>(std::max(1, platform::Time::targetFrameRate));
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        const Clock::time_point began = Clock::now();
        if (window != nullptr) {
            if (!window->pumpEvents()) break;
            const bool away = window->suspended();
            platform::AudioListener::paused = away;
            // Frames go on with no time passing, so the window still answers events and is still
            // drawn.
            if (away) dt = 0;  // paused while minimised or unfocused
        }
        Console::runQueued();
        if (Engine::quitRequested()) break;
        // Without a window nothing paces the loop or measures a step, so each frame gets one from
        // the target rate, whatever beforeFrame did to dt in the last frame.
        if (window == nullptr) dt = 1.0f / static_cast<float>(std::max(1, platform::Time::targetFrameRate));
        if (!session.beforeFrame(dt)) break;
        Engine::frame(dt);
        if (!session.afterFrame()) break;
        if (Engine::quitRequested() || firstSceneFailed()) break;
        if (window != nullptr) window->render();
        // The pacing wait is not the frame's work.
        frameWork.add(std::chrono::duration<double>(Clock::now() - began).count());
        if (window != nullptr) dt = window->pace();
    }
}

platform::FrontEnd* shownWindow = nullptr;  // for the console's renderscale
const char* kRenderScaleKey = "renderScale";  // the preference older builds kept it in: "auto" or a number

/// The stored or asked-for 3D view scale: the option first, then the settings file, then the
/// preference an older build kept, else automatic.
float chosenRenderScale(const Options& options) {
    // Here 0 means automatic. A given --render-scale wins even when it says auto, which also skips
    // the older preference.
    if (options.haveRenderScale) return options.renderScale;
    if (platform::UserSettings::get("renderScale") != "auto") return DesktopSettings::renderScale();
    float stored = 0;
    const std::string text = platform::Preferences::getString(kRenderScaleKey, "auto");
    if (text != "auto" && !parseRenderScale(text, stored)) {
        platform::Log::warn("preference renderScale '" + text + "' is not auto or 0.25 to 1: automatic");
        return 0;
    }
    return stored;
}

void renderScaleCommand(const std::vector<std::string>& args) {
    if (shownWindow == nullptr) {
        Console::print("renderscale: no window");
        return;
    }
    if (!args.empty()) {
        std::string error;
        // False means a refused value, while true with an error text means the value was taken but
        // not kept for later runs.
        if (args.size() != 1 || !platform::UserSettings::set("renderScale", args[0], &error)) {
            Console::print("renderscale: give auto or a scale from 0.25 to 1");
            return;
        }
        if (!error.empty()) Console::print("renderscale: not kept: " + error);
    }
    // to_string gives six decimals and the cut leaves two, so 0.5 shows as 0.50. The scale in use
    // comes first and the setting follows in brackets, as in "0.50 (auto)".
    Console::print("renderscale " + std::to_string(shownWindow->renderScale()).substr(0, 4) + " (" +
                   platform::UserSettings::get("renderScale") + ")");
}

void frameStatsCommand(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "reset") {
        frameWork.reset();
        Console::print("frame-stats: counting again");
        return;
    }
    Console::print(frameWork.summary());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "cryptwake: " << error << "\n" << optionsUsage();
        return 2;
    }
    // Reached only when all arguments parsed, so --help beside an unknown option still ends with
    // the error.
    if (options.help) {
        std::cout << optionsUsage();
        return 0;
    }
    if (options.version) {
        std::cout << versionText();
        return 0;
    }
    // Leaves before assets, profile or log are touched, so the tables can be checked without them.
    if (!options.checkData.empty()) return DataCheck::run(options.checkData, std::cout);
    // Comes before openReplay, which puts the recorded language in place. The warning goes to
    // stderr now and to the log once that has its file.
    const std::string languageWarning = settleLanguage(options);
    if (!languageWarning.empty()) std::cerr << "cryptwake: " << languageWarning << "\n";

    if (!platform::Resources::locateAssets(&error)) return fail(options, error);
    // Declared before the window, so it is destroyed after it. Its destructor removes a replay's
    // scratch folder, which at a normal end happens after the profile in it is closed.
    PlaySession session;
    std::string home = options.home.empty() ? platform::Preferences::defaultHomeDir() : options.home;
    if (!options.replay.empty() && !session.openReplay(options, home, error)) return fail(options, error);
    // The log first, so what opening the preferences had to repair is in it.
    std::error_code madeHome;
    std::filesystem::create_directories(home, madeHome);
    platform::Log::setFile(home + "/cryptwake.log");
    if (!platform::Preferences::open(home, &error)) return fail(options, error);
    platform::ConsoleView::get().history.load(home + "/console_history");
    platform::Log::info("cryptwake " CRYPTWAKE_VERSION ", assets " + platform::Resources::assetsDir());
    if (!languageWarning.empty()) platform::Log::warn(languageWarning);
    registerGame();
    SharedState::resetAll();  // before the options below set the edition
    if (options.haveSeed) platform::Random::seed(options.seed);
    platform::Device::setLanguageCode(Languages::choose(
        options.lang, platform::Preferences::getString(Languages::PREF_KEY), platform::Device::systemLocale()));
    if (options.edition != 0) DEF::GAME_VERSION = options.edition;
    // Takes the edition, so it must follow the line above. A failed load is logged and the run
    // goes on.
    if (!platform::Settings::load(DEF::GAME_VERSION, &error)) platform::Log::error(error);
    platform::Device::setScreenSize(options.width, options.height);

    Console::add("renderscale", "renderscale [auto|X]",
                 "3D view resolution per side, 0.25 to 1, kept for later runs (auto: lower on a software renderer)",
                 renderScaleCommand);
    Console::add("framestats", "framestats [reset]", "frame work percentiles so far; reset starts the count again",
                 frameStatsCommand);

    DesktopSettings::Given given;
    given.language = !options.lang.empty();
    given.fullscreen = given.windowSize = options.haveWindowMode;
    given.renderScale = options.haveRenderScale;
    // No window exists yet, but its size, mode and scale are read from these settings below, so
    // they are installed first and attach hands over the window later.
    DesktopSettings::install(nullptr, options.settingsFile.empty() ? platform::UserSettings::defaultPath() : options.settingsFile,
                             given);

    std::unique_ptr<platform::FrontEnd> window;
#ifdef CRYPTWAKE_HAVE_SDL
    if (!options.headless) {
        window = platform::createFrontEnd();
        platform::WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        w.fullscreen = options.fullscreen;
        if (!options.haveWindowMode) {
            // The window opens as the player left it.
            DesktopSettings::parseSize(platform::UserSettings::get("resolution"), w.width, w.height);
            w.fullscreen = platform::UserSettings::get("fullscreen") == "on";
        }
        w.pauseWhenUnfocused = !options.runUnfocused;
        w.renderScale = chosenRenderScale(options);
        if (!window || !window->open(w, &error)) {
            return fail(options, "cannot open a window (" + error + "); run with --headless to play without one");
        }
        shownWindow = window.get();
        DesktopSettings::attach(window.get());
    }
#else
    if (!options.headless) platform::Log::info("built without a window: running headless");
#endif

    // Comes after the edition, screen size and settings path that a recording copies are in force,
    // and before the first scene, so that scene already loads under the fixed clock.
    if (!session.begin(options, home, error)) return fail(options, error);
    if (!Engine::loadScene("logo")) return fail(options, "the logo scene is missing from " + platform::Resources::assetsDir());
    // Runs at the top of the first frame. In a replay the text comes from the recording.
    if (!options.exec.empty()) Console::queue(options.exec);
    runLoop(window.get(), options.frames, session);
    if (firstSceneFailed()) {
        const std::string why = Engine::sceneLoadError();
        Engine::shutdown();
        platform::Preferences::close();
        return fail(options, why);
    }
    if (options.frameStats) std::cout << frameWork.summary() << std::endl;
    const int sessionCode = session.finish();

    // Must come before the window is destroyed. A failed write is logged and leaves the exit code
    // alone.
    if (window && !options.screenshot.empty() && !window->screenshot(options.screenshot)) {
        platform::Log::error("cannot write the screenshot " + options.screenshot);
    }
    // What the player did last is on disk before the program goes.
    int exitCode = 0;
    // A run with a startup error does not save. Otherwise it saves when changes wait or an earlier
    // save had trouble; the call stands last so that it is made only then.
    if (Root::startupError.empty() && (StoreManager::saveFlag || !StoreManager::saveProblem.empty()) &&
        !StoreManager::saveByRoot()) {
        // The run ends with its last changes unsaved: say so, and not with success.
        const std::string why = platform::Preferences::lastError().empty() ? "the profile could not be encoded" : platform::Preferences::lastError();
        std::cerr << "cryptwake: the last changes were not saved (" << why << "); the previous save is kept\n";
        platform::Log::error("the last changes were not saved (" + why + "); the previous save is kept");
        exitCode = 3;
    }
    const std::string startupError = Root::startupError;
    Engine::shutdown();
    // Cleared before the window is destroyed, so the console command is not left with a dangling
    // pointer.
    shownWindow = nullptr;
    window.reset();
    platform::Preferences::close();
    // Lost changes outrank the session: with 3 from the save and 1 from the replay, the program
    // ends with 3.
    if (startupError.empty()) return exitCode != 0 ? exitCode : sessionCode;
    showOnDesktop(options, startupError);  // already in the log and on stderr
    return 1;
}
