#pragma once

/// The panels of the game screen, by name: the index of each in the HUD's panel array. Kept
/// below the HUD so the world can ask for a panel without reaching up into the screen.
struct PanelIds {
    static constexpr int PANEL_CHAPTER = 0;     // the chapter list at the tomb gate
    static constexpr int PANEL_GUN_BAG = 1;     // gunBagPanel
    static constexpr int PANEL_PET = 2;         // petPanel
    static constexpr int PANEL_BAG = 3;         // bagPanel, the item bag
    static constexpr int PANEL_MENU = 4;        // menuPanel
    static constexpr int PANEL_TALENT = 5;      // talentPanel
    static constexpr int PANEL_PET_SHOP = 6;    // panelPetShop
    static constexpr int PANEL_GUN_SHOP = 7;    // panelGunShop
    static constexpr int PANEL_EQUIP_SHOP = 8;  // panelEquipShop
    static constexpr int PANEL_COIN_TRADER = 9; // coinTrader
    static constexpr int PANEL_EQUIP = 10;      // panelEquip, the equipment panel
    static constexpr int PANEL_GOODS_SHOP = 11; // goodsShopPanel, the goods shop
    static constexpr int PANEL_GAMBLE = 12;     // gamblePanel
    static constexpr int PANEL_COUNT = 13;
};
