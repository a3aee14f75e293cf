// The item bag, goods shop, fortune wheel and talent panel, driven by the mouse as a player would.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "ui/BagCellView.h"
#include "ui/BagPanelView.h"
#include "ui/GambleCellView.h"
#include "ui/GamblePanelView.h"
#include "ui/PopupManager.h"
#include "ui/ShopCellView.h"
#include "ui/ShopPanelView.h"
#include "ui/TalentPanelView.h"
#include "ui/UIManager.h"

using platform::Engine;
using platform::GameObject;

namespace {

// Boots the hall at a fixed screen size for each test and plays the item bag, goods shop, fortune
// wheel and talent panel by clicking widgets where they are drawn. The tests write their starting
// values straight into StoreManager::actorInfo, act through the HUD and the open panel, and then
// read the profile, the panel's view and the PopupManager. A panel that is already open has to be
// reset after such a write when its cells are to show it. The tap helpers run the frames a click
// needs, so results can be read as soon as they return.
class HallPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set before the boot, so the widgets are laid out for it from the start and
        // the positions used by the clicks do not depend on the machine.
        platform::Device::setScreenSize(1280, 720);
        testing_support::bootGame(home.path());
        ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Root::actor && UIManager::inst; }, 900));
        ui = UIManager::inst;
        Engine::runFrames(5);
    }
    void TearDown() override { testing_support::stopGame(); }

    /// Presses and releases the left button over the widget, a frame each, as a player clicks.
    void tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name << " is hidden";
        platform::UI::drawItems();  // lists place cells made this frame, as drawing does
        const glm::vec2 at = o->getComponent<platform::RectTransform>()->screenRect().center();
        const std::vector<GameObject*> hits = platform::UI::raycastAll(at);
        // An empty hit list means that no widget could take the click, for instance because the
        // centre lies off the screen. The test then reports the widget's name here instead of a
        // puzzling result later.
        ASSERT_FALSE(hits.empty()) << o->name << " is not under the pointer";
        platform::Input::setMousePosition(at);
        platform::Input::setMouseButton(0, true);
        Engine::runFrames(1);
        platform::Input::setMouseButton(0, false);
        Engine::runFrames(1);
    }
    // The name is looked up through the engine and not under one panel, which suits the HUD's
    // buttons and the question box. tapIn keeps to a path below a given root and is used for
    // buttons inside a panel.
    void tap(const std::string& name) { tap(Engine::find(name)); }
    void tapIn(GameObject* root, const std::string& path) {
        ASSERT_NE(root, nullptr);
        tap(root->find(path));
    }
    void pressKey(platform::Key key) {
        platform::Input::setKey(key, true);
        Engine::runFrames(1);
        platform::Input::setKey(key, false);
        Engine::runFrames(1);
    }
    GameObject* panel(int id) const { return ui->panels.panel(id); }
    // A panel that does not exist counts as closed, so the check is usable before the first
    // opening as well as after closing.
    bool open(int id) const { return panel(id) != nullptr && panel(id)->activeSelf(); }
    static int owned(int id) { return StoreManager::ownItemNum(id); }
    // This looks once and runs no frames. A banner may have come and gone while a test was
    // clicking, so the callers also accept popItemShown.
    static bool bannerFor(int mode, int id) {
        const PopupManager* p = PopupManager::inst;
        if (p->curPopItem && p->curPopItem->mode == mode && p->curPopItem->id == id) return true;
        for (const PopItem& waiting : p->popItemList) {
            if (waiting.mode == mode && waiting.id == id) return true;
        }
        return false;
    }

    testing_support::TempDir home;
    UIManager* ui = nullptr;
};

TEST_F(HallPanelsTest, TheBagSellsAChosenCountThenAnEmptiedStackLeavesTheBag) {
    // Steel is added first on purpose: iron in the front cell then shows that the bag sorts its
    // stacks, as the order of adding would put steel there.
    StoreManager::addItem(DEF::ITEM_ID_112_STEEL, 5);
    StoreManager::addItem(DEF::ITEM_ID_111_IRON, 35);  // sorted before steel: same kind, lower sub-kind
    StoreManager::actorInfo.coin = 0;
    tap("btnBag");
    ASSERT_TRUE(open(UIManager::PANEL_BAG));
    BagPanelView* bag = BagPanelView::inst;
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(BagPanelView::onshow);
    // The bag has a cell for each possible slot, not for each stack carried.
    EXPECT_EQ(bag->cells.size(), static_cast<size_t>(DEF::MAX_BAG_SIZE));
    ASSERT_TRUE(bag->dft);
    EXPECT_EQ(bag->dft->model->id, DEF::ITEM_ID_111_IRON);
    EXPECT_TRUE(bag->dft->selectIcon->activeSelf());

    GameObject* frame = panel(UIManager::PANEL_BAG)->find("Frame");
    tapIn(frame, "Desc/btnSell");
    ASSERT_TRUE(bag->sellPanel->activeSelf());
    EXPECT_EQ(bag->sellNum, 1);
    // A stack of 35 steps by 3; the count stops at the stack and at 1.
    const std::vector<std::pair<std::string, int>> steps = {
        {"btnInc", 4}, {"btnInc", 7}, {"btnDec", 4}, {"btnDec", 1}, {"btnDec", 1}};
    // The count starts at 1, so the presses give 1 + 3 = 4, then 7, then back to 4 and 1. The last
    // one would reach -2 and is held at 1.
    for (const auto& [button, expected] : steps) {
        tapIn(frame, "Desc/SellPanel/" + button);
        EXPECT_EQ(bag->sellNum, expected) << button;
    }
    // Thirteen steps of 3 from 1 would make 40, so the count is stopped at the 35 in the stack. At
    // 10 coins each the value shown is 350.
    for (int i = 0; i < 13; ++i) tapIn(frame, "Desc/SellPanel/btnInc");
    EXPECT_EQ(bag->sellNum, 35);
    EXPECT_EQ(bag->sellValue->text, "350");
    tapIn(frame, "Desc/SellPanel/btnDec");
    tapIn(frame, "Desc/SellPanel/btnDec");
    ASSERT_EQ(bag->sellNum, 29);

    // The flag is cleared just before the sale, so finding it set afterwards shows that the sale
    // itself asked for a save.
    StoreManager::saveFlag = false;
    tapIn(frame, "Desc/SellPanel/btnConfirm");
    // Two steps down from 35 left 29 to sell: 29 times 10 coins is 290, and 35 - 29 leaves 6 in
    // the stack.
    EXPECT_EQ(StoreManager::actorInfo.coin, 290);
    EXPECT_EQ(owned(DEF::ITEM_ID_111_IRON), 6);
    EXPECT_FALSE(bag->sellPanel->activeSelf());
    EXPECT_TRUE(StoreManager::saveFlag);
    EXPECT_TRUE(bannerFor(PopItem::MODE_COIN, 0) || PopupManager::inst->popItemShown);
    EXPECT_EQ(bag->dft->txtCount->text, "6");

    // Selling the rest empties the stack: it leaves the profile and steel is first now.
    tapIn(frame, "Desc/btnSell");
    // Ten presses are more than enough to reach the 6 that are left, whatever the step for so
    // small a stack. Selling them adds 60 to the 290 coins, which gives the 350 below.
    for (int i = 0; i < 10; ++i) tapIn(frame, "Desc/SellPanel/btnInc");
    ASSERT_EQ(bag->sellNum, 6);
    tapIn(frame, "Desc/SellPanel/btnConfirm");
    EXPECT_FALSE(StoreManager::ownItemID(DEF::ITEM_ID_111_IRON));
    EXPECT_EQ(StoreManager::actorInfo.coin, 350);
    ASSERT_TRUE(bag->dft);
    EXPECT_EQ(bag->dft->model->id, DEF::ITEM_ID_112_STEEL);

    pressKey(platform::Key::Escape);
    EXPECT_FALSE(open(UIManager::PANEL_BAG));
    // The static onshow flag has to follow the panel when Escape closes it, and not only when it
    // opens.
    EXPECT_FALSE(BagPanelView::onshow);
}

TEST_F(HallPanelsTest, AnEmptyBagDrawsEightyFourSlotsAndNoDescription) {
    StoreManager::actorInfo.itemList.clear();
    tap("btnBag");
    BagPanelView* bag = BagPanelView::inst;
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->cells.size(), static_cast<size_t>(DEF::MAX_BAG_SIZE));
    // Even with nothing carried, the selected cell is the first one and not null. Code that uses
    // dft must therefore allow for a cell without an item, for which the name, the sell button and
    // the selection mark stay hidden.
    EXPECT_EQ(bag->dft.get(), bag->cells.front().get());
    EXPECT_FALSE(bag->txtName->gameObject().activeSelf());
    EXPECT_FALSE(bag->btnSell->activeSelf());
    EXPECT_FALSE(bag->dft->selectIcon->activeSelf());
    tapIn(panel(UIManager::PANEL_BAG), "Frame/btnClose");
    EXPECT_FALSE(open(UIManager::PANEL_BAG));
}

/// The goods shop's cell for goods record `id`, in the tab and kind shown now.
ShopCellView* shopCell(int id) {
    // The references can be empty, so each is tested before its model is read. The search covers
    // only the cells listed now, which is why the tests switch the kind first and look up the cell
    // afterwards.
    for (const platform::Ref<ShopCellView>& c : ShopPanelView::inst->cells) {
        if (c && c->model->id == id) return c.get();
    }
    return nullptr;
}

TEST_F(HallPanelsTest, AShopOfferRisesInPriceAndStopsAtItsLimit) {
    // Goods 17: a stone of life for jade, five buys, the first two at 20, then half as much again.
    StoreManager::addItem(4, 500);
    // Stones the profile may already hold are removed, so that the number owned after each
    // purchase equals the number of purchases.
    StoreManager::actorInfo.itemList.erase(
        std::remove_if(StoreManager::actorInfo.itemList.begin(), StoreManager::actorInfo.itemList.end(),
                       [](const auto& s) { return s->id == DEF::ITEM_ID_905_STONE_OF_LIFE; }),
        StoreManager::actorInfo.itemList.end());
    tap("btnGoods");
    ASSERT_TRUE(open(UIManager::PANEL_GOODS_SHOP));
    ASSERT_NE(ShopPanelView::inst, nullptr);
    ShopCellView* stone = shopCell(17);
    ASSERT_NE(stone, nullptr);
    // The first two prices are the base of 20. After that each is one and a half times the last:
    // 30, 45, and 67.5 rounded up to 68. Together they cost 183 jade, so the 500 added above
    // cannot run out.
    const std::vector<int> prices = {20, 20, 30, 45, 68};
    for (size_t buy = 0; buy < prices.size(); ++buy) {
        EXPECT_EQ(stone->getPrice(), prices[buy]) << "buy " << buy + 1;
        const int jade = owned(4);
        tap(stone->gameObject().find("btnBuy"));
        EXPECT_EQ(owned(4), jade - prices[buy]);
        EXPECT_EQ(owned(DEF::ITEM_ID_905_STONE_OF_LIFE), static_cast<int>(buy) + 1);
        // The stock falls from 4 after the first purchase to 0 after the fifth, which is why the
        // loop index is taken from 4 and not from 5.
        EXPECT_EQ(stone->stock, 4 - static_cast<int>(buy));
    }
    EXPECT_TRUE(bannerFor(PopItem::MODE_ITEM, DEF::ITEM_ID_905_STONE_OF_LIFE) || PopupManager::inst->popItemShown);
    EXPECT_NE(stone->txtStock->text.find("FF5858"), std::string::npos);  // 0 in red
    // Sold out: says so, takes nothing, gives nothing.
    const int jade = owned(4);
    // The jade is still plentiful at this point, so the limit is the only reason for the refusal.
    tap(stone->gameObject().find("btnBuy"));
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1116));
    EXPECT_EQ(owned(4), jade);
    EXPECT_EQ(owned(DEF::ITEM_ID_905_STONE_OF_LIFE), 5);
    // The counter lives in the profile.
    ASSERT_NE(StoreManager::actorInfo.shop.size(), 0u);
}

TEST_F(HallPanelsTest, ShortMoneyAndAFullBagRefuseAndChangeNothing) {
    tap("btnGoods");
    GameObject* frame = panel(UIManager::PANEL_GOODS_SHOP)->find("Frame");
    tapIn(frame, "kindDiamond");
    EXPECT_FALSE(ShopPanelView::inst->isNPC);
    StoreManager::actorInfo.diamond = 5;
    ShopCellView* stone = shopCell(1);  // 10 diamonds
    ASSERT_NE(stone, nullptr);
    const int stones = owned(DEF::ITEM_ID_905_STONE_OF_LIFE);
    tap(stone->gameObject().find("btnBuy"));
    EXPECT_EQ(StoreManager::actorInfo.diamond, 5);
    EXPECT_EQ(owned(DEF::ITEM_ID_905_STONE_OF_LIFE), stones);
    // A refused purchase must not use up one of the allowed buys, so the stock still equals the
    // record's maximum.
    EXPECT_EQ(ShopCellView::stockOf(*stone->model), stone->model->maxTimes);
    // The tip is string 1127 with string 5001 filled in. It is searched for and not compared
    // whole, so other text around it does not matter.
    EXPECT_NE(PopupManager::inst->lastTip.find(DEF::getLLStr(1127, DEF::getLLStr(5001))), std::string::npos);

    // 84 stacks: a new kind has no slot; a kind already carried still stacks.
    StoreManager::actorInfo.diamond = 1000;
    auto& bag = StoreManager::actorInfo.itemList;
    bag.clear();
    bag.push_back(std::make_shared<Item>(DEF::ITEM_ID_906_LIFE_CATALYST, 1));
    // One stack is the catalyst, and the loop adds stacks of one with ids from 5000 upwards until
    // all 84 slots are taken. The ids differ, so each takes a slot of its own.
    for (int id = 5000; static_cast<int>(bag.size()) < DEF::MAX_BAG_SIZE; ++id) bag.push_back(std::make_shared<Item>(id, 1));
    tap(shopCell(1)->gameObject().find("btnBuy"));
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1128));
    EXPECT_EQ(StoreManager::actorInfo.diamond, 1000);
    EXPECT_EQ(bag.size(), static_cast<size_t>(DEF::MAX_BAG_SIZE));
    tap(shopCell(2)->gameObject().find("btnBuy"));  // goods 2: a life catalyst
    EXPECT_EQ(owned(DEF::ITEM_ID_906_LIFE_CATALYST), 2);
    // Only the second purchase was charged: 1000 - 8 = 992. The one refused for lack of a slot
    // cost nothing, although there were diamonds enough for it.
    EXPECT_EQ(StoreManager::actorInfo.diamond, 992);
}

TEST_F(HallPanelsTest, TheWheelTakesTenDiamondsAndPaysTheDrawnPrizeAfterItsRoll) {
    // The draw uses the random generator, so a fixed seed makes the same prize come up on each
    // run.
    platform::Random::seed(7);
    StoreManager::actorInfo.diamond = 10;
    tap("btnWheel");
    ASSERT_TRUE(open(UIManager::PANEL_GAMBLE));
    GamblePanelView* wheel = panel(UIManager::PANEL_GAMBLE)->getComponent<GamblePanelView>();
    ASSERT_EQ(wheel->items.size(), 10u);
    ASSERT_EQ(wheel->reward.size(), 10u);
    for (const auto& [id, weight] : wheel->reward) EXPECT_EQ(weight, DataTableManager::gamebleTable.get(id)->test * 10);

    StoreManager::actorInfo.level = 7;
    // The level was changed behind the open panel, so the prizes have to be worked out again.
    // Cells count from 0 and records from 1, so record 2 is items[1]; its 50 experience is worth
    // 120 at level 7.
    wheel->reset();
    const ModelGamele* lesson = DataTableManager::gamebleTable.get(2);  // 50 experience
    ASSERT_EQ(lesson->type, 2);
    EXPECT_EQ(wheel->items[1]->value, 120);

    const double start = platform::Time::time;
    tapIn(panel(UIManager::PANEL_GAMBLE), "Frame/btnGo");
    // The price is taken when the wheel starts, while the prize is paid only when it stops. In
    // between, startRoll is set and the button is hidden, so a second roll cannot be started by
    // clicking.
    EXPECT_EQ(StoreManager::actorInfo.diamond, 0);
    EXPECT_TRUE(wheel->startRoll);
    EXPECT_FALSE(wheel->btnGo->activeSelf());
    const ModelGamele* prize = DataTableManager::gamebleTable.get(wheel->rollItem);
    ASSERT_NE(prize, nullptr);
    // For types 1 and 3 the prize goes to the diamonds or the coins; otherwise the type is itself
    // the id of the item won. Experience, type 2, also falls through to the item count, but that
    // number is not used because the comparison below leaves it out.
    auto counter = [&] {
        if (prize->type == 1) return StoreManager::actorInfo.diamond;
        if (prize->type == 3) return StoreManager::actorInfo.coin;
        return owned(prize->type);
    };
    // The balance is read after the ten diamonds were paid. Read before that, a diamond prize
    // would seem to be ten short.
    const int before = counter();
    ASSERT_TRUE(Engine::runUntil([&] { return !wheel->startRoll; }, 400));
    // This is game time, and it includes the two frames of the click because start was taken
    // before it. The tolerance covers those frames and the one in which the roll ends.
    EXPECT_NEAR(platform::Time::time - start, 2.2, 0.15);
    EXPECT_TRUE(wheel->btnGo->activeSelf());
    EXPECT_TRUE(wheel->items[static_cast<size_t>(wheel->rollItem - 1)]->selectIcon->activeSelf());
    if (prize->type != 2) {  // experience may turn into a level
        EXPECT_EQ(counter(), before + GambleCellView::prizeValue(*prize));
    }
    // The banner's mode follows the prize's type. Diamonds, coins and experience are announced
    // with id 0, whereas an item's banner carries the item's id.
    const int bannerMode = prize->type == 1   ? PopItem::MODE_DIAMOND
                           : prize->type == 3 ? PopItem::MODE_COIN
                           : prize->type == 2 ? PopItem::MODE_EXP
                                              : PopItem::MODE_ITEM;
    EXPECT_TRUE(bannerFor(bannerMode, bannerMode == PopItem::MODE_ITEM ? prize->type : 0) ||
                PopupManager::inst->popItemShown);

    // Without ten diamonds the wheel does not turn.
    StoreManager::actorInfo.diamond = 9;
    tapIn(panel(UIManager::PANEL_GAMBLE), "Frame/btnGo");
    EXPECT_FALSE(wheel->startRoll);
    EXPECT_EQ(StoreManager::actorInfo.diamond, 9);
}

TEST_F(HallPanelsTest, ClosingTheWheelMidRollStillPaysThePrize) {
    StoreManager::actorInfo.diamond = 10;
    StoreManager::actorInfo.coin = 0;
    tap("btnWheel");
    GamblePanelView* wheel = panel(UIManager::PANEL_GAMBLE)->getComponent<GamblePanelView>();
    // Only the coin purse can come up.
    for (auto& [id, weight] : wheel->reward) weight = id == 1 ? 1 : 0;
    tapIn(panel(UIManager::PANEL_GAMBLE), "Frame/btnGo");
    ASSERT_TRUE(wheel->startRoll);
    // Only the frames of the click have passed, far fewer than a roll takes, so Escape comes while
    // the wheel is still turning. Closing has to end the roll and pay at once, as no further
    // frames are run before the check.
    pressKey(platform::Key::Escape);
    EXPECT_FALSE(open(UIManager::PANEL_GAMBLE));
    EXPECT_FALSE(wheel->startRoll);
    EXPECT_EQ(StoreManager::actorInfo.coin, DataTableManager::gamebleTable.get(1)->num);
}

TEST_F(HallPanelsTest, ATalentPointRaisesAStatAndAResetHandsThemBackForDiamonds) {
    StoreManager::actorInfo.showTalent = true;
    ui->checkRedPoint();
    EXPECT_TRUE(ui->panels.redPoint);  // a new player has one point to spend
    GameActor* actor = Root::actor.get();
    // The attack bonus is kept from before any point is spent: it has to rise with the first point
    // and return to this value after the reset.
    const float attack = actor->m_atk_pct;
    tap("btnTalent");
    ASSERT_TRUE(open(UIManager::PANEL_TALENT));
    // Opening the panel is enough to clear the mark, even though the point has not been spent yet.
    EXPECT_FALSE(ui->panels.redPoint);
    TalentPanelView* talents = TalentPanelView::inst;
    ASSERT_EQ(talents->talents.size(), 9u);
    EXPECT_EQ(talents->textPoint->text, DEF::getLLStr(1037) + " : 1");

    StoreManager::saveFlag = false;
    tap(talents->talents[0]->btnAdd.get());
    EXPECT_EQ(StoreManager::actorInfo.talentList[0], 1);
    EXPECT_TRUE(StoreManager::saveFlag);
    EXPECT_GT(actor->m_atk_pct, attack);
    EXPECT_EQ(talents->talents[0]->point->text, "1/10");
    // The single point is gone, so no row may offer its button, not even those still at zero.
    for (const auto& row : talents->talents) EXPECT_FALSE(row->btnAdd->activeSelf());  // no point left

    // At level 12, eleven points are free; a row at its maximum takes no more.
    StoreManager::actorInfo.level = 12;
    StoreManager::actorInfo.talentList[2] = DataTableManager::pointTable.get(3)->max;
    // The level and the third row were written straight into the profile, so the open panel has to
    // be reset to show them. Record ids start at 1 and the list at 0, so talentList[2] belongs to
    // record 3.
    talents->reset();
    EXPECT_FALSE(talents->talents[2]->btnAdd->activeSelf());
    EXPECT_TRUE(talents->talents[3]->btnAdd->activeSelf());
    EXPECT_EQ(talents->resetCost->text, "22");

    // Too few diamonds: the question is asked, the yes changes nothing.
    StoreManager::actorInfo.diamond = 21;
    GameObject* frame = panel(UIManager::PANEL_TALENT)->find("Frame");
    tapIn(frame, "btnReset");
    tap(Engine::find("BtnYes"));
    // With 21 diamonds the player is one short of the cost of 22, so both the diamonds and the
    // spent point must stay as they were.
    EXPECT_EQ(StoreManager::actorInfo.diamond, 21);
    EXPECT_EQ(StoreManager::actorInfo.talentList[0], 1);

    StoreManager::actorInfo.diamond = 30;
    tapIn(frame, "btnReset");
    EXPECT_NE(PopupManager::inst->widgets.confirmText->text.find("22"), std::string::npos);
    tap(Engine::find("BtnYes"));
    // The reset costs the 22 named in the question, so 30 - 22 leaves 8.
    EXPECT_EQ(StoreManager::actorInfo.diamond, 8);
    EXPECT_EQ(StoreManager::actorInfo.talentList, std::vector<int>(9, 0));
    // The bonus is a float that was raised and brought back, so the comparison allows for a small
    // rounding difference.
    EXPECT_FLOAT_EQ(actor->m_atk_pct, attack);
    EXPECT_EQ(talents->textPoint->text, DEF::getLLStr(1037) + " : 12");
}

TEST_F(HallPanelsTest, HoldingATalentRowDescribesNowAndTheNextStep) {
    StoreManager::actorInfo.showTalent = true;
    ui->checkRedPoint();
    tap("btnTalent");
    TalentCellView* row = TalentPanelView::inst->talents[0].get();
    const ModelPoint* record = DataTableManager::pointTable.get(1);
    auto described = [&](int value) {
        std::string d = record->desc;
        // The two characters of the placeholder, percent sign included, give way to the number. A
        // description without the placeholder would make replace throw and fail the test.
        d.replace(d.find("S%"), 2, std::to_string(value));
        return d;
    };
    const std::string next = " \n" + DEF::getLLStr(1326) + ": ";
    // The three cases cover the shapes the text can take: at step 0 there is only a next step, at
    // step 3 both the present value and step 4 are given, and at the maximum only the present
    // value is left.
    struct Case { int step; std::string expected; };
    const std::vector<Case> cases = {
        {0, next + described(record->p1)},
        {3, described(record->p3) + next + described(record->p4)},
        {record->max, described(Talents::bonusAtStep(*record, record->max))},
    };
    for (const Case& c : cases) {
        // The step is written into the profile and the text is asked for directly, so the panel
        // needs no reset between the cases.
        StoreManager::actorInfo.talentList[0] = c.step;
        EXPECT_EQ(row->getTalentDesc(), c.expected) << "step " << c.step;
    }
    // Held down, the row's name in gold heads the card; let go, the card goes.
    const glm::vec2 at = row->gameObject().getComponent<platform::RectTransform>()->screenRect().center() - glm::vec2(300, 0);
    // The pointer rests 300 units to the left of the row's centre, still on the row. The press is
    // held by hand because tap would release it, and the card has to be read while the button is
    // down.
    platform::Input::setMousePosition(at);
    platform::Input::setMouseButton(0, true);
    Engine::runFrames(1);
    EXPECT_NE(PopupManager::inst->skillInfo.find(row->getTalentDesc()), std::string::npos);
    platform::Input::setMouseButton(0, false);
    Engine::runFrames(1);
    // Either an emptied text or a hidden card counts as gone, so the test does not depend on which
    // of the two the release brings about.
    EXPECT_TRUE(PopupManager::inst->skillInfo.empty() || !PopupManager::inst->widgets.skillInfoObj->activeSelf());
}

} // namespace
