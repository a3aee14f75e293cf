#pragma once
#include <functional>
#include <string>

namespace platform {
class GameObject;
}

/// What the world asks of the game screen: a panel opened (an index of `PanelIds`) or the open
/// panels closed. The HUD fills the slots when it wakes and clears them when it goes; an empty
/// slot does nothing.
struct WorldPorts {
    std::function<void(int panel)> popupPanel;
    std::function<void()> closePanel;
    /// The player arrived in the hall: the death screen goes and the revive count resets.
    std::function<void()> gobackHall;
    /// A scene's map started: the place title `name` in style `dan` (0 the hall, 2 a fight).
    std::function<void(const std::string& name, int dan)> sceneChange;
    /// The manual aim scan found a living enemy under the screen centre (its hit collider), or
    /// none; the HUD reads out its name, level, health and distance.
    std::function<void(platform::GameObject* hit)> aimAt;
    /// The loading screen started (its banner, the world-space labels cleared).
    std::function<void()> loadingStarted;
    /// A hall character was tapped: its option panel opens with talk and its shop (`NpcIds`).
    std::function<void(int npcId, int shopFunc)> showNpcDialog;

    /// The game's one set of slots.
    static WorldPorts& get();
};
