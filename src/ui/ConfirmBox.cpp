/*
 * Holds a pending question and a table of callbacks indexed by mode. A panel stores its callback
 * with `setAction`, `ask` picks the mode, and `runYes` later looks it up; `shown` is left for the
 * caller to lower.
 */
#include "ui/ConfirmBox.h"

#include "platform/Log.h"

namespace {
// Modes 10 and 11 have no names but are in range and have slots.
bool validMode(int mode) { return mode >= 0 && mode < ConfirmModes::CONFIRM_MODE_COUNT; }
} // namespace

void ConfirmBox::ask(int mode, const std::string& text) {
    confirmMode = mode;
    askKeepingMode(text);
}

void ConfirmBox::askKeepingMode(const std::string& text) {
    confirmText = text;
    shown = true;
    platform::Log::info("confirm: " + text);
}

bool ConfirmBox::runYes() const {
    if (!hasAction(confirmMode)) return false;
    // A copy: the action may replace itself (a panel that closes and wakes again).
    const Action action = actions_[static_cast<size_t>(confirmMode)];
    action();
    return true;
}

void ConfirmBox::setAction(int mode, Action action) {
    if (!validMode(mode)) {
        platform::Log::error("confirm box: mode " + std::to_string(mode) + " is unknown");
        return;
    }
    actions_[static_cast<size_t>(mode)] = std::move(action);
}

bool ConfirmBox::hasAction(int mode) const {
    return validMode(mode) && static_cast<bool>(actions_[static_cast<size_t>(mode)]);
}
