#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/Records.h"

namespace platform {
class Text;
class GameObject;
}

/// What the gun, pet and equipment shops share: which rows of the shop table are on offer, the
/// draw of an offer's quality and price factor, and the label of the free renewal, whose timer
/// (`shopFreeTime`) the three shops share.
class ShopOffers {
public:
    static constexpr int DIV_GUN = 1;
    static constexpr int DIV_PET = 2;
    static constexpr int DIV_EQUIP = 3;
    static constexpr int RESET_PRICE = 3;  // diamonds

    struct Roll {
        int quality = 0;
        float factor = 1;  // multiplies the row's coin and diamond prices
    };

    /// The shop table's rows of `div` whose chapter range holds the profile's chapter, in table order.
    static std::vector<const ModelGunShop*> rowsOnOffer(int div);
    /// Edition 11 turns an ordinary roll into a diamond roll three times in ten.
    static bool diamondRoll(bool useGem);
    /// Offers one row yields: 2 one time in five, else 1.
    static int offersOfRow();
    /// Draws one offer: b from 0 to 999, then the price factor between 0.95 and 1.05.
    static Roll draw(bool useGem);
    /// The quality and factor for a drawn `b` and `x`.
    static Roll rollFor(int b, float x, bool useGem);

    /// Whether the free renewal can be used now.
    static bool freeRenewalDue();
    /// The free renewal's label: "m:ss" in red while it waits, "Free" in gold once due; the video
    /// speed-up button is hidden once due, and always in edition 11.
    static void showFreeTime(platform::Text* label, platform::GameObject* speedUp);
    /// "m:ss" of `seconds` left (":0" before single-digit seconds).
    static std::string clock(int seconds);
    /// The renewal for 3 diamonds (the store tells a shortage itself): clears `resetFlag`, rolls
    /// with diamonds, saves, lists again and reports `event`.
    static void renewForDiamonds(bool& resetFlag, const std::function<void()>& rollWithGems,
                                 const std::function<void()>& relist, const std::string& event);
    /// The free renewal: before the shared timer ran out only the button sound; else the timer
    /// starts again and the offer is renewed as for diamonds.
    static void renewForFree(bool& resetFlag, const std::function<void()>& rollWithGems,
                             const std::function<void()>& relist, const std::string& event);
};
