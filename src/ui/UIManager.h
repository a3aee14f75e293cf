#pragma once
#include <array>
#include <string>

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The in-game screen's controller: status values, the feed of gained and lost things, the
/// new-content markers and the panel requests. The widgets and panels arrive with the HUD layout;
/// until then this keeps the state the rest of the game pushes into it and the player can read it
/// from the console (`status`).
class UIManager : public platform::Component {
public:
    const char* typeName() const override { return "UIManager"; }
    void read(const platform::FieldReader& f) override;
    bool invoke(const std::string& operation, const std::string& argument) override;
    void Awake() override;
    void OnDestroy() override;

    static UIManager* inst;

    /// Refreshes the displayed player values (listener of EVENT_REF_USER_INFO).
    void refUserInfo();
    /// Refreshes the health read-out (whole points, cut toward zero).
    void refHp();
    /// The player was hit: the hurt flash starts unless it is already showing.
    void onHit();
    /// Poisoned: the blood picture turns green; and back to red when it ends.
    void onPosion();
    void onPosionEnd();
    /// Both halves of the ready handshake are in: set the screen centre, arm the actor.
    void actorOnline();
    /// Every 0.1 s, from the game root.
    void fixedUpdate();
    /// Every second, from the game root: `sec` elapsed seconds for the video countdowns.
    void minorUpdate(int sec);

    /// Gained and lost lines of the feed (newest last).
    void showGotItem(int quality, const std::string& item, int num, bool showNum);
    void showLostItem(int quality, const std::string& item, int num);
    /// New-content markers on the bag buttons.
    void getBag();
    void getGun();
    void getPet();
    void getArtifact();
    /// The pet controls appear and the fighting pet in the scene is replaced.
    void showPetUI();
    void changePet();
    /// Opens a panel; 0 is the chapter list. Any panel releases fire and stops the stick.
    void popupPanel(int id);
    /// Hides the open panels (their close buttons).
    void closePanel();

    platform::Ref<platform::Image> aidaMask;  // the hurt flash
    platform::Ref<platform::Image> blood;     // the health bar's fill: red normally, green while poisoned
    platform::Ref<platform::Slider> hpBar;    // the health bar (its value is `hpSlider`)
    bool flashUp = false;
    float alpha = 0;
    bool showMask = false;

    /// The chapter list; until its cells exist it shows the names of the chapters on offer.
    platform::Ref<platform::GameObject> panelChapter;

    static constexpr int FEED_LINES = 6;
    std::array<std::string, FEED_LINES> tempTextGot{};  // the feed lines, oldest first
    bool redGunBag = false;
    bool redPetBag = false;
    bool redArtBag = false;
    bool redBagBag = false;
    bool petUIShown = false;
    int openedPanel = -1;  // the last panel asked for, -1 none
    int panelRequests = 0;  // how many times a panel was asked for (tests, console)

    // The status values as last drawn.
    std::string txtDiamond, txtCoin, txtLevel, txtHp, txtExp;
    float hpSlider = 0;
    float expSlider = 0;

private:
    void pushFeed(const std::string& line);
    void stepHurtFlash();
    void drawStatus();
    EventDelegate refListener_;
    platform::Ref<platform::Text> feedText_;
    platform::Ref<platform::Text> statusText_;
    platform::Ref<platform::Text> chapterNames_;
};
