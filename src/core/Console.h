#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The developer console: commands typed in the window (backquote) or given with `--exec`.
/// Every command is declared once, with its usage and help, so `help` cannot drift.
class Console {
public:
    using Handler = std::function<void(const std::vector<std::string>& args)>;
    struct Command {
        std::string name;
        std::string usage;  // e.g. "timescale X"
        std::string help;
        Handler run;
    };

    static void add(const std::string& name, const std::string& usage, const std::string& help, Handler run);
    /// Runs one line: commands separated by ";". Unknown commands print one error line and the usage.
    static void execute(const std::string& line);
    /// Queues a line to run between frames (`--exec`); `wait N` in it pauses the queue N frames.
    static void queue(const std::string& line);
    /// Runs what the queue allows this frame (called once per frame by the app).
    static void runQueued();
    static bool queueEmpty();
    /// Prints to the log and to the window's console.
    static void print(const std::string& line);
    static std::string usage();
    static const std::vector<Command>& commands();
    /// A command's number argument: a whole number, or none for anything else ("12x", "", "1e3").
    static std::optional<int> wholeNumber(const std::string& text);
    /// A finite decimal number, or none.
    static std::optional<float> finiteNumber(const std::string& text);
    /// Declares the built-in commands (status, scene, timescale, quit, help, wait).
    static void registerBuiltins();
};
