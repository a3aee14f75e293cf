#pragma once
#include <functional>
#include <string>

#include "core/Ports.h"

struct Equip;
struct Gun;
struct Item;
struct Pet;

/// What the store tells the screen when the profile changes: the feed's gained and lost lines,
/// the reward banners, tips, the new-content markers and the pet controls. The HUD and the popup
/// layer fill their slots when they wake and clear them when they go; an empty slot does nothing
/// (a tip is logged), so the store runs and is tested without either.
struct ProfileNotices {
    enum class Marker { BAG, GUN, PET, ARTIFACT };

    /// The reward banners, one slot per kind of reward.
    struct Banner {
        std::function<void(int n)> coin;
        std::function<void(int n)> diamond;
        std::function<void(int n)> exp;
        std::function<void(const Item& item)> item;
        std::function<void(const Gun& gun)> gun;
        std::function<void(const Pet& pet)> pet;
        std::function<void(const Equip& equip)> equip;
    };

    /// A gained line of the feed: `num` below 2 is not shown unless `showNum`.
    std::function<void(int quality, const std::string& item, int num, bool showNum)> gotItem;
    /// A lost line of the feed: `num` 0 or less is not shown.
    std::function<void(int quality, const std::string& item, int num)> lostItem;
    Banner banner;
    TipSlot tip;
    TipSlot redTip;
    TipSlot redTipTop;
    /// A new-content marker on a bag button.
    std::function<void(Marker which)> newMarker;
    /// The first pet: its controls appear and the fighting pet in the scene is replaced.
    std::function<void()> showPetUI;
    std::function<void()> changePet;
    /// The health read-out after the player's health changed.
    std::function<void()> refHp;
    /// The exit panel, after a cloud restore replaced the profile.
    std::function<void()> showExit;
    /// A notice that stays on screen until replaced; "" takes it away (saves failing).
    std::function<void(const std::string& msg)> lasting;

    /// The game's one set of slots.
    static ProfileNotices& get();
    /// A plain, red or red top-line tip through its slot, logged while the slot is empty.
    static void showTip(const std::string& msg);
    static void showRedTip(const std::string& msg);
    static void showRedTipTop(const std::string& msg);
};
