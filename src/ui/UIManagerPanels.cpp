// The HUD's panel buttons, markers and the story/fight switch.
#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "input/UIJoyStick.h"
#include "platform/Input.h"
#include "profile/StoreManager.h"
#include "profile/Talents.h"
#include "ui/DesktopControls.h"
#include "ui/NpcDialogPanel.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

namespace {

// Shared by `openTalent` and `checkRedPoint`, so the button is shown under the same condition that
// lets it open the panel.
bool talentsOpen() { return DEF::GAME_VERSION == 11 || StoreManager::actorInfo.showTalent; }

} // namespace

void UIManager::openPanelWithSound(int id) {
    SoundManager::playButton();
    popupPanel(id);
}

// Opening the bag counts as having seen its new content, so the marker that `getGun` set goes out.
void UIManager::showGunBagPanel() {
    openPanelWithSound(PANEL_GUN_BAG);
    panels.setMarker(HudPanels::Marker::GUN_BAG, false);
}

void UIManager::showPetPanel() {
    openPanelWithSound(PANEL_PET);
    panels.setMarker(HudPanels::Marker::PET_BAG, false);
}

void UIManager::showAchPanel() { openPanelWithSound(PANEL_BAG); }
void UIManager::clickMenuButton() { openPanelWithSound(PANEL_MENU); }

// While talents are closed the press does nothing at all, not even the button sound.
void UIManager::openTalent() {
    if (talentsOpen()) openPanelWithSound(PANEL_TALENT);
}

void UIManager::checkRedPoint() {
    // A button that could only do nothing is not shown.
    if (platform::GameObject* button = panels.talentButton.get()) button->setActive(talentsOpen());
    // While talents are closed the marker keeps its last state; its button is hidden then anyway.
    if (talentsOpen()) panels.setMarker(HudPanels::Marker::TALENT, Talents::getFreePoint() > 0);
}

void UIManager::clickPetShopBtn() { openPanelWithSound(PANEL_PET_SHOP); }
void UIManager::clickGunShopBtn() { openPanelWithSound(PANEL_GUN_SHOP); }
void UIManager::clickEquipShopBtn() { openPanelWithSound(PANEL_EQUIP_SHOP); }
void UIManager::showEquipPanel() { openPanelWithSound(PANEL_EQUIP); }
// The experience offers grow with the player's level, so the labels are rewritten before the panel
// shows.
void UIManager::clickCoinTrade() {
    resetCoinText();
    openPanelWithSound(PANEL_COIN_TRADER);
}
void UIManager::clickGoodsShopBtn() { openPanelWithSound(PANEL_GOODS_SHOP); }
void UIManager::clickGambleBtn() { openPanelWithSound(PANEL_GAMBLE); }

void UIManager::clickGoodEvaluationBtn() {
    if (PopupManager::inst != nullptr) PopupManager::inst->showConfirmGoodEvaluation();
}

void UIManager::clickActorHeadButton() { SoundManager::playButton(); }
void UIManager::clickGotoTowerFight() { SceneManager::gotoTower(1); }

// The fire button disappears with `fightUI`, so the release is sent from here instead of waiting
// for the finger to lift. The stick's `onMove` is a static flag and can be cleared without the
// stick at hand.
void UIManager::gotoStoryMode() {
    storyModeShown = true;
    if (platform::GameObject* o = storyUI.get()) o->setActive(true);
    if (platform::GameObject* o = fightUI.get()) o->setActive(false);
    if (GameActor* a = Root::actor.get()) a->fireBtnUp();
    UIJoyStick::onMove = false;
}

// Neither fire nor movement resumes by itself; the player has to press again.
void UIManager::gotoFightMode() {
    storyModeShown = false;
    if (platform::GameObject* o = storyUI.get()) o->setActive(false);
    if (platform::GameObject* o = fightUI.get()) o->setActive(true);
}

// Neither argument is used: the HUD is found through `inst`, and without one only the sound plays.
void UIManager::closeOpenPanel(platform::Component&, const std::string&) {
    SoundManager::playButton();
    if (inst != nullptr) inst->closePanel();
}

// Runs after the frame's `Update` calls, so a panel opened or closed in one of them already counts
// for this frame. The current answer is passed every frame, which also brings the cameras back
// once nothing covers the screen.
void UIManager::LateUpdate() {
    // Nothing of the world shows behind an opaque full-screen panel: it need not be drawn.
    panels.restWorldCameras(panels.coversScreen());
}

void UIManager::Update() {
    // The menu key (Escape unless rebound) answers "no" to an open question first, then closes
    // the panel under it, else opens the menu: one place decides, for the keyboard and the pad.
    if (DesktopControls::menuKeyPressed()) DesktopControls::menuKey();
}

void UIManager::loadGender() {
    if (GameActor* a = Root::actor.get()) a->loadGender();
    const int gender = StoreManager::actorInfo.gender;
    // Any gender other than 0 or 2 falls through to the last picture.
    const char* picture = gender == 0 ? "image/icon/head/99" : gender == 2 ? "image/icon/head/97" : "image/icon/head/0";
    if (platform::Image* head = headIcon.get()) head->sprite = picture;
}

void UIManager::clickBackToHallButton() {
    SoundManager::playButton();
    PopupManager* popups = PopupManager::inst;
    if (popups == nullptr) return;
    // The first press collects the boss's coins; only a later one leaves.
    if (popups->stageCoin > 0) {
        StoreManager::addCoin(popups->stageCoin);
        // Cleared right after the payment, so the coins are paid once and the next press reaches
        // the question below.
        popups->stageCoin = 0;
        popups->clearStageMoney();
        return;
    }
    // In level 0, the hall, there is nowhere to go back to and the press ends here.
    if (SceneManager::curLevel != 0) popups->showConfirmGotoHall();
}

// The panel is filled before it is activated, so it never appears with the texts of the character
// tapped before. If the panel component cannot be found the method returns early, leaving fire and
// stick as they were.
void UIManager::showNpcDialog(int npcId, int shopFunc) {
    platform::GameObject* o = npcDialog.get();
    NpcDialogPanel* panel = o != nullptr ? o->getComponent<NpcDialogPanel>() : nullptr;
    if (panel == nullptr) return;
    panel->bindText1(DEF::getLLStr(1147), NpcDialogPanel::FUNC_TALK);
    panel->bindText2(DEF::getLLStr(1148), shopFunc);
    // Only two options are offered; the empty text and -1 overwrite whatever the third slot held.
    panel->bindText3("", -1);
    panel->npcID = npcId;
    if (GameActor* a = Root::actor.get()) a->fireBtnUp();
    UIJoyStick::onMove = false;
    o->setActive(true);
}
