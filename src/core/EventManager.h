#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

/// A listener of the event dispatcher. Copies share one identity, so the copy kept by the
/// dispatcher and the copy kept by the listener's owner compare equal for removal.
class EventDelegate {
public:
    using Function = std::function<void(const void* note)>;
    EventDelegate() = default;
    explicit EventDelegate(Function f) : fn_(std::make_shared<Function>(std::move(f))) {}

    void operator()(const void* note) const {
        if (fn_ && *fn_) (*fn_)(note);
    }
    bool operator==(const EventDelegate& other) const { return fn_ == other.fn_; }
    explicit operator bool() const { return fn_ && *fn_; }

private:
    std::shared_ptr<Function> fn_;
};

/// The game's one event dispatcher: event types map to ordered chains of listeners.
class EventManager {
public:
    /// The player values changed; the HUD refreshes.
    static constexpr int EVENT_REF_USER_INFO = 0;

    static EventManager& getInstance();

    void addEventListener(int type, const EventDelegate& listener);
    /// Removes the last occurrence of `listener`; the chain stays, possibly empty.
    void removeEventListener(int type, const EventDelegate& listener);
    /// Removes the chain of `type` altogether.
    void removeEventListener(int type);
    void dispatchEvent(int type, const void* note);
    void dispatchEvent(int type);
    /// Whether `type` has a chain (an empty one counts).
    bool hasEventListener(int type) const;
    /// Removes every chain (a fresh start of the shared state).
    void removeAll() { chains_.clear(); }

private:
    EventManager() = default;
    std::map<int, std::vector<EventDelegate>> chains_;
};
