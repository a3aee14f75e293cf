#pragma once
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"
#include "ui/GunCard.h"

class GunBagCellView;

/// The gun shop: a rolled offer of guns (kept in the profile until renewed) on a turning stand,
/// bought for coins or diamonds; renewed for 3 diamonds, or free once the shared timer ran out.
class GunShopView : public platform::Component {
public:
    const char* typeName() const override { return "GunShopView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    static GunShopView* inst;

    /// Rolls the profile's offer again from the shop rows of its chapter.
    static void resetGunShop(bool useGem);

    void initGunBag();
    void select(GunBagCellView* cell);
    void showGun(const std::shared_ptr<Gun>& gun);
    void coinBuy();
    void gemBuy();
    void resetShopByGem();
    void resetShopByFree();

    GunCard card;
    platform::Ref<platform::Text> priceCoin, priceDiamond, freeTime;
    platform::Ref<platform::GameObject> speedUp;
    std::shared_ptr<Gun> curGun;
    platform::Ref<GunBagCellView> cbcv;

private:
    /// The shared step of both purchases; `gems` picks the currency.
    void buyGun(bool gems);
};
