#pragma once
#include <functional>

#include "core/Ports.h"

/// What the game root asks of the screen: the popups' step, the HUD's 1 s and 0.1 s routines, the
/// handshake once both the HUD and the player are up, the cloud sign-in's tips and its success.
/// The HUD and the popup layer fill the slots when they wake and clear them when they go; an
/// empty slot does nothing (a tip is logged), so the root runs without a screen in tests.
struct RootPorts {
    std::function<void()> popupsStep;
    std::function<void(int seconds)> hudSecond;
    /// Filled only while the HUD exists; the player's aim scan rides on the same 0.1 s tick.
    std::function<void()> hudTenth;
    std::function<void()> actorOnline;
    TipSlot tip;
    TipSlot redTip;
    /// The cloud client signed in: the menu runs its cloud action.
    std::function<void()> cloudSignedIn;

    /// The game's one set of slots.
    static RootPorts& get();
};
