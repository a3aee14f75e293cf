#pragma once
#include <array>
#include <vector>

#include "core/PanelIds.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"

/// The HUD's panel buttons: the panels it opens (an array indexed by `PanelIds`), the panel
/// requests, and the new-content markers on the bag buttons.
class HudPanels : public PanelIds {
public:
    /// The layout's field name of each panel, by id.
    static const std::array<const char*, PANEL_COUNT> PANEL_FIELDS;

    void read(const platform::FieldReader& f);

    /// Opens panel `id`; any request releases fire and stops the stick.
    void popupPanel(int id);
    /// Hides the open panels (their close buttons).
    void closePanel();
    /// Whether any panel is shown.
    bool anyOpen() const;
    /// Whether an open panel's backdrop fills the screen and lets nothing through.
    bool coversScreen() const;
    /// While the world is hidden behind such a panel its cameras draw nothing (a stand's camera
    /// still does); called every frame, it gives them back their layers once the panel goes.
    void restWorldCameras(bool rest);
    /// The panel object of `id`, or none.
    platform::GameObject* panel(int id) const;

    /// Shows or hides a marker, keeping its flag and its picture together.
    enum class Marker { GUN_BAG, PET_BAG, ART_BAG, BAG_BAG, TALENT };
    void setMarker(Marker which, bool shown);
    bool marker(Marker which) const;

    std::array<platform::Ref<platform::GameObject>, PANEL_COUNT> panels;
    platform::Ref<platform::GameObject> talentButton;  // shown while talents can be raised
    int openedPanel = -1;   // the last panel asked for, -1 none
    int panelRequests = 0;  // how many times a panel was asked for (tests, console)

    // New-content markers on the bag buttons and the talent button.
    bool redGunBag = false;
    bool redPetBag = false;
    bool redArtBag = false;
    bool redBagBag = false;
    bool redPoint = false;

private:
    struct RestingCamera {
        platform::Ref<platform::Camera> camera;
        unsigned cullingMask = 0;
        platform::CameraClear clearFlags = platform::CameraClear::Sky;
    };
    std::vector<RestingCamera> resting_;
    bool worldResting_ = false;
    bool& flag(Marker which);
    platform::Ref<platform::GameObject>& markerObject(Marker which);
    std::array<platform::Ref<platform::GameObject>, 5> markerObjects_;
};
