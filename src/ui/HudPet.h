#pragma once
#include <memory>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"

class GamePet;

/// The HUD's pet controls: the fighting pet's portrait with its health (or its revive countdown
/// while it is dead, after which it revives by itself), the fight/hold toggle with its marker,
/// the pet's slow regeneration, and the change of the fighting pet in the scene.
class HudPet {
public:
    void read(const platform::FieldReader& f);

    /// The portrait of the profile's fighting pet, or none.
    void showPetUI();
    /// The pet in the scene is replaced by the profile's fighting pet; the player's stats follow.
    void changePet();
    /// A revived pet `p` comes back into the scene when it is the fighting one.
    void relivePet(const std::shared_ptr<Pet>& p);
    /// The portrait's button: the pet fights or holds back (saved, said in a tip).
    void clickJinzhiBtn();
    /// Heals `amount` (at least 1) up to full; `showHint` floats the number over the pet.
    void addPetHp(GamePet& pet, float amount, bool showHint);
    /// Heals a share of its full health, always with the floating number.
    void addPetHpPct(GamePet& pet, float pct);
    /// Every 0.1 s: the revive countdown, the regeneration, the health read-out.
    void updatePetHp();

    std::shared_ptr<Pet> curPet;
    double lastUpTime = 0;
    float updealy = 3;
    bool petUIShown = false;

    platform::Ref<platform::GameObject> petHeadInfo;   // the portrait (its Image shows the pet)
    platform::Ref<platform::Text> txtPetHp;
    platform::Ref<platform::Text> txtPetReliveCD;
    platform::Ref<platform::GameObject> petJInzhiIcon;  // shown while the pet holds back

private:
    void showHealth(const Pet& p);
};
