#pragma once

namespace platform::sdl {

/// While it lives, whatever the process writes to stderr goes nowhere; the old stderr comes back
/// when it goes. For library calls known to print noise the player has no use for.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;  // a copy of the real stderr, or -1 when it could not be silenced
};

} // namespace platform::sdl
