/*
 * Decides what feeds a run besides the player: a replay, a recording, autoplay, or the last two
 * together. openReplay must run before the profile and log are opened, because it moves them to a
 * scratch folder. begin follows once the settings, edition and screen size are in force; then
 * beforeFrame and afterFrame bracket each frame, and finish gives the exit code. A replay shuts
 * out the other two, while recorder_ gets its calls in runs without a recording as well.
 */
#include "app/PlaySession.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "autoplay/AutoPlayer.h"
#include "core/Console.h"
#include "core/DEF.h"
#include "platform/Device.h"
#include "platform/FrontEnd.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UserSettings.h"

namespace {

// A file that cannot be opened gives an empty text, which writeFile later turns back into a
// missing file.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Nothing is written for an empty text: the file is then missing, as it was when recorded.
bool writeFile(const std::string& path, const std::string& text, const std::string& what, std::string& error) {
    if (text.empty()) return true;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) error = "cannot write the recorded " + what + " into " + path;
    return static_cast<bool>(out);
}

} // namespace

// Defined here because the header only declares AutoPlayer, and unique_ptr needs the full type to
// destroy it.
PlaySession::PlaySession() = default;

PlaySession::~PlaySession() {
    // replayHome_ is set only once mkdtemp has made the folder, so remove_all has nothing else to
    // hit. The error code overload keeps a failed removal from throwing out of the destructor.
    if (replayHome_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(replayHome_, ignored);
}

bool PlaySession::openReplay(Options& options, std::string& home, std::string& error) {
    replay_ = std::make_unique<ReplayPlayer>();
    ReplayStart start;
    if (!replay_->open(options.replay, start, error)) return false;
    std::string pattern = (std::filesystem::temp_directory_path() / "cryptwake-replay-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so it needs the string's own
    // buffer.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a scratch folder for the replay in " + std::filesystem::temp_directory_path().string();
        return false;
    }
    // Set before the files are written, so the destructor clears the folder even when a write
    // fails.
    replayHome_ = home = pattern;
    // The recorded profile and settings, so the run starts as it did and neither of the
    // player's own files is read or written.
    if (!writeFile(home + "/prefs.json", start.prefs, "profile", error)) return false;
    options.settingsFile = home + "/settings.json";
    if (!writeFile(options.settingsFile, start.settings, "settings", error)) return false;
    options.haveSeed = true;
    options.seed = start.seed;
    options.edition = start.edition;
    options.lang = start.lang;
    options.width = start.width;
    options.height = start.height;
    options.exec = start.exec;
    replayEpoch_ = start.epoch;
    return true;
}

bool PlaySession::begin(const Options& options, const std::string& home, std::string& error) {
    platform::ConsoleView& view = platform::ConsoleView::get();
    if (replay_) {
        platform::Time::fixEpoch(replayEpoch_);
        // Typed lines would change what the recording did.
        view.submit = [](const std::string&) { platform::ConsoleView::get().print("the console is off while a replay plays"); };
        return true;
    }
    if (!options.record.empty()) {
        ReplayStart start;
        start.build = buildFingerprint();
        start.version = CRYPTWAKE_VERSION;
        // Without --seed a seed is drawn, so the file holds one either way. The cast widens the
        // first draw before the shift: draws of 1 and 5 give 1048576 ^ 5 = 1048581.
        start.seed = options.haveSeed ? options.seed : (static_cast<std::uint64_t>(std::random_device{}()) << 20 ^ std::random_device{}());
        platform::Random::seed(start.seed);
        start.edition = DEF::GAME_VERSION;
        start.lang = options.lang;
        start.width = platform::Device::screenWidth();
        start.height = platform::Device::screenHeight();
        start.epoch = platform::Time::systemClock();
        // The clock is fixed to the very value stored, so the replay can be fixed to the same
        // time.
        platform::Time::fixEpoch(start.epoch);
        start.exec = options.exec;
        start.prefs = readWhole(home + "/prefs.json");
        if (!platform::UserSettings::path().empty()) start.settings = readWhole(platform::UserSettings::path());
        if (!recorder_.start(options.record, start, error)) return false;
        // The lambda holds this, so the session must outlive any call to submit.
        view.submit = [this](const std::string& line) { typeLine(line); };
    }
    if (options.autoplay) {
        AutoPlayer::Settings settings;
        settings.chapter = options.chapter;
        settings.keepPlaying = options.keepPlaying;
        settings.stick = options.autoplayStick;
        settings.typeLine = [this](const std::string& line) { typeLine(line); };
        autoplay_ = std::make_unique<AutoPlayer>(settings);
    }
    return true;
}

void PlaySession::typeLine(const std::string& line) {
    platform::ConsoleView::get().print("> " + line);
    Console::execute(line);
    recorder_.noteConsole(line);
}

bool PlaySession::beforeFrame(float& dt) {
    if (replay_) return replay_->beforeFrame(dt);
    if (autoplay_) {
        // Autoplay acts before the recorder sees the frame, and a finished autoplay stops the run
        // before that frame is noted.
        autoplay_->step(dt);
        if (autoplay_->finished()) return false;
    }
    recorder_.beforeFrame(dt);
    return true;
}

bool PlaySession::afterFrame() {
    recorder_.afterFrame();
    if (replay_) return replay_->afterFrame();
    return true;
}

int PlaySession::finish() {
    // A recording that could not be finished and a failed replay both give 1; a replay merely cut
    // short leaves 0.
    int code = 0;
    std::string error;
    if (!recorder_.finish(error)) {
        std::cerr << "cryptwake: " << error << "\n";
        code = 1;
    }
    if (replay_) {
        if (replay_->message().empty()) {
            // Stopped by --frames or the window before the file ended.
            platform::Log::info("replay stopped before its end");
        } else if (replay_->failed()) {
            platform::Log::error(replay_->message());
            code = 1;
        } else {
            platform::Log::info(replay_->message());
        }
    }
    if (autoplay_) autoplay_->summary();
    return code;
}
