#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/GameObject.h"
#include "profile/ProfileRecords.h"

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

/// Owner of what shows over the game screen for a moment. This first part holds the tips, the
/// message and exit panels' state, the reward banner queue with its enter/hold/leave steps and
/// the bag capacity checks. Everything is kept as state (texts, picture paths, banner position):
/// the on-screen widgets arrive with the popup layout, and until then every tip and message is
/// also written to the log ("tip: ..."), so players and tests can read it. The confirmation box,
/// stage-clear panel, progress bar, level-up and rank-up pictures and the floating numbers come
/// with their own work.
class PopupManager : public platform::Component {
public:
    const char* typeName() const override { return "PopupManager"; }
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
    /// The message box with `msg` (closed by its own button).
    void showMsg(const std::string& msg);
    /// The exit panel, whose button ends the application (`exitSystem`).
    void showExit();
    void exitSystem();

    Tips tipsTop;
    std::string lastTip;      // the last tip shown, as given (red tips with their colour tags)
    std::string msgText;
    bool msgBoxShown = false;
    bool exitShown = false;

    // Bag capacity checks: true when there is room, else the bag-full tip and false.
    bool canAddGun();
    bool canAddPet();
    bool canAddEquip();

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

    /// Every fixed step, from the game root: the reward banner's step.
    void update();
    /// One step of the reward banner.
    void showPopItem();

    // Floating combat text: a fixed pool of labels under this canvas.
    static constexpr int LOSE_BLOOD_POOL = 32;
    std::vector<platform::Ref<LoseBlood>> loseBloodPool;
    /// A floating text of `kind` with `value` over the world point `pos` (grey for a black shot);
    /// dropped silently when every label of the pool is showing.
    void setLoseBlootEft(int kind, int value, const glm::vec3& pos, bool grey = false);

    /// Back to the state of a fresh instance (tests).
    static void resetShared() { inst = nullptr; }

private:
    /// Takes `inst` and fills the popup slots of the fight's and the store's ports.
    void online();
    void tip(const std::string& msg);
    void fillPopItem(const PopItem& item);
    void makeLoseBloodPool();
};
