/*
 * Walks the hall's menus as a chain of stages, tapping widgets by name. begin resets the visit,
 * then step runs each frame: it does the work of one stage at most, and after each tap sets
 * waitUntil_ so the panel has time to answer. Shops are tried in turn until one purchase goes
 * through, then free talent points are spent. A missing button or panel leads on to a later stage,
 * so it cannot hold the visit for good. offer_, closeTries_ and pointsAdded_ are cleared by the
 * stages that lead into their loops.
 */
#include "autoplay/AutoHallVisit.h"

#include <cstdlib>

#include "autoplay/AutoSight.h"
#include "platform/Engine.h"
#include "profile/Talents.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "ui/EquipCellView.h"
#include "ui/GunBagCellView.h"

namespace {

constexpr double kUiSettle = 0.3;  // seconds for a panel to answer a tap
constexpr double kHudArrival = 1.0;  // seconds for the hall's own buttons to show after arriving

struct ShopNames {
    const char* button;  // the HUD button that opens it
    const char* panel;   // the panel object
    const char* what;    // for the log
};
// Visited in this order; a purchase in the first shop skips the second.
constexpr ShopNames kShops[] = {{"btnGunShop", "GunShopPanel", "gun shop"}, {"btnEquipShop", "EquipShopPanel", "equipment shop"}};
constexpr size_t kShopCount = sizeof kShops / sizeof kShops[0];

} // namespace

void AutoHallVisit::begin() {
    stage_ = Stage::OpenShop;
    shop_ = 0;
    bought_ = false;
    // The time is not known here; a negative value tells step to fill it in on its first working
    // frame.
    startedAt_ = -1;
}

// Gives the centres of the offer cells now shown, guns before equipment. offer_ indexes this list
// across calls, so the order of the cells must stay the same between them. A missing panel gives
// an empty list, which PickOffer takes as no offers left.
std::vector<glm::vec2> AutoHallVisit::offers() const {
    std::vector<glm::vec2> at;
    platform::GameObject* panel = autosight::widget(kShops[shop_].panel);
    if (panel == nullptr) return at;
    std::vector<platform::Component*> cells;
    std::vector<GunBagCellView*> guns;
    std::vector<EquipShopCellView*> pieces;
    panel->getComponentsInChildren<GunBagCellView>(guns);
    panel->getComponentsInChildren<EquipShopCellView>(pieces);
    for (auto* c : guns) cells.push_back(c);
    for (auto* c : pieces) cells.push_back(c);
    for (platform::Component* c : cells) {
        glm::vec2 p;
        if (c->gameObject().activeInHierarchy() && autosight::widgetCentre(&c->gameObject(), p)) at.push_back(p);
    }
    return at;
}

bool AutoHallVisit::step(AutoHands& hands, double now) {
    if (stage_ == Stage::Done) return true;
    if (hands.tapping() || now < waitUntil_) return false;
    // The hall's video takes the whole screen while it plays; taps wait for it.
    if (autosight::widget("AdVideo") != nullptr) return false;
    // Stamped only after the video check, so a video playing on arrival does not use up the time
    // allowed for the HUD.
    if (startedAt_ < 0) startedAt_ = now;
    const ShopNames& shop = kShops[shop_];
    switch (stage_) {
        case Stage::OpenShop:
            // The allowance runs from the start of the visit, not of each shop. For a visit begun
            // at 10.0, a missing button is looked for again until 11.0; after that the failed tap
            // below gives the shop up.
            if (autosight::widget(shop.button) == nullptr && now - startedAt_ < kHudArrival) {
                waitUntil_ = now + kUiSettle;  // the shop buttons show once the hall has started
                break;
            }
            if (!autosight::tapWidget(hands, shop.button)) {
                say_(std::string("shop: no ") + shop.what + " button here");
                stage_ = Stage::NextShop;
                break;
            }
            say_(std::string("shop: open the ") + shop.what + " with " + std::to_string(StoreManager::actorInfo.coin) + " coins");
            stage_ = Stage::WaitPanel;
            waitUntil_ = now + kUiSettle;
            break;
        case Stage::WaitPanel:
            if (autosight::widget(shop.panel) == nullptr) {
                say_(std::string("shop: the ") + shop.what + " did not open");
                stage_ = Stage::NextShop;
                break;
            }
            offer_ = 0;
            stage_ = Stage::PickOffer;
            break;
        case Stage::PickOffer: {
            // Read afresh for each offer, so the tap goes to where the cell is now.
            const std::vector<glm::vec2> cells = offers();
            if (offer_ >= cells.size()) {
                say_(std::string("shop: nothing in the ") + shop.what + " for " + std::to_string(StoreManager::actorInfo.coin) + " coins");
                stage_ = Stage::Close;
                closeTries_ = 0;
                break;
            }
            hands.tap(cells[offer_]);
            stage_ = Stage::ReadPrice;
            waitUntil_ = now + kUiSettle;
            break;
        }
        case Stage::ReadPrice: {
            platform::GameObject* panel = autosight::widget(shop.panel);
            // A missing panel gives -1, which the price > 0 test turns away together with a price
            // of zero; the visit then tries the next offer.
            const int price = panel != nullptr ? autosight::numberShown(panel->findDeep("PriceCoin")) : -1;
            // The tap comes last in the condition, so the buy button is pressed only for a known
            // price the coins cover: with 500 coins, 500 is tried and 501 is passed over.
            if (price > 0 && price <= StoreManager::actorInfo.coin && autosight::tapWidget(hands, "btnCoinBuy", shop.panel)) {
                coinsBefore_ = StoreManager::actorInfo.coin;
                closeTries_ = 0;
                stage_ = Stage::WaitBuy;
                waitUntil_ = now + kUiSettle;
            } else {
                ++offer_;
                stage_ = Stage::PickOffer;
            }
            break;
        }
        case Stage::WaitBuy:
            // The coin count is the only proof of a purchase: a fall from 500 to 380 is logged as
            // 120 coins. If it has not fallen, bought_ stays false and the next shop gets its
            // turn.
            if (StoreManager::actorInfo.coin < coinsBefore_) {
                bought_ = true;
                say_(std::string("shop: bought from the ") + shop.what + " for " + std::to_string(coinsBefore_ - StoreManager::actorInfo.coin) +
                     " coins");
            } else {
                say_(std::string("shop: the ") + shop.what + " refused the purchase");
            }
            stage_ = Stage::Close;
            break;
        case Stage::Close:
            // A try is counted only while the panel is still up. After three taps the visit moves
            // on even if the panel has not closed.
            if (autosight::widget(shop.panel) != nullptr && closeTries_++ < 3 && autosight::tapWidget(hands, "btnClose", shop.panel)) {
                waitUntil_ = now + kUiSettle;
                break;
            }
            stage_ = Stage::NextShop;
            break;
        case Stage::NextShop:
            // After a purchase the increment is skipped. Otherwise shop_ can reach 2, one past the
            // table, and is put back to 1 because step indexes kShops on later frames, even in the
            // talent stages.
            if (bought_ || ++shop_ >= kShopCount) {
                shop_ = kShopCount - 1;
                stage_ = Stage::OpenTalents;
                break;
            }
            stage_ = Stage::OpenShop;
            break;
        case Stage::OpenTalents:
            pointsAdded_ = 0;
            // Cleared again because closing the shop may have used up the tries that CloseTalents
            // needs.
            closeTries_ = 0;
            // With no free points the visit ends without opening the panel.
            if (Talents::getFreePoint() <= 0) {
                stage_ = Stage::Done;
                return true;
            }
            if (!autosight::tapWidget(hands, "btnTalent")) {
                say_("talents: not offered here (the HUD shows no talent button)");
                stage_ = Stage::Done;
                return true;
            }
            stage_ = Stage::AddPoint;
            waitUntil_ = now + kUiSettle;
            break;
        case Stage::AddPoint: {
            if (autosight::widget("talentPanel") == nullptr) {
                say_("talents: the talent panel did not open");
                stage_ = Stage::Done;
                return true;
            }
            // The cap of eight taps also ends the loop if the free count never falls.
            if (Talents::getFreePoint() <= 0 || pointsAdded_ >= 8) {
                stage_ = Stage::CloseTalents;
                break;
            }
            // Damage first, then life, in turn: the fight wants both.
            const int talent = pointsAdded_ % 2 == 0 ? Talents::T_1_DAMAGE : Talents::T_2_LIFE;
            platform::GameObject* row = autosight::widget("talentPanel")->findDeep("Talent" + std::to_string(talent));
            const int before = Talents::getFreePoint();
            // The search for btnAdd is limited to this talent's row, since the button's name does
            // not say which talent it raises.
            if (row == nullptr || !autosight::tapWidget(hands, "btnAdd", row)) {
                say_("talents: no add button on talent " + std::to_string(talent));
                stage_ = Stage::CloseTalents;
                break;
            }
            say_(std::string("talents: a point into ") + (talent == Talents::T_1_DAMAGE ? "damage" : "life") + " (" +
                 std::to_string(before) + " free)");
            // Counts taps, not confirmed points. The stage stays the same, so the next working
            // frame reads the free count again; taps 0, 2, 4 and 6 go to damage, the odd ones to
            // life.
            ++pointsAdded_;
            waitUntil_ = now + kUiSettle;
            break;
        }
        case Stage::CloseTalents:
            if (autosight::widget("talentPanel") != nullptr && closeTries_++ < 3 &&
                autosight::tapWidget(hands, "btnClose", "talentPanel")) {
                waitUntil_ = now + kUiSettle;
                break;
            }
            stage_ = Stage::Done;
            return true;
        case Stage::Done:
            return true;
    }
    return false;
}
