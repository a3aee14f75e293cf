#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

/// A fresh folder under the system's temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

/// What a shell command printed (its output and errors together) and its exit code (-1 when
/// it did not exit by itself).
struct CommandRun {
    int exitCode = -1;
    std::string output;
};
CommandRun runCommand(const std::string& command);

/// Resets the engine, the clock and the input to a clean state (call in every fixture's SetUp).
void resetEngine();

/// Registers the components of every folder below the screen (no HUD, no popups): a scene that
/// needs no screen loads, and the fight, the world and the profile talk into empty ports.
void registerBelowScreen();

/// Starts the real game headless on the shipped assets with `home` as its home folder: the logo
/// scene loads at the end of the first frame, as when the program starts. A new player's
/// introduction is tapped through the moment it shows, unless `tapThroughIntro` is false.
void bootGame(const std::string& home, bool tapThroughIntro = true);
/// `bootGame`, then through the hall into the first floor of chapter 1 with the console's world
/// and player commands registered, as the fight tests start. False when it does not arrive.
bool bootIntoChapterOne(const std::string& home);
/// Ends the run: every object goes (the root logs "game over"), the store is closed.
/// (These two link only into the tests that link the whole program.)
void stopGame();

} // namespace testing_support
