/*
 * Runs the short-lived layer over the game screen: tips, boxes, reward banners, floating combat
 * text, the stage-clear panel and one progress bar. Callers reach it through `inst` or through the
 * callback slots that online() fills in the port objects and OnDisable empties. Requests are kept
 * as plain state and mirrored into `widgets`, so the state holds even where a scene object is
 * missing. Two entry points move it on: FixedUpdate ages the tip line and the level-up picture,
 * while update(), reached through the root port, steps the banner queue, the progress bar and the
 * combat labels.
 */
#include "ui/PopupManager.h"

#include "audio/SoundManager.h"
#include "combat/ActorPorts.h"
#include "combat/LoseBlood.h"
#include "core/DEF.h"
#include "core/RootPorts.h"
#include "data/DataTableManager.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "profile/ProfileNotices.h"
#include "profile/StoreManager.h"
#include "ui/RankUpView.h"
#include "ui/UIManager.h"

PopupManager* PopupManager::inst = nullptr;

namespace {

constexpr int HOLD_STEPS = 90;      // fixed steps a banner holds before it leaves
constexpr float BANNER_EASE = 0.15f;  // share of the remaining distance moved per step

} // namespace

// A new tip replaces the one showing and gets the full time again; tips are not queued.
void Tips::setTips(const std::string& str) {
    msgTxt = str;
    startTime = 0;
    shown = true;
}

void Tips::step(float seconds) {
    if (!shown) return;
    startTime += seconds;
    if (startTime > SHOW_SECONDS) shown = false;
}

// The manager holds a bare pointer to the owner, so it must be dropped here or updatePrograss()
// would call a dead object. The derived part is already gone, which is why the bar is cancelled
// without OnGrassOver.
PrograssOwner::~PrograssOwner() {
    if (PopupManager::inst != nullptr) PopupManager::inst->cancelPrograss(this);
}

void PopupManager::read(const platform::FieldReader& f) { widgets.read(f); }

const platform::Operations& PopupManager::operations() const {
    using Ops = platform::Operations;
    // Built once, on the first call. The keys are plain strings, so renaming a method does not
    // rename its key.
    static const Ops ops{{"clickConfirm", Ops::call(&PopupManager::clickConfirm)},
                         {"clickCanel", Ops::call(&PopupManager::clickCanel)},
                         {"hideConfirm", Ops::call(&PopupManager::hideConfirm)},
                         {"hideRating", Ops::call(&PopupManager::hideRating)},
                         {"hideMsg", Ops::call(&PopupManager::hideMsg)},
                         {"hideDCRules", Ops::call(&PopupManager::hideDCRules)},
                         {"hideSkillInfo", Ops::call(&PopupManager::hideSkillInfo)},
                         {"hideSaleItemInfo", Ops::call(&PopupManager::hideSaleItemInfo)},
                         {"hideTcave", Ops::call(&PopupManager::hideTcave)},
                         {"exitSystem", Ops::call(&PopupManager::exitSystem)}};
    return ops;
}

// The slots are filled and the labels built before StoreManager::actorOnline() runs, so a notice
// raised from there already has a receiver.
void PopupManager::Awake() {
    fillDefaultActions();
    online();
    makeLoseBloodPool();
    StoreManager::actorOnline();
}

// Reconnects after an OnDisable. Straight after Awake it only overwrites the slots with equal
// callbacks.
void PopupManager::OnEnable() { online(); }

// If another manager has taken `inst`, the slots are its own and must stay. Otherwise they are
// emptied, because each callback captures `this` and could outlive it. A slot added in online()
// needs its counterpart here.
void PopupManager::OnDisable() {
    if (inst != this) return;
    inst = nullptr;
    ActorPorts::get().hud.showRedTip = nullptr;
    ActorPorts::get().hud.showTip = nullptr;
    ActorPorts::get().hud.setLoseBlootEft = nullptr;
    ActorPorts::get().hud.showStageClear = nullptr;
    ProfileNotices& notices = ProfileNotices::get();
    // A fresh Banner clears the whole set of reward callbacks at once.
    notices.banner = ProfileNotices::Banner();
    notices.tip = nullptr;
    notices.redTip = nullptr;
    notices.redTipTop = nullptr;
    notices.showExit = nullptr;
    notices.lasting = nullptr;
    RootPorts& root = RootPorts::get();
    root.popupsStep = nullptr;
    root.tip = nullptr;
    root.redTip = nullptr;
}

// The last manager to come online wins: it overwrites `inst` and each slot, whoever held them
// before.
void PopupManager::online() {
    inst = this;
    RootPorts& root = RootPorts::get();
    root.popupsStep = [this] { update(); };
    root.tip = [this](const std::string& msg) { showTips(msg); };
    root.redTip = [this](const std::string& msg) { showRedTips(msg); };
    ActorPorts::get().hud.showRedTip = [this](const std::string& msg) { showRedTips(msg); };
    ActorPorts::get().hud.showTip = [this](const std::string& msg) { showTips(msg); };
    ActorPorts::get().hud.showStageClear = [this](int coins) { showStageClear(coins); };
    ActorPorts::get().hud.setLoseBlootEft = [this](int kind, int value, const glm::vec3& at, bool grey) {
        setLoseBlootEft(kind, value, at, grey);
    };
    ProfileNotices& notices = ProfileNotices::get();
    notices.banner.coin = [this](int n) { addPopCoin(n); };
    notices.banner.diamond = [this](int n) { addPopDiamond(n); };
    notices.banner.exp = [this](int n) { addPopExp(n); };
    notices.banner.item = [this](const Item& item) { addPopitem(item); };
    notices.banner.gun = [this](const Gun& gun) { addPopGun(gun); };
    notices.banner.pet = [this](const Pet& pet) { addPopPet(pet); };
    notices.banner.equip = [this](const Equip& equip) { addPopEquip(equip); };
    notices.tip = [this](const std::string& msg) { showTips(msg); };
    notices.redTip = [this](const std::string& msg) { showRedTips(msg); };
    notices.redTipTop = [this](const std::string& msg) { showRedTipsTop(msg); };
    notices.showExit = [this] { showExit(); };
    notices.lasting = [this](const std::string& msg) { showLasting(msg); };
    // A save problem found while no manager was online had no slot to go through, so it is picked
    // up here. The empty check keeps this from wiping a notice already held.
    if (!StoreManager::saveProblem.empty()) showLasting(StoreManager::saveProblem);
}

void PopupManager::FixedUpdate() {
    tipsTop.step(platform::Time::deltaTime);
    if (platform::Text* line = widgets.tipsTop.get()) {
        // A lasting notice (saves failing) holds the tip line whenever no passing tip needs it.
        const bool lasting = !tipsTop.shown && !lastingNotice.empty();
        // The notice is stored plain and gets its red tags here, while a red tip was tagged before
        // it reached tipsTop.
        line->text = lasting ? DEF::getRedText(lastingNotice) : tipsTop.msgTxt;
        line->gameObject().setActive(tipsTop.shown || lasting);
    }
    // -1 means no picture is up, so it is ruled out first. A picture shown at 10.0 goes on the
    // first step at or after 12.5.
    if (levelUpShownAt >= 0 && platform::Time::time - levelUpShownAt >= LEVEL_UP_SECONDS) {
        levelUpShownAt = -1;
        PopupWidgets::show(widgets.levelUp, false);
    }
}

// The common end of all the tip methods. It only sets state; the text reaches the screen on the
// next FixedUpdate.
void PopupManager::tip(const std::string& msg) {
    lastTip = msg;
    tipsTop.setTips(msg);
    platform::Log::info("tip: " + msg);
}

// The plain and Top variants behave alike, as both end in the one tip line. The red ones differ
// only in the tags added to the text.
void PopupManager::showTips(const std::string& msg) { tip(msg); }
void PopupManager::showTipsTop(const std::string& msg) { tip(msg); }
void PopupManager::showRedTips(const std::string& msg) { tip(DEF::getRedText(msg)); }
void PopupManager::showRedTipsTop(const std::string& msg) { tip(DEF::getRedText(msg)); }
void PopupManager::showBagFull() { tip(DEF::getLLStr(1128)); }
void PopupManager::showNeedGoogleService() { tip(DEF::getLLStr(1240)); }
void PopupManager::showNeedGoogleData() { tip(DEF::getLLStr(1251)); }

void PopupManager::showLasting(const std::string& msg) {
    // Repeating the same notice does nothing, so a caller may report it again and again and the
    // log still gets one line per change.
    if (msg == lastingNotice) return;
    lastingNotice = msg;
    platform::Log::info(msg.empty() ? "notice cleared" : "notice: " + msg);
}

// There is one box and no queue: a second message overwrites the first, even while it is open.
void PopupManager::showMsg(const std::string& msg) {
    msgText = msg;
    msgBoxShown = true;
    PopupWidgets::setText(widgets.msgText, msg);
    PopupWidgets::show(widgets.msgBox, true);
    platform::Log::info("message: " + msg);
}

void PopupManager::hideMsg() {
    msgBoxShown = false;
    PopupWidgets::show(widgets.msgBox, false);
}

void PopupManager::showSkillInfo(const std::string& msg) {
    skillInfo = msg;
    PopupWidgets::setText(widgets.skillInfo, msg);
    PopupWidgets::show(widgets.skillInfoObj, true);
}

void PopupManager::hideSkillInfo() { PopupWidgets::show(widgets.skillInfoObj, false); }

void PopupManager::showSaleItemInfo(const std::string& icon, const std::string& name, const std::string& desc) {
    saleItemIcon = icon;
    saleItemName = name;
    saleItemDesc = desc;
    PopupWidgets::setSprite(widgets.saleItemIcon, icon);
    PopupWidgets::setText(widgets.saleItemName, name);
    PopupWidgets::setText(widgets.saleItemDesc, desc);
    PopupWidgets::show(widgets.saleItemObj, true);
}

void PopupManager::hideSaleItemInfo() { PopupWidgets::show(widgets.saleItemObj, false); }
void PopupManager::showDCRules() { PopupWidgets::show(widgets.DCDesc, true); }
void PopupManager::hideDCRules() { PopupWidgets::show(widgets.DCDesc, false); }

void PopupManager::showExit() {
    exitShown = true;
    PopupWidgets::show(widgets.exitObj, true);
    platform::Log::info("exit panel shown");
}

void PopupManager::showLevelUp() {
    SoundManager::playSuccess();
    // This stamp is what makes FixedUpdate hide the picture later; another level-up in the
    // meantime restarts the 2.5 seconds.
    levelUpShownAt = platform::Time::time;
    PopupWidgets::show(widgets.levelUp, true);
    platform::Log::info("level up");
}

// Pair each call with hideTcave(), which is what returns the HUD to fight mode.
void PopupManager::showTcave() {
    if (UIManager::inst != nullptr) UIManager::inst->gotoStoryMode();
    PopupWidgets::show(widgets.tcave, true);
}

void PopupManager::hideTcave() {
    if (UIManager::inst != nullptr) UIManager::inst->gotoFightMode();
    PopupWidgets::show(widgets.tcave, false);
}

void PopupManager::showRankUp(const std::string& path) {
    if (RankUpView* view = widgets.rankUpView.get()) {
        // setImage() plays the success sound itself, so the other branch plays it only when there
        // is no view.
        view->setImage(path);
    } else {
        SoundManager::playSuccess();
    }
    platform::Log::info("rank up: " + path);
}

// Only displays the amount; no coins are paid out here or in clearStageMoney().
void PopupManager::showStageClear(int money) {
    stageCoin = money;
    txtStageCoin = std::to_string(money);
    stageClearShown = true;
    stageClearStep = 1;
    if (platform::Text* t = widgets.txtStageCoin.get()) {
        t->text = txtStageCoin;
        t->color = DEF::COLOR_GREEN;
    }
    // Both steps are set before the panel appears, because hideStageClear() leaves them as the
    // last stage had them.
    PopupWidgets::show(widgets.stageClearStep1, true);
    PopupWidgets::show(widgets.stageClearStep2, false);
    PopupWidgets::show(widgets.stageClearPanel, true);
    platform::Log::info("stage clear: " + txtStageCoin + " coins");
}

// stageCoin keeps its amount through this step; hideStageClear() is what zeroes it.
void PopupManager::clearStageMoney() {
    stageClearStep = 2;
    PopupWidgets::show(widgets.stageClearStep1, false);
    PopupWidgets::show(widgets.stageClearStep2, true);
    if (platform::Text* t = widgets.txtStageCoin.get()) t->color = DEF::COLOR_GREY;
}

void PopupManager::hideStageClear() {
    stageCoin = 0;
    stageClearShown = false;
    stageClearStep = 0;
    PopupWidgets::show(widgets.stageClearPanel, false);
}

// There is one bar: a new owner replaces the old one, which then never hears OnGrassOver for its
// run. `owner` must not be null, since a null pitem means that no bar is running and nothing would
// hide this one.
void PopupManager::showPrograss(PrograssOwner* owner, float sec) {
    pitem = owner;
    prograssStartTime = platform::Time::time;
    prograssSec = sec;
    prograssValue = 0;
    if (platform::Slider* s = widgets.prograssSlider.get()) s->value = 0;
    if (UIManager::inst != nullptr) UIManager::inst->gotoStoryMode();
    PopupWidgets::show(widgets.prograssBar, true);
}

void PopupManager::updatePrograss() {
    if (pitem == nullptr) return;
    const double elapsed = platform::Time::time - prograssStartTime;
    // A 2 second bar started at 10.0 stands at 0.25 at 10.5 and ends at 12.0, as 2 is not below 2.
    // With 0 seconds it ends on its first step.
    if (elapsed < prograssSec) {
        prograssValue = prograssSec > 0 ? static_cast<float>(elapsed / prograssSec) : 1.0f;
        if (platform::Slider* s = widgets.prograssSlider.get()) s->value = prograssValue;
        return;
    }
    // The bar is hidden and the HUD switched back before the owner is told, so a bar started from
    // OnGrassOver is not hidden again by this one's ending. prograssValue stays at its last
    // fraction until the next showPrograss().
    PopupWidgets::show(widgets.prograssBar, false);
    if (UIManager::inst != nullptr) UIManager::inst->gotoFightMode();
    PrograssOwner* owner = pitem;
    pitem = nullptr;  // before the call: the owner may start another bar
    owner->OnGrassOver();
}

void PopupManager::cancelPrograss(const PrograssOwner* owner) {
    // Only the address is compared, so this works during the owner's destruction, and an owner
    // whose bar was replaced cannot cancel its successor.
    if (pitem != owner) return;
    pitem = nullptr;
    PopupWidgets::show(widgets.prograssBar, false);
}

void PopupManager::exitSystem() { platform::Engine::quit(); }

// The three checks reserve nothing; adding is left to the caller. A refusal also shows the
// bag-full tip, so they are not silent queries. The last free place still passes: size MAX - 1
// gives true, size MAX gives false.
bool PopupManager::canAddGun() {
    if (static_cast<int>(StoreManager::actorInfo.gunList.size()) < DEF::MAX_GUN_BAG_SIZE) return true;
    showBagFull();
    return false;
}

bool PopupManager::canAddPet() {
    if (static_cast<int>(StoreManager::actorInfo.petList.size()) < DEF::MAX_PET_BAG_SIZE) return true;
    showBagFull();
    return false;
}

bool PopupManager::canAddEquip() {
    if (static_cast<int>(StoreManager::actorInfo.equipList.size()) < DEF::MAX_EQUIP_BAG_SIZE) return true;
    showBagFull();
    return false;
}

void PopupManager::addPopitem(const Item& item) { popItemList.push_back({PopItem::MODE_ITEM, item.id, item.num}); }

void PopupManager::addPopitem(const std::vector<std::shared_ptr<Item>>& list) {
    for (const auto& item : list) {
        // Null entries are skipped; the others join the queue in list order.
        if (item) addPopitem(*item);
    }
}

// For equipment, pets and guns `num` carries the quality instead of a count, and fillPopItem()
// reads it that way.
void PopupManager::addPopEquip(const Equip& equip) { popItemList.push_back({PopItem::MODE_EQUIP, equip.id, equip.qlt}); }
void PopupManager::addPopPet(const Pet& pet) { popItemList.push_back({PopItem::MODE_PET, pet.modelId, pet.quality}); }
void PopupManager::addPopGun(const Gun& gun) { popItemList.push_back({PopItem::MODE_GUN, gun.modelId, gun.quality}); }
// These have no table row, so the id is 0 and `num` is the amount. Queuing a banner changes no
// balance.
void PopupManager::addPopDiamond(int n) { popItemList.push_back({PopItem::MODE_DIAMOND, 0, n}); }
void PopupManager::addPopCoin(int n) { popItemList.push_back({PopItem::MODE_COIN, 0, n}); }
void PopupManager::addPopExp(int n) { popItemList.push_back({PopItem::MODE_EXP, 0, n}); }

void PopupManager::addPopBullet(int id, int num) {
    // Queued as MODE_ITEM so that name and picture come from the item table; fillPopItem() has no
    // case for MODE_BULLET.
    popItemList.push_back({PopItem::MODE_ITEM, 100 + id, num});
}

void PopupManager::update() {
    showPopItem();
    updatePrograss();
    // Only labels in use are stepped, and a reference that has become null is passed over.
    for (const platform::Ref<LoseBlood>& label : loseBloodPool)
        if (LoseBlood* l = label.get(); l != nullptr && l->onShow) l->update();
}

void PopupManager::makeLoseBloodPool() {
    loseBloodPool.clear();
    for (int i = 0; i < LOSE_BLOOD_POOL; ++i) {
        auto label = std::make_unique<platform::GameObject>("LoseBlood" + std::to_string(i));
        label->setActive(false);
        auto* rect = label->addComponent<platform::RectTransform>();
        rect->anchorMin = rect->anchorMax = glm::vec2(0, 0);
        rect->sizeDelta = glm::vec2(260, 48);
        auto* text = label->addComponent<platform::Text>();
        text->bold = true;
        // The labels float over other controls, so they must not catch touches meant for those.
        text->raycastTarget = false;
        auto* lose = label->addComponent<LoseBlood>();
        lose->txtBlood.reset(text);
        // The reference is taken before the move below. It stays good because moving the
        // unique_ptr hands over ownership without moving the object itself.
        loseBloodPool.push_back(platform::Ref<LoseBlood>(lose));
        gameObject().adoptChild(std::move(label));
    }
}

void PopupManager::setLoseBlootEft(int kind, int value, const glm::vec3& pos, bool grey) {
    // The first idle label is used, so a call costs at most one pass over the pool and creates no
    // objects.
    for (const platform::Ref<LoseBlood>& label : loseBloodPool) {
        LoseBlood* l = label.get();
        if (l == nullptr || l->onShow) continue;
        l->setEft(kind, value, pos, grey);
        return;
    }
}

// Takes one small action per call. Fetching an entry uses a whole step and draws nothing; the next
// step sets the banner up off screen, and later ones slide it in, hold it and slide it out.
void PopupManager::showPopItem() {
    if (!curPopItem) {
        if (popItemList.empty()) return;
        // Copied out of the queue, so rewards added meanwhile may reallocate the vector without
        // touching the banner on screen.
        curPopItem = popItemList.front();
        popItemList.erase(popItemList.begin());
        popState = 0;
        return;
    }
    const int width = platform::Device::screenWidth();
    switch (popState) {
    case 0:
        // Set before fillPopItem(), which places the banner at popItemX, so it does not appear for
        // a moment where the last one left.
        popItemX = static_cast<float>(width + 100);
        fillPopItem(*curPopItem);
        popItemShown = true;
        PopupWidgets::show(widgets.popItem, true);
        popState = 1;
        popDelay = 0;
        SoundManager::playSuccess();
        break;
    case 1: {
        popDelay += 1;
        const float target = static_cast<float>(width / 2);
        // Ease towards the middle. On a screen 1000 wide the banner starts at 1100 with target
        // 500: the first step covers 15% of 600 and gives 1010, the second 15% of 510 and gives
        // 933.5.
        popItemX += (target - popItemX) * BANNER_EASE;
        // The count includes the slide in. It first exceeds 90 on the 91st step, and leaving
        // starts on the step after.
        if (popDelay > HOLD_STEPS) popState = 2;
        widgets.placeBanner(popItemX);
        break;
    }
    case 2:
        // The target lies beyond the -100 where the banner is dropped, because easing slows to a
        // crawl near its target. From 500 the way out takes 12 steps.
        popItemX += (-200 - popItemX) * BANNER_EASE;
        widgets.placeBanner(popItemX);
        if (popItemX < -100) {
            popItemShown = false;
            PopupWidgets::show(widgets.popItem, false);
            // An empty curPopItem lets the next call fetch the next entry, which also puts
            // popState back to 0.
            curPopItem.reset();
        }
        break;
    default:
        platform::Log::error("PopupManager: banner state " + std::to_string(popState) + " is unknown");
        // Dropping the banner lets the queue go on; keeping it would log this error on every step.
        curPopItem.reset();
        break;
    }
}

// Turns a queue entry into texts and picture paths, then copies them to the widgets. An id without
// a table row still gives a banner, with an empty name and 0 in place of the table's numbers.
void PopupManager::fillPopItem(const PopItem& item) {
    const std::string frame = "image/icon/q";
    // Treated as a count at first; the modes where `num` is a quality clear it again.
    popItemNum = std::to_string(item.num);
    switch (item.mode) {
    case PopItem::MODE_ITEM: {
        const ModelItem* m = DataTableManager::itemTable.get(item.id);
        // Id 2 has a picture of its own, but its name and frame still come from the table.
        popItemIcon = item.id == 2 ? "image/icon/rewardIcon/bloodGem" : "image/icon/item/" + std::to_string(m ? m->icon : 0);
        popItemName = m ? m->name : "";
        popItemBg = frame + std::to_string(m ? m->quality : 0);
        break;
    }
    case PopItem::MODE_DIAMOND:
        popItemIcon = "image/icon/rewardIcon/diamond";
        popItemName = DEF::getLLStr(5001);
        popItemBg = frame + "3";
        break;
    case PopItem::MODE_COIN:
        popItemIcon = "image/icon/rewardIcon/coin";
        popItemName = DEF::getLLStr(1086);
        popItemBg = frame + "0";
        break;
    case PopItem::MODE_EXP:
        popItemIcon = "image/icon/rewardIcon/exp";
        popItemName = DEF::getLLStr(1325);
        popItemBg = frame + "0";
        break;
    case PopItem::MODE_PET: {
        const ModelPet* m = DataTableManager::petTable.get(item.id);
        popItemIcon = "image/icon/rewardIcon/p" + std::to_string(m ? m->modelID : 0);
        popItemNum.clear();
        popItemName = DEF::getQualityString(m ? m->name : "", item.num);
        // The frame follows the quality of the pet gained, not its table row: quality 3 gives
        // "image/icon/q3".
        popItemBg = frame + std::to_string(item.num);
        break;
    }
    case PopItem::MODE_GUN: {
        const ModelGun* m = DataTableManager::gunTable.get(item.id);
        // The picture goes by the row's type, so guns of one type share it.
        popItemIcon = "image/icon/rewardIcon/g" + std::to_string(m ? m->type : 0);
        popItemNum.clear();
        popItemName = DEF::getQualityString(m ? m->name : "", item.num);
        popItemBg = frame + std::to_string(item.num);
        break;
    }
    case PopItem::MODE_EQUIP: {
        const ModelEquip* m = DataTableManager::equipTable.get(item.id);
        // The path uses the id directly, so it does not depend on finding the row.
        popItemIcon = "image/icon/equip/" + std::to_string(item.id);
        popItemNum.clear();
        popItemName = DEF::getQualityString(m ? m->name : "", item.num);
        popItemBg = frame + std::to_string(item.num);
        break;
    }
    default:
        popItemIcon.clear();
        popItemName.clear();
        popItemBg.clear();
        break;
    }
    widgets.placeBanner(popItemX);
    PopupWidgets::setSprite(widgets.popItemIcon, popItemIcon);
    PopupWidgets::setSprite(widgets.popItemBg, popItemBg);
    PopupWidgets::setText(widgets.popItemNum, popItemNum);
    PopupWidgets::setText(widgets.popItemName, popItemName);
    platform::Log::info("reward: " + popItemName + (popItemNum.empty() ? "" : " x" + popItemNum));
}
