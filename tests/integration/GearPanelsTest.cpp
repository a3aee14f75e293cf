// The gun, pet and equipment bags and shops of the hall, played through the mouse: the HUD's
// buttons open them, cells and buttons are clicked where they are drawn, Escape closes.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "ui/PetSkillView.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ScrollList.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "ui/EquipCellView.h"
#include "ui/EquipPanelView.h"
#include "ui/EquipShopView.h"
#include "ui/GunBagCellView.h"
#include "ui/GunBagView.h"
#include "ui/GunShopView.h"
#include "ui/PetBagCellView.h"
#include "ui/PetBagView.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

using platform::Engine;
using platform::GameObject;
using platform::Input;

namespace {

// Boots the game into the hall for each test, drives the gun, pet and equipment panels with
// simulated mouse and key input, and compares the outcome with the profile in
// StoreManager::actorInfo, the panel views and the live actor. SetUp must reach the hall before a
// body runs, because the helpers go through ui to find the HUD's buttons and the panels. The click
// helpers find a widget, aim at its drawn centre and step the engine, so a test can assert right
// after the call. Tests and game share the same static objects, so a test prepares a case by
// writing to the profile directly.
class GearPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // gtest builds a new fixture object for each test, so each one boots on its own temporary
        // folder. TearDown stops the game before the fixture's members, home included, are
        // destroyed.
        testing_support::bootGame(home.path());
        // All three conditions are needed: the scene name alone does not prove that the actor and
        // the UIManager exist yet. A fatal failure in SetUp makes gtest skip the test body, so the
        // tests use ui and Root::actor without checking them for null.
        ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Root::actor && UIManager::inst; },
                                     900));
        Engine::runFrames(5);
        Input::setMousePresent(true);
        ui = UIManager::inst;
    }
    void TearDown() override { testing_support::stopGame(); }

    /// A press and a release of the left button over the middle of the widget, a frame each.
    void clickOn(GameObject* o) {
        // A failed ASSERT returns from this helper only, not from the test that called it. The
        // failure is recorded and the test runs on, so later failures in the same test may just
        // follow from this one.
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name << " is not shown";
        const platform::Rect r = o->getComponent<platform::RectTransform>()->screenRect();
        Input::setMousePosition(r.center());
        Input::setMouseButton(0, true);
        // The button is down for one full frame and up for the next, so the game gets to see both
        // states. By the time the helper returns, the frame after the release has run and its
        // effects can be checked.
        Engine::runFrames(1);
        Input::setMouseButton(0, false);
        Engine::runFrames(1);
    }
    GameObject* hud(const std::string& path) { return ui->gameObject().find(path); }
    void clickHud(const std::string& path) { clickOn(hud(path)); }
    /// A button of the open panel, by its path under the panel's frame.
    void clickIn(GameObject* panel, const std::string& path) { clickOn(panel->find("Frame/" + path)); }
    void pressEscape() {
        Input::setKey(platform::Key::Escape, true);
        Engine::runFrames(1);
        Input::setKey(platform::Key::Escape, false);
        Engine::runFrames(1);
    }
    // The question box hangs under the PopupManager and not under the panel that asked, so one
    // helper serves the gun, pet and equipment sales. Call it only after the click that raises the
    // question, since clickOn demands a visible button.
    void answerYes() { clickOn(PopupManager::inst->gameObject().find("ConfirmBox/Panel/BtnYes")); }
    /// The cell of the open list showing `gun` (scrolled into view first).
    template <class Cell, class Thing>
    GameObject* cellOf(GameObject* panel, const Thing& thing, std::shared_ptr<Thing> Cell::*field) {
        // Cells are matched by the address of the object they show, so two guns of the same model
        // are told apart. The member pointer lets one template serve the different cell classes,
        // for example &GunBagCellView::gun or &PetBagCellView::pet.
        GameObject* list = panel->find("Frame/List");
        int index = 0;
        for (const auto& child : list->children()) {
            // Hidden and destroyed children are passed over before index grows, so index counts
            // shown cells only. With a hidden child first and then cells A and B, looking for B
            // gives 1, which is the number passed to showCell.
            if (!child->activeSelf() || child->isDestroyed()) continue;
            const Cell* c = child->getComponent<Cell>();
            if (c != nullptr && (c->*field).get() == &thing) {
                if (auto* scroll = list->getComponent<platform::ScrollList>()) {
                    scroll->showCell(index);
                    // The layout is run at once because clickOn reads the cell's rectangle before
                    // it steps a frame. Without it the click could aim at the place the cell had
                    // before the scroll.
                    scroll->layout();
                }
                return child.get();
            }
            ++index;
        }
        return nullptr;
    }
    bool bannerFor(int mode, int id) {
        // A banner may be on show already or still be waiting behind another, so both the current
        // item and the queue are searched. The result is false when neither holds it before the
        // limit of 5 is reached.
        return Engine::runUntil([&] {
            const PopupManager* p = PopupManager::inst;
            if (p->curPopItem && p->curPopItem->mode == mode && p->curPopItem->id == id) return true;
            return std::any_of(p->popItemList.begin(), p->popItemList.end(),
                               [&](const PopItem& i) { return i.mode == mode && i.id == id; });
        }, 5);
    }
    GameObject* panel(int id) { return ui->panels.panel(id); }

    testing_support::TempDir home;
    UIManager* ui = nullptr;
};

TEST_F(GearPanelsTest, AGunBoughtForCoinsIsEquippedAndTakenInHandWhenTheBagCloses) {
    StoreManager::addCoin(500000);
    clickHud("PanelButtons/btnGunShop");
    GameObject* shop = panel(UIManager::PANEL_GUN_SHOP);
    ASSERT_TRUE(shop->activeInHierarchy());
    ASSERT_NE(GunShopView::inst, nullptr);
    // Holding the shared pointer keeps the gun identifiable after the shop drops it. The
    // comparisons below are between pointers, so they prove that this very object went into the
    // bag and not a copy with the same values.
    const std::shared_ptr<Gun> offered = GunShopView::inst->curGun;
    ASSERT_TRUE(offered);
    // The counts and the coins are copied before the click, as the purchase changes the originals.
    // With 6 offers, 2 guns and a price of 1200, the test would expect 5 offers, 3 guns and 1200
    // coins fewer.
    const size_t offers = StoreManager::actorInfo.shopGunList.size();
    const size_t guns = StoreManager::actorInfo.gunList.size();
    const int coins = StoreManager::actorInfo.coin;
    clickIn(shop, "btnCoinBuy");
    EXPECT_EQ(StoreManager::actorInfo.gunList.size(), guns + 1);
    EXPECT_EQ(StoreManager::actorInfo.gunList.back(), offered);
    EXPECT_EQ(StoreManager::actorInfo.coin, coins - offered->priceCoin);
    EXPECT_EQ(StoreManager::actorInfo.shopGunList.size(), offers - 1);
    EXPECT_TRUE(bannerFor(PopItem::MODE_GUN, offered->modelId));
    pressEscape();
    EXPECT_FALSE(shop->activeInHierarchy());

    // Low level guns only: raise the player so the bought gun can be taken in hand.
    StoreManager::actorInfo.level = DEF::MAX_ACTOR_LEVEL;
    const float minAtkBefore = Root::actor->m_minAtk;
    clickHud("PanelButtons/btnGunBag");
    GameObject* bag = panel(UIManager::PANEL_GUN_BAG);
    ASSERT_TRUE(bag->activeInHierarchy());
    clickOn(cellOf<GunBagCellView>(bag, *offered, &GunBagCellView::gun));
    EXPECT_EQ(GunBagView::inst->curGun, offered);
    clickIn(bag, "btnEquip");
    EXPECT_TRUE(offered->isEquip);
    // curentGunId is a position in gunList and not a model id, so it is cast to an index here,
    // whereas the actor's gun record further down is compared by modelId.
    EXPECT_EQ(StoreManager::actorInfo.gunList[static_cast<size_t>(StoreManager::actorInfo.curentGunId)], offered);
    clickIn(bag, "btnClose");
    EXPECT_FALSE(bag->activeInHierarchy());
    // Equipping is checked in two stages: the profile while the bag is still open, and the actor
    // only after the bag has closed and a few frames have run.
    Engine::runFrames(3);
    EXPECT_EQ(Root::actor->curGun(), offered);
    EXPECT_EQ(Root::actor->gm->id, offered->modelId);
    // Only a change is required, not a rise, because the gun on offer may be weaker or stronger
    // than the one held before.
    EXPECT_NE(Root::actor->m_minAtk, minAtkBefore);
}

TEST_F(GearPanelsTest, AFullBagOrTooFewCoinsBuyNothingAndSaySo) {
    // This is a reference to the live profile, so each write through info is at once what the shop
    // sees. A copy would leave the game unchanged.
    ActorInfo& info = StoreManager::actorInfo;
    clickHud("PanelButtons/btnGunShop");
    GameObject* shop = panel(UIManager::PANEL_GUN_SHOP);
    const std::shared_ptr<Gun> offered = GunShopView::inst->curGun;
    ASSERT_TRUE(offered);
    // One coin too few is the tightest failing case: for a price of 1200 the player holds 1199.
    // The same sum must still be there afterwards, which shows that a refused purchase takes
    // nothing.
    info.coin = offered->priceCoin - 1;
    const size_t guns = info.gunList.size();
    clickIn(shop, "btnCoinBuy");
    EXPECT_EQ(info.gunList.size(), guns);
    EXPECT_EQ(info.coin, offered->priceCoin - 1);
    EXPECT_NE(PopupManager::inst->lastTip.find(DEF::getLLStr(1086)), std::string::npos) << PopupManager::inst->lastTip;

    // With this many coins the price cannot be the reason for a refusal. The loop then fills the
    // bag to exactly its limit, whatever number of guns it held, so its size is the one cause
    // left.
    info.coin = 10000000;
    while (static_cast<int>(info.gunList.size()) < DEF::MAX_GUN_BAG_SIZE) info.gunList.push_back(GunManager::createGun(101, 0));
    clickIn(shop, "btnCoinBuy");
    EXPECT_EQ(static_cast<int>(info.gunList.size()), DEF::MAX_GUN_BAG_SIZE);
    EXPECT_EQ(info.coin, 10000000);
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1128));
    EXPECT_EQ(GunShopView::inst->curGun, offered);  // the offer stays
}

TEST_F(GearPanelsTest, RenewalsCostThreeDiamondsOrWaitForTheSharedTimer) {
    ActorInfo& info = StoreManager::actorInfo;
    clickHud("PanelButtons/btnGunShop");
    GameObject* shop = panel(UIManager::PANEL_GUN_SHOP);
    info.diamond = 2;
    // This copies the list, not the guns. Two such vectors are equal only if they hold the same
    // objects in the same order, so a new roll counts as different even if it happened to give the
    // same models.
    const std::vector<std::shared_ptr<Gun>> before = info.shopGunList;
    clickIn(shop, "btnResetGem");
    EXPECT_EQ(info.shopGunList, before);  // two diamonds are not enough
    EXPECT_EQ(info.diamond, 2);
    info.diamond = 10;
    clickIn(shop, "btnResetGem");
    EXPECT_EQ(info.diamond, 7);
    EXPECT_NE(info.shopGunList, before);
    // Diamond rolls give no quality 0.
    for (const std::shared_ptr<Gun>& g : info.shopGunList) EXPECT_GE(g->quality, 1);

    // One second before the timer runs out the free renewal only clicks; at the time it renews.
    info.shopFreeTime = DEF::MAX_FREE_SHOP_TIME - 1.5;
    const std::vector<std::shared_ptr<Gun>> rolled = info.shopGunList;
    clickIn(shop, "btnResetFree");
    EXPECT_EQ(info.shopGunList, rolled);
    // shopFreeTime counts up towards the maximum. Starting 1.5 seconds short leaves room for the
    // two frames of the click: slightly under 1.5 seconds then remain, and the text still reads
    // 0:01.
    EXPECT_EQ(shop->find("Frame/FreeTime")->getComponent<platform::Text>()->text, "0:01");
    info.shopFreeTime = DEF::MAX_FREE_SHOP_TIME;
    clickIn(shop, "btnResetFree");
    EXPECT_NE(info.shopGunList, rolled);
    // The renewal restarts the timer, but time may pass in the frames of the click, so the test
    // asks for a value under one second and not for exactly zero.
    EXPECT_LT(info.shopFreeTime, 1.0);
    EXPECT_EQ(info.diamond, 7);
}

TEST_F(GearPanelsTest, TheLastGunCannotBeSoldAndASoldGunPaysHalfItsPrice) {
    ActorInfo& info = StoreManager::actorInfo;
    // The list is cut to its first gun and curentGunId is set to 0 right after, since an index
    // left from a longer list would point past the end.
    info.gunList.resize(1);
    info.curentGunId = 0;
    const std::shared_ptr<Gun> only = info.gunList[0];
    // Clearing the mark first means that finding it set below can only be the work of opening the
    // bag.
    only->isEquip = false;
    clickHud("PanelButtons/btnGunBag");
    GameObject* bag = panel(UIManager::PANEL_GUN_BAG);
    EXPECT_TRUE(only->isEquip);  // the only gun is taken in hand as the bag opens
    EXPECT_FALSE(bag->find("Frame/btnSell")->activeSelf());
    GunBagView::inst->sellBtnClick();  // as the button would, though it is hidden
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1091));
    EXPECT_EQ(info.gunList.size(), 1u);
    pressEscape();

    const std::shared_ptr<Gun> spare = GunManager::createGun(201, 2);
    spare->priceCoin = 301;
    // The spare goes straight into the profile while the bag is closed, and the next opening lets
    // the list show it. The panel object survives closing, so the bag pointer taken earlier is
    // used again.
    info.gunList.push_back(spare);
    clickHud("PanelButtons/btnGunBag");
    clickOn(cellOf<GunBagCellView>(bag, *spare, &GunBagCellView::gun));
    const int coins = info.coin;
    clickIn(bag, "btnSell");
    answerYes();
    // The odd price shows the rounding: half of 301 is 150 in whole coins, the fraction being
    // dropped.
    EXPECT_EQ(info.coin, coins + 150);
    ASSERT_EQ(info.gunList.size(), 1u);
    EXPECT_EQ(info.gunList[0], only);
    EXPECT_EQ(info.curentGunId, 0);
}

TEST_F(GearPanelsTest, ASecondPetSentToFightReplacesTheFirstInTheHall) {
    ActorInfo& info = StoreManager::actorInfo;
    info.level = DEF::MAX_ACTOR_LEVEL;
    // A pet is added only when the profile has none, so petList[0] exists either way. The call to
    // setPetFight below then makes it the fighter whatever its state was.
    if (info.petList.empty()) StoreManager::addPet(GunManager::createPet(1, 1));
    const std::shared_ptr<Pet> first = info.petList[0];
    StoreManager::setPetFight(first, true);
    const std::shared_ptr<Pet> second = GunManager::createPet(2, 3);
    StoreManager::addPet(second);
    EXPECT_TRUE(bannerFor(PopItem::MODE_PET, second->modelId));
    Engine::runFrames(2);
    clickHud("PanelButtons/btnPetBag");
    GameObject* bag = panel(UIManager::PANEL_PET);
    ASSERT_TRUE(bag->activeInHierarchy());
    EXPECT_EQ(info.petList[0], first);  // the fighting pet leads the list
    // Holding a cell's skill picture tells what the skill does, and selects nothing.
    GameObject* secondCell = cellOf<PetBagCellView>(bag, *second, &PetBagCellView::pet);
    ASSERT_NE(secondCell, nullptr);
    GameObject* skill = secondCell->find("S1");
    ASSERT_TRUE(skill != nullptr && skill->activeInHierarchy());
    const ModelPetSkill* record = DataTableManager::petSkillTable.get(second->skill1);
    ASSERT_NE(record, nullptr);
    GameObject* popup = PopupManager::inst->widgets.skillInfoObj.get();
    ASSERT_NE(popup, nullptr);
    // The press and the release are written out here instead of using clickOn, because the popup
    // has to be checked while the button is still down.
    Input::setMousePosition(skill->getComponent<platform::RectTransform>()->screenRect().center());
    Input::setMouseButton(0, true);
    Engine::runFrames(1);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(PopupManager::inst->widgets.skillInfo->text, PetSkillView::infoText(*record));
    Input::setMouseButton(0, false);
    Engine::runFrames(1);
    EXPECT_FALSE(popup->activeSelf());
    // The second pet must not be selected yet, or the click that follows would prove nothing about
    // selecting by the cell.
    EXPECT_NE(PetBagView::inst->card.curPet, second);
    clickOn(secondCell);
    ASSERT_EQ(PetBagView::inst->card.curPet, second);
    // The stand pet walks in place: a pet of the bag's kind, in its show mode.
    ASSERT_TRUE(PetBagView::inst->card.gamePet);
    EXPECT_EQ(PetBagView::inst->card.gamePet->showMode, 1);
    clickIn(bag, "BtnFight");
    EXPECT_TRUE(second->onFight);
    EXPECT_FALSE(first->onFight);
    // The flags in the profile change with the click, while the pet walking in the hall is checked
    // only after these frames. It is matched by its petInfo pointer, so another pet of the same
    // model would not pass.
    Engine::runFrames(3);
    ASSERT_TRUE(Root::pet);
    EXPECT_EQ(Root::pet->petInfo, second) << Root::pet->petInfo->modelId;
    // Sent again, the fighting pet is called back: none fights.
    clickIn(bag, "BtnFight");
    EXPECT_FALSE(second->onFight);
    // A null result means that calling the fighter back leaves the place empty: the first pet does
    // not step in again.
    EXPECT_EQ(StoreManager::getFightPet(), nullptr);
    pressEscape();
    EXPECT_FALSE(bag->activeInHierarchy());
}

TEST_F(GearPanelsTest, ReleaseRefusesTheOnlyAndTheFightingPetAndPaysHalfOtherwise) {
    ActorInfo& info = StoreManager::actorInfo;
    info.petList.clear();
    clickHud("PanelButtons/btnPetBag");
    Engine::runFrames(2);
    EXPECT_FALSE(panel(UIManager::PANEL_PET)->activeInHierarchy());  // no pet: closed at once
    EXPECT_EQ(PopupManager::inst->lastTip, "You don't have a pet yet!");

    StoreManager::addPet(GunManager::createPet(1, 1));  // the first pet fights at once
    const std::shared_ptr<Pet> fighter = info.petList[0];
    ASSERT_TRUE(fighter->onFight);
    const ModelPet* record = DataTableManager::petTable.get(fighter->modelId);
    // The record must allow this pet to be sold, so that the refusals below come from its being
    // the only pet or the fighting one, and not from its kind.
    ASSERT_EQ(record->canSell, 1);
    clickHud("PanelButtons/btnPetBag");
    PetBagView* view = PetBagView::inst;
    ASSERT_NE(view, nullptr);
    // This pet is both the only one and the fighting one, yet the tip is 1112, so the check for
    // the only pet comes first. Once a second pet is in the list, the same call gives the fighting
    // pet's tip, 1113.
    view->releaseBtnClick();
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1112));
    const std::shared_ptr<Pet> other = GunManager::createPet(3, 0);
    other->priceCoin = 81;
    StoreManager::addPet(other);
    view->releaseBtnClick();
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1113));
    EXPECT_EQ(info.petList.size(), 2u);
    view->select(other);
    GameObject* bag = panel(UIManager::PANEL_PET);
    const int coins = info.coin;
    clickIn(bag, "btnRelease");
    answerYes();
    // Half of the odd price 81 is paid as 40, rounded down.
    EXPECT_EQ(info.coin, coins + 40);
    ASSERT_EQ(info.petList.size(), 1u);
    EXPECT_EQ(info.petList[0], fighter);
}

TEST_F(GearPanelsTest, AWornPieceChangesTheStatBlockAndASoldPiecePaysItsValue) {
    ActorInfo& info = StoreManager::actorInfo;
    info.level = DEF::MAX_ACTOR_LEVEL;
    // Both lists are emptied so that the exact sizes and the 1/48 text below depend on nothing the
    // profile started with.
    info.equipOnList.clear();
    info.equipList.clear();
    std::shared_ptr<Equip> armour = GunManager::createEquip(201, 3);  // a body piece
    ASSERT_TRUE(armour);
    armour->def = 40;
    StoreManager::addEquip(armour);
    EXPECT_TRUE(bannerFor(PopItem::MODE_EQUIP, armour->id));
    // The value is read after the armour has entered the bag and before it is worn, so the rise
    // checked later comes from wearing it and not from owning it.
    const float defBefore = Root::actor->m_def;
    clickHud("PanelButtons/btnEquip");
    GameObject* gear = panel(UIManager::PANEL_EQUIP);
    ASSERT_TRUE(gear->activeInHierarchy());
    EXPECT_EQ(gear->find("Frame/BagUsage")->getComponent<platform::Text>()->text, "1/48");
    clickOn(cellOf<EquipCellView>(gear, *armour, &EquipCellView::treasure));
    EXPECT_TRUE(gear->find("Frame/BagCard")->activeSelf());
    EXPECT_FALSE(gear->find("Frame/BodyCard")->activeSelf());  // nothing worn there to compare
    clickIn(gear, "BagCard/btnWear");
    ASSERT_EQ(info.equipOnList.size(), 1u);
    EXPECT_TRUE(info.equipList.empty());
    EXPECT_GT(Root::actor->m_def, defBefore);
    EXPECT_EQ(EquipPanelView::inst->equipList[1]->treasure, armour);  // the body slot shows it
    // Each worn slot is named for the piece it takes; the armour went to the one named so.
    for (int slot = 1; slot <= 7; ++slot) {
        // Slot names count from 1 while the view's equipList counts from 0, so SlotName2 belongs
        // to equipList[1]. The string ids follow the slot: slot 1 takes 2418 and slot 7 takes
        // 2424.
        GameObject* name = gear->find("Frame/SlotName" + std::to_string(slot));
        ASSERT_NE(name, nullptr) << slot;
        EXPECT_EQ(name->getComponent<platform::Text>()->text, DEF::getLLStr(2417 + slot)) << slot;
    }
    EXPECT_EQ(gear->find("Frame/SlotName2")->getComponent<platform::Text>()->text, "Armour");

    // A second body piece compares with the worn one; wearing it swaps the two.
    std::shared_ptr<Equip> second = GunManager::createEquip(202, 1);
    StoreManager::addEquip(second);
    // The second piece was added while the panel was open, so the panel is reset to give it a cell
    // before the test looks for one.
    EquipPanelView::inst->reset();
    clickOn(cellOf<EquipCellView>(gear, *second, &EquipCellView::treasure));
    EXPECT_TRUE(gear->find("Frame/BodyCard")->activeSelf());
    EXPECT_EQ(EquipPanelView::inst->selectedBody, armour);
    clickIn(gear, "BagCard/btnWear");
    // Wearing is an exchange: the worn list stays at one piece and the old armour goes to the bag,
    // so neither piece is lost or held twice.
    ASSERT_EQ(info.equipOnList.size(), 1u);
    EXPECT_EQ(info.equipOnList[0], second);
    ASSERT_EQ(info.equipList.size(), 1u);
    EXPECT_EQ(info.equipList.back(), armour);

    // Selling the piece in the bag pays its value and takes it out.
    clickOn(cellOf<EquipCellView>(gear, *armour, &EquipCellView::treasure));
    const int coins = info.coin;
    const int value = EquipPanelView::getSellValue(*armour);
    clickIn(gear, "BagCard/btnSellBag");
    answerYes();
    EXPECT_EQ(info.coin, coins + value);
    EXPECT_TRUE(info.equipList.empty());
    EXPECT_EQ(gear->find("Frame/BagUsage")->getComponent<platform::Text>()->text, "0/48");
}

TEST_F(GearPanelsTest, TakingOffWithAFullBagIsRefusedAndAPanelStopsTheWalkingKeys) {
    ActorInfo& info = StoreManager::actorInfo;
    info.level = DEF::MAX_ACTOR_LEVEL;
    info.equipList.clear();
    info.equipOnList = {GunManager::createEquip(101, 2)};
    while (static_cast<int>(info.equipList.size()) < DEF::MAX_EQUIP_BAG_SIZE) info.equipList.push_back(GunManager::createEquip(301, 0));
    const unsigned worldLayers = Root::mainCamera->cullingMask;
    // A mask that was zero from the start would make the later check for zero pass without the
    // panel having done anything.
    ASSERT_NE(worldLayers, 0u);
    clickHud("PanelButtons/btnEquip");
    GameObject* gear = panel(UIManager::PANEL_EQUIP);
    EXPECT_EQ(gear->find("Frame/BagUsage")->getComponent<platform::Text>()->text, "48/48");
    clickOn(gear->find("Frame/Slot1"));
    EXPECT_TRUE(gear->find("Frame/BodyCard")->activeSelf());
    clickIn(gear, "BodyCard/btnOff");
    EXPECT_EQ(PopupManager::inst->lastTip, DEF::getLLStr(1128));
    EXPECT_EQ(info.equipOnList.size(), 1u);
    EXPECT_EQ(static_cast<int>(info.equipList.size()), DEF::MAX_EQUIP_BAG_SIZE);

    // Behind the opaque panel the world's view draws nothing; it comes back as the panel goes.
    EXPECT_EQ(Root::mainCamera->cullingMask, 0u);
    // W held while the panel is open: the player stays where he is; closed, he walks.
    const glm::vec3 at = Root::actor->transform().position();
    Input::setKey(platform::Key::W, true);
    Engine::runFrames(20);
    EXPECT_LT(glm::length(Root::actor->transform().position() - at), 0.01f);
    Input::setKey(platform::Key::W, false);
    pressEscape();
    EXPECT_FALSE(gear->activeInHierarchy());
    // The mask must return to exactly the value saved before the panel opened, not merely to
    // something other than zero.
    EXPECT_EQ(Root::mainCamera->cullingMask, worldLayers);
    Input::setKey(platform::Key::W, true);
    Engine::runFrames(20);
    Input::setKey(platform::Key::W, false);
    // The distance is measured from the same starting point as before, which works because the
    // first twenty frames with W held left the player there. The key was released in between, so
    // this walk starts with a new press.
    EXPECT_GT(glm::length(Root::actor->transform().position() - at), 0.1f);
}

TEST_F(GearPanelsTest, AChaptersFirstClearRenewsTheEquipmentShopAndDiamondsBuyAnOffer) {
    ActorInfo& info = StoreManager::actorInfo;
    clickHud("PanelButtons/btnEquipShop");
    GameObject* shop = panel(UIManager::PANEL_EQUIP_SHOP);
    ASSERT_TRUE(shop->activeInHierarchy());
    const std::vector<std::shared_ptr<Equip>> first = info.shopEquipList;
    ASSERT_FALSE(first.empty());
    // Neighbours are compared from the second entry on, so a single offer passes and equal powers
    // are allowed.
    for (size_t i = 1; i < first.size(); ++i) EXPECT_GE(first[i - 1]->power, first[i]->power);  // power falling
    pressEscape();
    // Opened again the offer stays; after a first clear (the flag) it is rolled anew.
    clickHud("PanelButtons/btnEquipShop");
    EXPECT_EQ(info.shopEquipList, first);
    pressEscape();
    info.resetEquipShop = true;
    clickHud("PanelButtons/btnEquipShop");
    // Opening the shop uses up the flag, so one first clear gives one new roll and not a roll at
    // each later visit.
    EXPECT_FALSE(info.resetEquipShop);
    EXPECT_NE(info.shopEquipList, first);

    // The offer is read after the renewal, as one taken earlier would belong to the list that was
    // replaced.
    const std::shared_ptr<Equip> offered = EquipShopView::inst->curGun;
    ASSERT_TRUE(offered);
    ASSERT_GT(offered->priceGem, 0);
    // Five diamonds above the price must remain as exactly 5, and the check that the price is
    // above zero keeps this from passing with nothing paid.
    info.diamond = offered->priceGem + 5;
    const size_t pieces = info.equipList.size();
    clickIn(shop, "btnGemBuy");
    EXPECT_EQ(info.diamond, 5);
    ASSERT_EQ(info.equipList.size(), pieces + 1);
    EXPECT_EQ(info.equipList.back(), offered);
    EXPECT_EQ(std::count(info.shopEquipList.begin(), info.shopEquipList.end(), offered), 0);
    EXPECT_TRUE(bannerFor(PopItem::MODE_EQUIP, offered->id));
}

} // namespace
