#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/GameObject.h"

namespace platform {

/// A saved game opened by the cloud client. A handle serves one commit: committing closes it, and
/// the next commit needs a new `open` (reads do not close it).
struct SavedGame {
    std::string name;
    int handle = 0;  // 0: not open
};

/// The cloud saved-games service: sign-in of the local user, saved games opened by name with
/// automatic conflict resolution, read and written as bytes. Every answer arrives later, through
/// its callback, on the main thread (between frames, like a timed routine); none arrives during
/// the call itself. The game reaches the service only through `CloudGames::instance()`:
///
///     platform::CloudGames& cloud = platform::CloudGames::instance();
///     std::string error;
///     if (!cloud.activate(&error)) { /* "E02:" */ }
///     cloud.authenticate([](bool ok) { Root::inited = ok; ... });
///     cloud.open("Cloud", [](bool ok, const platform::SavedGame& game) { ... cloud.read(game, ...); });
class CloudGames {
public:
    virtual ~CloudGames() = default;

    static CloudGames& instance();
    /// Puts another service in place (none: the local stand-in again). Not owned.
    static void install(CloudGames* service);

    /// Configures the client with saved games enabled, initialises and activates it. False, with
    /// `error`, when the client cannot be set up (no answer follows then).
    virtual bool activate(std::string* error) = 0;
    /// Asks to sign in the local user; `done(true)` once signed in.
    virtual void authenticate(std::function<void(bool success)> done) = 0;
    virtual bool authenticated() const = 0;
    /// Opens the saved game `name` (an empty one when it does not exist yet). Data source: the
    /// cached copy when there is one, else the network; between conflicting copies the one with
    /// the longest play time wins. Fails when not signed in.
    virtual void open(const std::string& name, std::function<void(bool success, const SavedGame& game)> done) = 0;
    /// Starts reading the bytes of an opened saved game; an empty one reads as no bytes. False when
    /// the read cannot start (the handle is not open); no answer follows then.
    virtual bool read(const SavedGame& game, std::function<void(bool success, const std::string& bytes)> done) = 0;
    /// Starts replacing the bytes of an opened saved game, with an empty metadata change
    /// (description, play time and cover image untouched); closes the handle. False when the commit
    /// cannot start; no answer follows then.
    virtual bool commit(const SavedGame& game, const std::string& bytes, std::function<void(bool success)> done) = 0;
};

/// The stand-in: saved games are files in a "cloud" folder of the home directory, NAME.sav (the
/// bytes) and NAME.meta.json (the play time); a copy in conflict is NAME.conflict-N.sav with its
/// own NAME.conflict-N.meta.json. Answers come `delay` seconds later on the main thread; each
/// switch below makes that kind of call fail, as a player without an account or a lost network
/// would see it.
class LocalCloudGames : public CloudGames {
public:
    float delay = 0.3f;           // real seconds before each answer (they come while the game is paused too)
    bool failActivate = false;    // activate() refuses
    bool failSignIn = false;      // authenticate answers failure
    bool failOpen = false;        // open answers failure
    bool failRead = false;        // read answers failure
    bool failCommit = false;      // commit answers failure
    bool refuseRead = false;      // read cannot start
    bool refuseCommit = false;    // commit cannot start
    std::string folder;           // "" = HOME/cloud

    bool activate(std::string* error) override;
    void authenticate(std::function<void(bool success)> done) override;
    bool authenticated() const override { return signedIn_; }
    void open(const std::string& name, std::function<void(bool success, const SavedGame& game)> done) override;
    bool read(const SavedGame& game, std::function<void(bool success, const std::string& bytes)> done) override;
    bool commit(const SavedGame& game, const std::string& bytes, std::function<void(bool success)> done) override;

    void signOut() { signedIn_ = false; }
    /// Back to a fresh client: signed out, switches off, default delay, no open handles.
    void reset();
    /// Another device's copy of `name`, in conflict with the one here (tests).
    void addConflictingCopy(const std::string& name, const std::string& bytes, double playedSeconds);
    /// The stored bytes of `name`, "" when there are none (tests, console).
    std::string storedBytes(const std::string& name) const;
    /// The folder in use.
    std::string cloudFolder() const;

private:
    void later(std::function<void()> answer);
    std::map<int, std::string> openHandles_;  // handle -> saved game name
    int nextHandle_ = 1;
    bool signedIn_ = false;
    Ref<GameObject> carrier_;  // the object the delayed answers run on
};

/// The stand-in the game uses unless another service is installed.
LocalCloudGames& localCloudGames();

} // namespace platform
