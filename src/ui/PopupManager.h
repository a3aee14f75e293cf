#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/GameObject.h"
#include "profile/ProfileRecords.h"
#include "ui/ConfirmBox.h"
#include "ui/PopupWidgets.h"

class LoseBlood;

/// One queued reward banner entry.
struct PopItem {
    static constexpr int MODE_ITEM = 1;
    static constexpr int MODE_PET = 2;
    static constexpr int MODE_GUN = 3;
    static constexpr int MODE_DIAMOND = 4;
    static constexpr int MODE_BULLET = 5;
    static constexpr int MODE_COIN = 6;
    static constexpr int MODE_EQUIP = 7;
    static constexpr int MODE_EXP = 8;

    int mode = 0;
    int id = 0;
    int num = 0;
};

/// The tip line at the top of the screen: shown by `setTips`, hidden once it has been up 4 s.
class Tips {
public:
    static constexpr float SHOW_SECONDS = 4;

    std::string msgTxt;
    float startTime = 0;  // seconds shown so far
    bool shown = false;

    void setTips(const std::string& str);
    /// Called every fixed step with the step's length.
    void step(float seconds);
};

/// Something that runs a progress bar and hears when it is full. Going away cancels its bar.
class PrograssOwner {
public:
    virtual ~PrograssOwner();
    virtual void OnGrassOver() {}
};

/// Owner of what shows over the game screen for a moment: the tip line, the message, exit and
/// rating boxes, the yes/no box with its modes, the reward banner queue, the stage-clear panel,
/// the level-up and rank-up pictures, the press-and-hold information popups, the death-cave rules
/// and the progress bar. The state is kept here (tests read it); `widgets` are the scene objects
/// it is drawn into. Every tip, message and question is also logged ("tip: ...").
class PopupManager : public platform::Component, public ConfirmModes {
public:
    const char* typeName() const override { return "PopupManager"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static PopupManager* inst;

    // Tips and messages.
    void showTips(const std::string& msg);
    void showTipsTop(const std::string& msg);
    void showRedTips(const std::string& msg);
    void showRedTipsTop(const std::string& msg);
    /// Tip with local text 1128.
    void showBagFull();
    /// Tip with local text 1240.
    void showNeedGoogleService();
    /// Tip with local text 1251.
    void showNeedGoogleData();
    /// A notice that stays until replaced; "" takes it away.
    void showLasting(const std::string& msg);
    /// The message box with `msg` (closed by its own button).
    void showMsg(const std::string& msg);
    void hideMsg();
    /// Held while a talent cell or pet skill is pressed.
    void showSkillInfo(const std::string& msg);
    void hideSkillInfo();
    /// Held while a sale item is pressed.
    void showSaleItemInfo(const std::string& icon, const std::string& name, const std::string& desc);
    void hideSaleItemInfo();
    /// The death cave's rules text (closed by its own button).
    void showDCRules();
    void hideDCRules();
    /// The exit panel, whose button ends the application (`exitSystem`).
    void showExit();
    void exitSystem();
    /// The level-up picture, with the success sound; it hides itself after a moment.
    void showLevelUp();
    /// The temple cave overlay: the HUD goes to story mode while it shows.
    void showTcave();
    void hideTcave();
    /// The rank-up picture of `path`.
    void showRankUp(const std::string& path);

    Tips tipsTop;
    std::string lastTip;      // the last tip shown, as given (red tips with their colour tags)
    std::string msgText;
    std::string lastingNotice;  // shown until replaced ("" when none)
    bool msgBoxShown = false;
    bool exitShown = false;
    std::string skillInfo;
    std::string saleItemIcon, saleItemName, saleItemDesc;
    double levelUpShownAt = -1;   // game time of the last level-up picture, -1 none showing
    static constexpr double LEVEL_UP_SECONDS = 2.5;

    // Bag capacity checks: true when there is room, else the bag-full tip and false.
    bool canAddGun();
    bool canAddPet();
    bool canAddEquip();

    // The yes/no box. Each question sets the mode and the text and shows the box.
    void showConfirmSell(int coin);
    void showResetGunExtinfo(int coin);
    void showConfirmRelife(const std::string& name);
    void showConfirmResetGunRank(int coin);
    void showConfirmResetPetRank(int coin);
    void showConfirmReleasePet(int coin);
    /// Shows the rating invitation instead of the box.
    void showConfirmGoodEvaluation();
    void showConfirmClearTalent(int d);
    void showConfirmRelifePet(const std::string& name);
    /// Pauses the game first: time stands still until an answer.
    void showConfirmGotoHall();
    void showConfirmSaveCloud();
    void showConfirmQuitGame();
    void showConfirmSellTreasure(int coin);
    void showConfirmSellArti(int coin);
    void showConfirmIncDailyCave();
    /// The diamond-cost question; the mode stays as it was.
    void showCostDimond(int diamond, int type, int param);
    /// The no answer: time runs again.
    void clickCanel();
    /// The yes answer: time runs again, the button sound, then the current mode's action.
    void clickConfirm();
    /// The box's buttons hide it after either answer.
    void hideConfirm();
    void hideRating();
    ConfirmBox confirm;
    std::string storePageOpened;  // the store address the last rating answer opened

    // Stage clear: the boss passes its coins; the back button collects them.
    void showStageClear(int money);
    void clearStageMoney();
    void hideStageClear();
    int stageCoin = 0;
    std::string txtStageCoin;
    bool stageClearShown = false;
    int stageClearStep = 0;  // 1 coins waiting, 2 collected

    // Progress bar.
    void showPrograss(PrograssOwner* owner, float sec);
    /// One step of the running bar: the fill, or at the end the owner's `OnGrassOver`.
    void updatePrograss();
    /// Forgets `owner`'s bar (the owner is going away).
    void cancelPrograss(const PrograssOwner* owner);
    PrograssOwner* pitem = nullptr;
    double prograssStartTime = 0;
    float prograssSec = 0;
    float prograssValue = 0;

    // Reward banners, queued in the order gained.
    void addPopitem(const Item& item);
    void addPopitem(const std::vector<std::shared_ptr<Item>>& list);
    void addPopEquip(const Equip& equip);
    void addPopPet(const Pet& pet);
    void addPopGun(const Gun& gun);
    void addPopDiamond(int n);
    void addPopCoin(int n);
    void addPopExp(int n);
    /// Ammunition kind 1, 2, 3 is shown as item 101, 102, 103.
    void addPopBullet(int id, int num);

    std::vector<PopItem> popItemList;      // waiting, oldest first
    std::optional<PopItem> curPopItem;     // the banner on screen
    int popState = 0;                      // 0 entering, 1 holding, 2 leaving
    int popDelay = 0;                      // fixed steps spent holding
    // The banner as it would be drawn: x in screen pixels, its texts and picture paths.
    float popItemX = 0;
    bool popItemShown = false;
    std::string popItemIcon, popItemNum, popItemName, popItemBg;

    /// Every fixed step, from the game root: the reward banner's step, then the progress bar.
    void update();
    /// One step of the reward banner.
    void showPopItem();

    // Floating combat text: a fixed pool of labels under this canvas.
    static constexpr int LOSE_BLOOD_POOL = 32;
    std::vector<platform::Ref<LoseBlood>> loseBloodPool;
    /// A floating text of `kind` with `value` over the world point `pos` (grey for a black shot);
    /// dropped silently when every label of the pool is showing.
    void setLoseBlootEft(int kind, int value, const glm::vec3& pos, bool grey = false);
    PopupWidgets widgets;

    /// Back to the state of a fresh instance (tests).
    static void resetShared() { inst = nullptr; }

private:
    /// Takes `inst` and fills the popup slots of the fight's and the store's ports.
    void online();
    void tip(const std::string& msg);
    void fillPopItem(const PopItem& item);
    void makeLoseBloodPool();
    void ask(int mode, const std::string& text);
    static void resumeTime();
    void fillDefaultActions();
};
