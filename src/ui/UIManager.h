#pragma once
#include <memory>
#include <string>

#include "core/EventManager.h"
#include "core/PanelIds.h"
#include "input/GunAim.h"
#include "input/MiniMap.h"
#include "platform/GameObject.h"
#include "ui/HudPanels.h"
#include "ui/HudPet.h"
#include "ui/HudStatus.h"

/// The in-game screen's controller. Its concerns are kept apart: `status` (the player values,
/// health bar, hurt flash and feed), `panels` (the panels, their requests and the bag markers)
/// and `pet` (the pet controls). While it is awake it fills the ports through which the fight,
/// the world and the store reach the screen.
class UIManager : public platform::Component, public PanelIds {
public:
    const char* typeName() const override { return "UIManager"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static UIManager* inst;

    /// Refreshes the displayed player values (listener of EVENT_REF_USER_INFO).
    void refUserInfo() { status.refUserInfo(); }
    /// Refreshes the health read-out (whole points, cut toward zero).
    void refHp() { status.refHp(); }
    /// The player was hit: the hurt flash starts unless it is already showing.
    void onHit() { status.onHit(); }
    /// Poisoned: the blood picture turns green; and back to red when it ends.
    void onPosion() { status.onPosion(); }
    void onPosionEnd() { status.onPosionEnd(); }
    /// Both halves of the ready handshake are in: set the screen centre, arm the actor.
    void actorOnline();
    /// Every 0.1 s, from the game root.
    void fixedUpdate();
    /// Every second, from the game root: `sec` elapsed seconds for the video countdowns.
    void minorUpdate(int sec);
    /// A scene started: the place title (`dan` 1 green, 2 red, else white), the radar, the pet,
    /// the back button, the hall's care, the fire mode, the ambience, the power, the banner.
    void sceneChange(const std::string& name, int dan);
    /// Automatic fire lets go of its target: the reticle shrinks and the fire is released.
    void restAimObject();
    void autoShot() { restAimObject(); }
    /// The loading screen starts: its banner shows and the world-space labels go.
    void loadingStarted();
    std::string txtPlace;
    int placeStyle = 0;
    /// The hall video: armed on arrival in the hall, shown once the network has it.
    bool shownAD = false;
    double lastAdTime = -30;

    /// Gained and lost lines of the feed (newest last).
    void showGotItem(int quality, const std::string& item, int num, bool showNum) {
        status.showGotItem(quality, item, num, showNum);
    }
    void showLostItem(int quality, const std::string& item, int num) { status.showLostItem(quality, item, num); }
    /// New-content markers on the bag buttons.
    void getBag() { panels.setMarker(HudPanels::Marker::BAG_BAG, true); }
    void getGun() { panels.setMarker(HudPanels::Marker::GUN_BAG, true); }
    void getPet() { panels.setMarker(HudPanels::Marker::PET_BAG, true); }
    void getArtifact() { panels.setMarker(HudPanels::Marker::ART_BAG, true); }
    /// The pet controls appear and the fighting pet in the scene is replaced.
    void showPetUI() { pet.showPetUI(); }
    void changePet() { pet.changePet(); }
    /// Opens a panel (`PANEL_CHAPTER`, ...). Any panel releases fire and stops the stick.
    void popupPanel(int id) { panels.popupPanel(id); }
    /// Hides the open panels (their close buttons).
    void closePanel() { panels.closePanel(); }
    /// The close button of a panel that lives in its own layout file (it cannot name the HUD).
    static void closeOpenPanel(platform::Component& button, const std::string& argument);

    // Panel buttons (each with the button sound).
    void showGunBagPanel();
    void showPetPanel();
    void showAchPanel();
    void clickMenuButton();
    /// Only while talents are open to the player (edition 11, or the profile's `showTalent`).
    void openTalent();
    void clickPetShopBtn();
    void clickGunShopBtn();
    void clickEquipShopBtn();
    /// Button sound; the equipment panel (it clears the equipment marker as it opens).
    void showEquipPanel();
    void clickCoinTrade();
    /// Button sound; the goods shop or the gamble wheel.
    void clickGoodsShopBtn();
    void clickGambleBtn();
    void clickGoodEvaluationBtn();
    void clickActorHeadButton();
    void clickGotoTowerFight();
    void openArtifact() { panels.setMarker(HudPanels::Marker::ART_BAG, false); }
    void openBag() { panels.setMarker(HudPanels::Marker::BAG_BAG, false); }
    void hideRedPoint() { panels.setMarker(HudPanels::Marker::TALENT, false); }
    void openAchi() { hideRedPoint(); }
    void getAchi() { panels.setMarker(HudPanels::Marker::TALENT, true); }
    /// The talent marker shows exactly when free talent points wait (talents open only).
    void checkRedPoint();
    /// Story frame up, fight controls hidden, fire released, stick stopped; and back.
    void gotoStoryMode();
    void gotoFightMode();
    bool storyModeShown = false;
    /// A tapped hall character's option panel: talk and its shop (`shopFunc`), with its greeting.
    void showNpcDialog(int npcId, int shopFunc);

    // Fight read-outs.
    /// Level health / 2 + gun + worn equipment, raised by the fighting talents, plus the pet's rating.
    static float combatPower();
    void updatePower();
    /// The aim cooldown ring empties and refills over `cd` seconds.
    void setAimCD(float cd);
    void stepAimCD();
    /// Shown or hidden; always hidden while the fire is automatic (or the touch controls are).
    void setFireBtnActive(bool v);
    void setViceFireBtnActive(bool v);
    /// The reticle shows and the fire buttons follow the profile's fire mode.
    void setFireMode();
    /// The fire-mode switch: automatic and manual fire trade places (saved).
    void clickFireMode();
    /// The touch fire buttons shown or hidden as a whole (hidden while mouse and keyboard play).
    void setTouchFireShown(bool shown);
    bool fireWanted = true;      // the player actor's wish for the main button
    bool viceFireWanted = true;  // and for the second one
    bool touchFireShown = true;
    platform::Ref<platform::Text> txtFireMode;  // the switch's label: the mode now in use
    std::string txtPower;
    double aimCdStartTime = 0;
    float aimCdTotalTime = 0;
    platform::Ref<platform::Text> txtPowerLabel;
    platform::Ref<platform::Image> aimCD;
    platform::Ref<platform::GameObject> btnFire, btnFireVice;
    platform::Ref<platform::GameObject> tempUIRoot, btnExit, exitPoint;
    /// The buttons of the hall's bags and shops: they belong to the hall and hide in a level.
    platform::Ref<platform::GameObject> panelButtons;
    platform::Ref<platform::Text> txtPlaceLabel;

    /// The manual aim's read-out of the enemy under the centre: name, level and health, then
    /// twice the distance with one decimal; none hides it.
    void showAimRead(platform::GameObject* hit);
    static std::string aimDistanceText(float distance);
    platform::Ref<platform::Text> aimEnemyName, aimEnemyDis;

    // The player's portrait by gender.
    void loadGender();
    platform::Ref<platform::Image> headIcon;

    // The pet controls.
    void clickJinzhiBtn() { pet.clickJinzhiBtn(); }
    void relivePet(const std::shared_ptr<Pet>& p) { pet.relivePet(p); }

    /// The back button: first it collects the stage-clear coins; inside a level it then asks
    /// before going to the hall.
    void clickBackToHallButton();

    // The coin trader: diamonds for coins or experience.
    void resetCoinText();
    void clickBuyCoin();
    void clickBuyCoin5();
    void clickBuyExp();
    void clickBuyExp5();
    void tradeCoin5() { tradeCoin(5); }
    void tradeCoin50() { tradeCoin(50); }
    void tradeCoin500() { tradeCoin(500); }
    void ctreadCoin1() { ctreadCoin(1, 40); }
    void ctreadCoin10() { ctreadCoin(10, 450); }
    void ctreadCoin100() { ctreadCoin(100, 5000); }
    void ctreadCoin500() { ctreadCoin(500, 30000); }
    int tradeCoinPct = 40;
    platform::Ref<platform::Text> txtBuyCoin, txtBuyExp, txtBuyCoin5, txtBuyExp5;

    // Death and revival.
    static constexpr int MAX_RELIFE = 2;
    static int relifeTime;  // revives since the player last came back to the hall
    /// The death screen: the game greys and the revive offers show for the first two deaths.
    void onDead();
    /// Revive with a stone of life: asks first.
    void clickDeadRilfe();
    /// The yes answer: one stone of life spent, then `relife`.
    void confirmRelife();
    /// Back on the feet with the level's health; every revive ends here.
    void relife();
    void clickDeadGoHall();
    /// Arrival in the hall: the revive count resets and the player stands again.
    void gobackHall();
    bool deadShown = false;
    bool relifeOffered = false;

    HudStatus status;
    HudPanels panels;
    HudPet pet;

    platform::Ref<GunAim> gunAim;
    platform::Ref<MiniMap> map;
    platform::Ref<platform::GameObject> gameUI, deadMask, btnRelife, btnRelifeVideo, fightUI, storyUI, npcDialog;

    /// Back to the state of a fresh game (tests).
    static void resetShared() { relifeTime = 0; }

private:
    void fillPorts();
    void openPanelWithSound(int id);
    /// The reticle turns red and spreads while the aim scan has a target.
    void followAimScan();
    void applyFireButtons();
    void tradeCoin(int diamonds);
    void ctreadCoin(int diamonds, int coins);
    void buyExp(int diamonds, double exp);
    void arriveInHall();
    void stepHallVideo();
    bool shownAutoFire_ = false;
    static void clearPorts();
    EventDelegate refListener_;
};
