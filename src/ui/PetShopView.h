#pragma once
#include <memory>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"
#include "ui/PetCard.h"

/// The pet shop: a rolled offer of pets (kept in the profile until renewed), the shown one
/// walking on the stand, bought for coins or diamonds; renewed for 3 diamonds, or free once the
/// shared timer ran out.
class PetShopView : public platform::Component {
public:
    const char* typeName() const override { return "PetShopView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static PetShopView* inst;

    /// Rolls the profile's offer again from the shop rows of its chapter.
    static void resetPetShop(bool useGem);

    void initPetShop();
    void select(const std::shared_ptr<Pet>& pet);
    void showPet(const std::shared_ptr<Pet>& pet);
    void coinBuy();
    void gemBuy();
    void resetShopByGem();
    void resetShopByFree();

    PetCard card;
    platform::Ref<platform::Text> priceCoin, priceDiamond, freeTime;
    platform::Ref<platform::GameObject> speedUp;

private:
    /// The shared step of both purchases; `gems` picks the currency.
    void buyPet(bool gems);
};
