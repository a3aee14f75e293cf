#pragma once
#include <functional>
#include <string>
#include <vector>

/// The one registry of resets of the game's shared (static) state. Every class with shared state
/// joins once, through its folder's registration; `resetAll` puts all of it back as a fresh
/// process has it. Start-up, the scene tests and the headless test driver call it, so nothing
/// depends on what ran before.
class SharedState {
public:
    /// Joins `reset` under `owner` (the class name); joining the same owner twice keeps the first.
    static void join(const std::string& owner, std::function<void()> reset);
    /// Runs every reset, in the order they joined.
    static void resetAll();
    /// The owners joined so far (tests, the console).
    static std::vector<std::string> owners();
};
