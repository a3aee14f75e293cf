#pragma once
#include <array>

#include "core/PanelIds.h"
#include "platform/GameObject.h"

/// The HUD's panel buttons: the panels it opens (an array indexed by `PanelIds`), the panel
/// requests, and the new-content markers on the bag buttons.
class HudPanels : public PanelIds {
public:
    void read(const platform::FieldReader& f);

    /// Opens panel `id`; any request releases fire and stops the stick.
    void popupPanel(int id);
    /// Hides the open panels (their close buttons).
    void closePanel();
    /// The panel object of `id`, or none.
    platform::GameObject* panel(int id) const;

    std::array<platform::Ref<platform::GameObject>, PANEL_COUNT> panels;
    int openedPanel = -1;   // the last panel asked for, -1 none
    int panelRequests = 0;  // how many times a panel was asked for (tests, console)

    // New-content markers on the bag buttons.
    bool redGunBag = false;
    bool redPetBag = false;
    bool redArtBag = false;
    bool redBagBag = false;
};
