#pragma once
#include <functional>
#include <string>
#include <utility>

// Helpers for the port structs through which the lower folders (the fight, the world, the
// profile) talk to the screen and the speakers. A port is a struct of plain function slots that
// the upper layer fills when it wakes and clears when it goes.

/// Calls a slot when it is filled; an empty slot does nothing.
template <typename Slot, typename... Args>
void send(const Slot& slot, Args&&... args) {
    if (slot) slot(std::forward<Args>(args)...);
}

using TipSlot = std::function<void(const std::string&)>;

/// Shows a tip through `slot`; while no popup layer has filled it the tip is logged ("tip: ...")
/// so a tester still sees it.
void tipOrLog(const TipSlot& slot, const std::string& msg);
