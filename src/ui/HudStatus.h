#pragma once
#include <array>
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// The HUD's status and feed: the player values as drawn (level, health, coins, diamonds,
/// experience), the health bar with its poison tint, the hurt flash and the feed of gained and
/// lost things.
class HudStatus {
public:
    void read(const platform::FieldReader& f);

    /// Refreshes the displayed player values (health rounded up).
    void refUserInfo();
    /// Refreshes the health read-out (whole points, cut toward zero).
    void refHp();
    /// The player was hit: the hurt flash starts unless it is already showing.
    void onHit();
    /// One step of the hurt flash (every 0.1 s).
    void stepHurtFlash();
    /// Poisoned: the blood picture turns green; and back to red when it ends.
    void onPosion();
    void onPosionEnd();
    /// Gained and lost lines of the feed (newest last).
    void showGotItem(int quality, const std::string& item, int num, bool showNum);
    void showLostItem(int quality, const std::string& item, int num);

    platform::Ref<platform::Image> aidaMask;  // the hurt flash
    platform::Ref<platform::Image> blood;     // the health bar's fill: red normally, green while poisoned
    platform::Ref<platform::Slider> hpBar;    // the health bar (its value is `hpSlider`)
    platform::Ref<platform::Slider> expBar;   // the experience bar (its value is `expSlider`)
    bool flashUp = false;
    float alpha = 0;
    bool showMask = false;

    static constexpr int FEED_LINES = 6;
    std::array<std::string, FEED_LINES> tempTextGot{};  // the feed lines, oldest first

    // The status values as last drawn.
    std::string txtDiamond, txtCoin, txtLevel, txtHp, txtExp;
    float hpSlider = 0;
    float expSlider = 0;
    /// Experience reaches the profile without the refresh event (kills, drops): true when the
    /// drawn values are behind the profile's.
    bool behindProfile() const;

private:
    void pushFeed(const std::string& line);
    double drawnExp_ = -1;
    int drawnLevel_ = -1;
    void drawStatus();
    platform::Ref<platform::Text> feedText_;
    platform::Ref<platform::Text> diamondLabel_, coinLabel_, levelLabel_, hpLabel_, expLabel_;
};
