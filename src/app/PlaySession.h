#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "autoplay/Replay.h"

class AutoPlayer;

/// What drives a run beside the player's own hands: the autoplay player, the recorder and the
/// replay. The main loop asks it before and after every frame.
class PlaySession {
public:
    PlaySession();
    ~PlaySession();

    /// For --replay: reads the file's start and takes the options it fixes (seed, edition,
    /// language, screen, --exec); the run plays in a scratch home holding the recorded profile,
    /// so the player's own profile is never touched. `home` receives that folder.
    bool openReplay(Options& options, std::string& home, std::string& error);
    /// Once the preferences are open and the game is registered: starts the recording and the
    /// autoplay player, seeds the generator and fixes the clock.
    bool begin(const Options& options, const std::string& home, std::string& error);
    /// Before a frame runs: the autoplay player's input or the replay's step. False: stop.
    bool beforeFrame(float& dt);
    /// After the frame: the check of the second. False: stop.
    bool afterFrame();
    /// Closes the recording and says how the replay went; the exit code the run ends with (0 ok).
    int finish();

private:
    void typeLine(const std::string& line);
    std::unique_ptr<AutoPlayer> autoplay_;
    ReplayRecorder recorder_;
    std::unique_ptr<ReplayPlayer> replay_;
    std::string replayHome_;
    double replayEpoch_ = 0;
};
