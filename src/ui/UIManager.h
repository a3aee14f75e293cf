#pragma once
#include <string>

#include "core/EventManager.h"
#include "core/PanelIds.h"
#include "platform/GameObject.h"
#include "ui/HudPanels.h"
#include "ui/HudPet.h"
#include "ui/HudStatus.h"

/// The in-game screen's controller. Its concerns are kept apart: `status` (the player values,
/// health bar, hurt flash and feed), `panels` (the panels, their requests and the bag markers)
/// and `pet` (the pet controls). While it is awake it fills the ports through which the fight,
/// the world and the store reach the screen.
class UIManager : public platform::Component, public PanelIds {
public:
    const char* typeName() const override { return "UIManager"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void OnDestroy() override;

    static UIManager* inst;

    /// Refreshes the displayed player values (listener of EVENT_REF_USER_INFO).
    void refUserInfo() { status.refUserInfo(); }
    /// Refreshes the health read-out (whole points, cut toward zero).
    void refHp() { status.refHp(); }
    /// The player was hit: the hurt flash starts unless it is already showing.
    void onHit() { status.onHit(); }
    /// Poisoned: the blood picture turns green; and back to red when it ends.
    void onPosion() { status.onPosion(); }
    void onPosionEnd() { status.onPosionEnd(); }
    /// Both halves of the ready handshake are in: set the screen centre, arm the actor.
    void actorOnline();
    /// Every 0.1 s, from the game root.
    void fixedUpdate();
    /// Every second, from the game root: `sec` elapsed seconds for the video countdowns.
    void minorUpdate(int sec);

    /// Gained and lost lines of the feed (newest last).
    void showGotItem(int quality, const std::string& item, int num, bool showNum) {
        status.showGotItem(quality, item, num, showNum);
    }
    void showLostItem(int quality, const std::string& item, int num) { status.showLostItem(quality, item, num); }
    /// New-content markers on the bag buttons.
    void getBag() { panels.redBagBag = true; }
    void getGun() { panels.redGunBag = true; }
    void getPet() { panels.redPetBag = true; }
    void getArtifact() { panels.redArtBag = true; }
    /// The pet controls appear and the fighting pet in the scene is replaced.
    void showPetUI() { pet.showPetUI(); }
    void changePet() { pet.changePet(); }
    /// Opens a panel (`PANEL_CHAPTER`, ...). Any panel releases fire and stops the stick.
    void popupPanel(int id) { panels.popupPanel(id); }
    /// Hides the open panels (their close buttons).
    void closePanel() { panels.closePanel(); }

    HudStatus status;
    HudPanels panels;
    HudPet pet;

private:
    void fillPorts();
    static void clearPorts();
    EventDelegate refListener_;
};
