#pragma once

/// The panels of the game screen, by name: the index of each in the HUD's panel array. Kept
/// below the HUD so the world can ask for a panel without reaching up into the screen.
struct PanelIds {
    static constexpr int PANEL_CHAPTER = 0;  // the chapter list at the tomb gate
    static constexpr int PANEL_COUNT = 1;
};
