#pragma once
#include "platform/AdNetworks.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The revive offers of the death screen: back on the feet for coins, for diamonds or for
/// watching a video. Prices rise with the player's level and with every revive of the trip.
class RelifeVedio : public platform::Component {
public:
    const char* typeName() const override { return "RelifeVedio"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    /// The panel is shown: the prices of this revive.
    void OnEnable() override;
    void OnDestroy() override;

    static RelifeVedio* inst;

    platform::Ref<platform::Text> textVideo;
    platform::Ref<platform::Text> coinPrice;
    platform::Ref<platform::Text> gemPrice;
    platform::Ref<platform::GameObject> btnReward;
    int coinCost = 10;
    int gemCost = 10;
    bool relifeEnable = false;  // a video was watched: the next press of its button revives

    /// (level x 10 + 110, or + 190 without the cheaper-revive flag) x (revives so far + 1) coins;
    /// revives so far x 10 + 10 diamonds.
    static int coinCostFor(int level, bool cheaper, int revives);
    static int gemCostFor(int revives);
    void refreshPrices();

    void coinRelife();
    void gemRelife();
    /// The video button: revives once a video was watched, else plays one.
    void loadRelifeAD();
    /// Failed says so; skipped or finished arm the revive.
    void HandleShowResult(platform::AdResult result);
    void clickGetReward();

    static void resetShared() { inst = nullptr; }
};
