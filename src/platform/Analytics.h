#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// The analytics service: events by name, no parameters. The game reaches it only through
/// `Analytics::instance()`. The local stand-in appends one line per event,
/// {"time": seconds since the epoch, "name": event name}, to analytics.jsonl in the home folder
/// (no file when no home folder is open) and keeps the names of this run in `sent()`.
class Analytics {
public:
    virtual ~Analytics() = default;

    static Analytics& instance();
    /// Puts another service in place (none: the local stand-in again). Not owned.
    static void install(Analytics* service);

    /// Sends one event. May throw when the service fails; the game's caller catches.
    virtual void logEvent(const std::string& name) = 0;
    /// The service's own name for its predefined login event.
    virtual std::string loginEventName() const = 0;
};

/// The stand-in: a line per event in HOME/analytics.jsonl.
class LocalAnalytics : public Analytics {
public:
    void logEvent(const std::string& name) override;
    std::string loginEventName() const override { return "login"; }

    /// The events sent since start (or the last `clearSent`), oldest first.
    const std::vector<std::string>& sent() const { return sent_; }
    void clearSent() { sent_.clear(); }
    /// Makes every following `logEvent` throw (tests of the game's error handling).
    bool failing = false;

private:
    std::vector<std::string> sent_;
};

/// The stand-in the game uses unless another service is installed.
LocalAnalytics& localAnalytics();

} // namespace platform
