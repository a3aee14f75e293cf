#pragma once
#include <memory>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"
#include "ui/PetCard.h"

/// The pet bag: the player's pets beside the stand where the shown pet walks, with its
/// statistics, skills, level and experience and, when dead, its revive countdown. Sends one pet
/// to fight, or releases a pet for coins.
class PetBagView : public platform::Component {
public:
    const char* typeName() const override { return "PetBagView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    static PetBagView* inst;

    /// Seconds until the dead pet `p` revives (0 or less: it may come back).
    static int getReliveCD(const Pet& p);
    /// Brings `p` back with full health when its wait is over; true when it did.
    static bool reviveWhenDue(Pet& p);

    void select(const std::shared_ptr<Pet>& pet);
    void showPet(const std::shared_ptr<Pet>& pet);
    void clickFight();
    void releaseBtnClick();
    void confirmReleasePet();
    static int releasePrice(const Pet& p) { return static_cast<int>(p.priceCoin * 0.5); }

    PetCard card;
    platform::Ref<platform::Text> txtFight, txtState, txtRankLevel, expText, r220, r221, r222, r223;
    platform::Ref<platform::Slider> expSlider;
    platform::Ref<platform::GameObject> btnFight, btnRelease, notUseable;

private:
    void showState();
    void build();
    bool closeRequested_ = false;
};
