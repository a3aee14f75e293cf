#pragma once

/// The HUD's pet controls: shown once the player has a pet; a change of the fighting pet
/// replaces the pet in the scene.
class HudPet {
public:
    void showPetUI() { petUIShown = true; }
    void changePet();

    bool petUIShown = false;
};
