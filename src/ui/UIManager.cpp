/*
 * Runs the fight and hall HUD and links it to the rest of the game. On waking it fills ports,
 * function slots through which combat, profile, world and root code call the screen, and it
 * empties them on destruction because they capture the object. Calls then arrive by three main
 * paths: a repeating tick that polls the video, fire mode, radar, aim and pet bar; scene changes
 * that set the title and buttons; and the actor coming online. Arriving in the hall can raise a
 * flag for a video, which a later tick starts once one is ready.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "combat/ActorPorts.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "core/RootPorts.h"
#include "platform/Device.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/ProfileNotices.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/RewardVedio.h"
#include "world/SceneManager.h"
#include "world/WorldPorts.h"

UIManager* UIManager::inst = nullptr;

void UIManager::read(const platform::FieldReader& f) {
    status.read(f);
    panels.read(f);
    f.componentRef("gunAim", gunAim);
    // The field name differs from the member: txtPower fills txtPowerLabel, as txtPlace below
    // fills txtPlaceLabel. The string must stay as the data files spell it.
    f.componentRef("txtPower", txtPowerLabel);
    f.componentRef("aimCD", aimCD);
    f.objectRef("btnFire", btnFire);
    f.objectRef("btnFireVice", btnFireVice);
    f.componentRef("map", map);
    f.objectRef("gameUI", gameUI);
    f.objectRef("deadMask", deadMask);
    f.objectRef("btnRelife", btnRelife);
    f.objectRef("btnRelifeVideo", btnRelifeVideo);
    f.objectRef("fightUI", fightUI);
    f.objectRef("tempUIRoot", tempUIRoot);
    f.objectRef("btnExit", btnExit);
    f.objectRef("exitPoint", exitPoint);
    f.objectRef("panelButtons", panelButtons);
    f.componentRef("txtPlace", txtPlaceLabel);
    pet.read(f);
    f.componentRef("aimEnemyName", aimEnemyName);
    f.componentRef("aimEnemyDis", aimEnemyDis);
    f.componentRef("headIcon", headIcon);
    f.componentRef("txtFireMode", txtFireMode);
    f.componentRef("txtBuyCoin", txtBuyCoin);
    f.componentRef("txtBuyExp", txtBuyExp);
    f.componentRef("txtBuyCoin5", txtBuyCoin5);
    f.componentRef("txtBuyExp5", txtBuyExp5);
    f.objectRef("storyUI", storyUI);
    f.objectRef("npcDialog", npcDialog);
}

const platform::Operations& UIManager::operations() const {
    using Ops = platform::Operations;
    // Built on the first call and shared by later ones. The strings are the names by which an
    // operation is found, so renaming a method must leave its string alone; clickCoinTrade answers
    // to two names, its own and clicTreadeCoinBtn.
    static const Ops ops{{"closePanel", Ops::call(&UIManager::closePanel)},
                         {"showGunBagPanel", Ops::call(&UIManager::showGunBagPanel)},
                         {"showPetPanel", Ops::call(&UIManager::showPetPanel)},
                         {"showAchPanel", Ops::call(&UIManager::showAchPanel)},
                         {"clickMenuButton", Ops::call(&UIManager::clickMenuButton)},
                         {"openTalent", Ops::call(&UIManager::openTalent)},
                         {"clickPetShopBtn", Ops::call(&UIManager::clickPetShopBtn)},
                         {"clickGunShopBtn", Ops::call(&UIManager::clickGunShopBtn)},
                         {"clickEquipShopBtn", Ops::call(&UIManager::clickEquipShopBtn)},
                         {"showEquipPanel", Ops::call(&UIManager::showEquipPanel)},
                         {"clickCoinTrade", Ops::call(&UIManager::clickCoinTrade)},
                         {"clicTreadeCoinBtn", Ops::call(&UIManager::clickCoinTrade)},
                         {"clickGoodsShopBtn", Ops::call(&UIManager::clickGoodsShopBtn)},
                         {"clickGambleBtn", Ops::call(&UIManager::clickGambleBtn)},
                         {"clickGoodEvaluationBtn", Ops::call(&UIManager::clickGoodEvaluationBtn)},
                         {"clickActorHeadButton", Ops::call(&UIManager::clickActorHeadButton)},
                         {"clickGotoTowerFight", Ops::call(&UIManager::clickGotoTowerFight)},
                         {"openArtifact", Ops::call(&UIManager::openArtifact)},
                         {"openBag", Ops::call(&UIManager::openBag)},
                         {"hideRedPoint", Ops::call(&UIManager::hideRedPoint)},
                         {"openAchi", Ops::call(&UIManager::openAchi)},
                         {"clickDeadRilfe", Ops::call(&UIManager::clickDeadRilfe)},
                         {"clickDeadGoHall", Ops::call(&UIManager::clickDeadGoHall)},
                         {"gotoStoryMode", Ops::call(&UIManager::gotoStoryMode)},
                         {"gotoFightMode", Ops::call(&UIManager::gotoFightMode)},
                         {"clickFireMode", Ops::call(&UIManager::clickFireMode)},
                         {"clickJinzhiBtn", Ops::call(&UIManager::clickJinzhiBtn)},
                         {"clickBackToHallButton", Ops::call(&UIManager::clickBackToHallButton)},
                         {"clickBuyCoin", Ops::call(&UIManager::clickBuyCoin)},
                         {"clickBuyCoin5", Ops::call(&UIManager::clickBuyCoin5)},
                         {"clickBuyExp", Ops::call(&UIManager::clickBuyExp)},
                         {"clickBuyExp5", Ops::call(&UIManager::clickBuyExp5)},
                         {"tradeCoin5", Ops::call(&UIManager::tradeCoin5)},
                         {"tradeCoin50", Ops::call(&UIManager::tradeCoin50)},
                         {"tradeCoin500", Ops::call(&UIManager::tradeCoin500)},
                         {"ctreadCoin1", Ops::call(&UIManager::ctreadCoin1)},
                         {"ctreadCoin10", Ops::call(&UIManager::ctreadCoin10)},
                         {"ctreadCoin100", Ops::call(&UIManager::ctreadCoin100)},
                         {"ctreadCoin500", Ops::call(&UIManager::ctreadCoin500)}};
    return ops;
}

void UIManager::Awake() {
    status.tempTextGot.fill("");
    inst = this;
    fillPorts();
    // Kept in a member because OnDestroy must pass the same delegate to take the listener off
    // again.
    refListener_ = EventDelegate([this](const void*) { refUserInfo(); });
    EventManager::getInstance().addEventListener(EventManager::EVENT_REF_USER_INFO, refListener_);
    loadGender();
    // Reported last, once inst, the ports and the listener are in place for whoever waits on it.
    Root::ready(Root::READY_UI);
}

void UIManager::OnDestroy() {
    EventManager::getInstance().removeEventListener(EventManager::EVENT_REF_USER_INFO, refListener_);
    // If a second UIManager has woken meanwhile, inst and the ports already belong to it; this
    // test keeps the old object from emptying them on its way out.
    if (inst == this) {
        inst = nullptr;
        clearPorts();
    }
}

// Most of the lambdas hold this as a raw pointer, so a port filled here must also be emptied in
// clearPorts, or it would call into a destroyed object. Filling again overwrites the slots, so the
// last UIManager to wake receives the calls.
void UIManager::fillPorts() {
    ActorPorts::Hud& hud = ActorPorts::get().hud;
    hud.onHit = [this] { onHit(); };
    hud.onPosion = [this] { onPosion(); };
    hud.onPosionEnd = [this] { onPosionEnd(); };
    hud.refHp = [this] { refHp(); };
    // The pet's bar comes with the pet controls; its body keeps the value it shows.
    hud.addPetHp = [this](float hp) {
        if (GamePet* p = Root::pet.get(); p != nullptr && !p->isDead) pet.addPetHp(*p, hp, false);
    };
    hud.onDead = [this] { onDead(); };
    hud.updatePower = [this] { updatePower(); };
    hud.panelOpen = [this] { return panels.anyOpen(); };
    hud.setAimCD = [this](float cd) { setAimCD(cd); };
    hud.setFireBtnActive = [this](bool v) { setFireBtnActive(v); };
    hud.setViceFireBtnActive = [this](bool v) { setViceFireBtnActive(v); };
    hud.checkRedPoint = [this] { checkRedPoint(); };
    // Captures nothing and looks the popup layer up at call time, so a level-up is dropped quietly
    // while that layer is absent.
    hud.showLevelUp = [] {
        if (PopupManager::inst != nullptr) PopupManager::inst->showLevelUp();
    };

    ProfileNotices& notices = ProfileNotices::get();
    notices.gotItem = [this](int quality, const std::string& item, int num, bool showNum) {
        showGotItem(quality, item, num, showNum);
    };
    notices.lostItem = [this](int quality, const std::string& item, int num) { showLostItem(quality, item, num); };
    notices.newMarker = [this](ProfileNotices::Marker which) {
        switch (which) {
            case ProfileNotices::Marker::BAG: getBag(); break;
            case ProfileNotices::Marker::GUN: getGun(); break;
            case ProfileNotices::Marker::PET: getPet(); break;
            case ProfileNotices::Marker::ARTIFACT: getArtifact(); break;
        }
    };
    notices.showPetUI = [this] { showPetUI(); };
    notices.changePet = [this] { changePet(); };
    notices.refHp = [this] { refHp(); };

    WorldPorts& world = WorldPorts::get();
    world.popupPanel = [this](int id) { popupPanel(id); };
    world.closePanel = [this] { closePanel(); };
    world.gobackHall = [this] { gobackHall(); };
    world.sceneChange = [this](const std::string& name, int dan) { sceneChange(name, dan); };
    world.loadingStarted = [this] { loadingStarted(); };
    world.aimAt = [this](platform::GameObject* hit) { showAimRead(hit); };
    world.showNpcDialog = [this](int npcId, int shopFunc) { showNpcDialog(npcId, shopFunc); };

    RootPorts& root = RootPorts::get();
    root.hudSecond = [this](int seconds) { minorUpdate(seconds); };
    root.hudTenth = [this] { fixedUpdate(); };
    root.actorOnline = [this] { actorOnline(); };
}

void UIManager::clearPorts() {
    ActorPorts::Hud& hud = ActorPorts::get().hud;
    hud.onHit = nullptr;
    hud.onPosion = nullptr;
    hud.onPosionEnd = nullptr;
    hud.refHp = nullptr;
    hud.addPetHp = nullptr;
    hud.onDead = nullptr;
    hud.updatePower = nullptr;
    hud.panelOpen = nullptr;
    hud.setAimCD = nullptr;
    hud.setFireBtnActive = nullptr;
    hud.setViceFireBtnActive = nullptr;
    hud.checkRedPoint = nullptr;
    hud.showLevelUp = nullptr;

    ProfileNotices& notices = ProfileNotices::get();
    notices.gotItem = nullptr;
    notices.lostItem = nullptr;
    notices.newMarker = nullptr;
    notices.showPetUI = nullptr;
    notices.changePet = nullptr;
    notices.refHp = nullptr;

    // Replaces the whole struct with a default one, while the other three blocks null just the
    // slots that fillPorts set.
    WorldPorts::get() = WorldPorts();

    RootPorts& root = RootPorts::get();
    root.hudSecond = nullptr;
    root.hudTenth = nullptr;
    root.actorOnline = nullptr;
}

void UIManager::actorOnline() {
    // Cast before halving, so an odd width keeps its half: 1365 gives 682.5, not 682.
    Root::HALF_WIDTH = static_cast<float>(platform::Device::screenWidth()) / 2;
    Root::HALF_HEIGHT = static_cast<float>(platform::Device::screenHeight()) / 2;
    if (GameActor* a = Root::actor.get()) {
        a->initGun();
        a->ChangeStateIdle();
        a->hp = a->maxHp;
    }
    // Ten come off the stored rest when the actor comes online, floored at 0: 25 becomes 15 and 4
    // becomes 0.
    StoreManager::actorInfo.Adly = std::max(0, StoreManager::actorInfo.Adly - 10);
    // Sent as an event rather than calling refUserInfo directly, so other listeners hear it along
    // with this object's own.
    EventManager::getInstance().dispatchEvent(EventManager::EVENT_REF_USER_INFO);
    checkRedPoint();
    setFireMode();
    if (DEF::GAME_VERSION == 11) DEF::MAX_FREE_SHOP_TIME = 60;
}

void UIManager::fixedUpdate() {
    if (RewardVedio* video = RewardVedio::inst) video->fixedUpdate();
    stepHallVideo();
    // The fire mode may be switched from anywhere (menu, console): the buttons follow it here.
    if (shownAutoFire_ != StoreManager::actorInfo.fireModeAuto) applyFireButtons();
    if (MiniMap* radar = map.get()) radar->updateMap();
    followAimScan();
    stepAimCD();
    status.stepHurtFlash();
    // Catches profile changes that came without the refresh event; the redraw is skipped while the
    // status is up to date.
    if (status.behindProfile()) refUserInfo();
    pet.updatePetHp();
}

void UIManager::followAimScan() {
    GunAim* aim = gunAim.get();
    if (aim == nullptr) return;
    // The scene's aim scan holds the fire down while the automatic fire has a target.
    const bool target = SceneManager::inst != nullptr && SceneManager::inst->aimPressed;
    if (target && !aim->son) aim->scaleOn();
    if (!target && aim->son) aim->scaleOff();
}

void UIManager::minorUpdate(int sec) {
    if (RewardVedio* video = RewardVedio::inst) video->minorUpdate(sec);
}

void UIManager::stepHallVideo() {
    // The flag may wait here over many ticks until the player is in level 0, the hall, and adOK is
    // true.
    if (!shownAD || SceneManager::curLevel != 0 || !RewardVedio::adOK) return;
    // Lowered before the call so that one arrival asks for one video at most.
    shownAD = false;
    RewardVedio::showAD();
}

void UIManager::loadingStarted() {
    // Pairs with hideBanner at the end of sceneChange, so the banner stays up for the load.
    if (RewardVedio* video = RewardVedio::inst) video->showBanner();
    if (platform::GameObject* labels = tempUIRoot.get()) Root::delChilds(labels);
}

namespace {

std::string placeTitle(const std::string& name, int dan) {
    if (dan == 1) return DEF::getGreenText(name);
    if (dan == 2) return DEF::getRedText(name);
    return DEF::getWhiteText(name);
}

// Takes an unset reference quietly, so a HUD that lacks one of these objects still gets through a
// scene change.
void setShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->setActive(shown);
}

} // namespace

void UIManager::sceneChange(const std::string& name, int dan) {
    if (MiniMap* radar = map.get()) radar->treasurePoint.reset();
    txtPlace = placeTitle(name, dan);
    placeStyle = dan;
    if (platform::Text* t = txtPlaceLabel.get()) t->text = txtPlace;
    if (MiniMap* radar = map.get()) radar->reset();
    showPetUI();
    // Cleared before arriveInHall can raise it, so a video still pending from an earlier hall
    // visit is dropped on a scene change.
    shownAD = false;
    // curLevel must already hold the new level when this runs, since the choice between hall and
    // fight controls rests on it.
    if (SceneManager::curLevel != 0) {
        setShown(btnExit, true);
    } else {
        arriveInHall();
    }
    setShown(panelButtons, SceneManager::curLevel == 0);
    setShown(exitPoint, false);
    setFireMode();
    if (SoundManager::inst != nullptr) SoundManager::inst->changeEnv();
    updatePower();
    if (RewardVedio* video = RewardVedio::inst) video->hideBanner();
}

void UIManager::arriveInHall() {
    const ActorInfo& info = StoreManager::actorInfo;
    // The hall video waits 20 s between arrivals and spares a player who has just begun.
    if (platform::Time::time - lastAdTime > 20 && (info.level > 1 || info.exp > 0)) {
        // lastAdTime moves just on an accepted arrival, so refused ones do not lengthen the wait.
        // With 100 stored, an arrival at 115 or at exactly 120 is refused and one at 121 is
        // accepted, which stores 121. A level 1 player with 0 exp is refused at any time.
        shownAD = true;
        lastAdTime = platform::Time::time;
    }
    restAimObject();
    setShown(btnExit, false);
    if (PopupManager::inst != nullptr) PopupManager::inst->hideStageClear();
    // The flag goes down before onPosionEnd, so the HUD's end step runs here with the actor
    // already unmarked.
    if (GameActor* a = Root::actor.get()) a->onPosion = false;
    onPosionEnd();
    // Goes over the whole pet list, not just the pet that is out: living ones come back unpoisoned
    // and at full health, so 30 of 80 becomes 80. Empty slots and dead pets are passed over, so a
    // hall visit does not revive.
    for (const std::shared_ptr<Pet>& p : info.petList) {
        if (!p || p->dead) continue;
        p->onPosion = false;
        p->hp = p->maxHp;
    }
}

void UIManager::restAimObject() {
    // Under manual fire there is nothing to undo. Under automatic fire the aim scan may still hold
    // the fire down on arrival, so the aim is scaled back and the button released.
    if (!StoreManager::actorInfo.fireModeAuto) return;
    if (GunAim* aim = gunAim.get()) aim->scaleOff();
    if (GameActor* a = Root::actor.get()) a->fireBtnUp();
}
