#pragma once

/// The hall's speakers and the functions a character's option panel offers, by number. Kept
/// below the screen so the tap selection and the boss logic can name them without reaching up.
struct NpcIds {
    static constexpr int NPC_ME = 0;  // the player
    static constexpr int NPC_DR = 1;
    static constexpr int NPC_TRADER = 2;
    static constexpr int NPC_THIEF = 3;
    static constexpr int NPC_GUARD = 4;
    static constexpr int NPC_ASSISTANT = 5;
    static constexpr int NPC_ARENA = 6;
    static constexpr int NPC_HUNTER = 7;
    static constexpr int NPC_GENTMAN = 8;
    static constexpr int NPC_GHOST = 9;
    static constexpr int NPC_COUNT = 10;

    static constexpr int FUNC_TALK = 1;
    static constexpr int FUNC_SHOP_GUN = 2;
    static constexpr int FUNC_TOMB_GUIDE = 3;
    static constexpr int FUNC_LIFE_GENE = 4;
    static constexpr int FUNC_CREATURES = 5;
    static constexpr int FUNC_ARENA = 6;
    static constexpr int FUNC_TREASURE_TRADE = 7;
    static constexpr int FUNC_SHOP_PET = 8;
    static constexpr int FUNC_EQUIP_SHOP = 9;
    static constexpr int FUNC_TRADE_COIN = 10;

    /// The story scene the chapter-1 boss starts when the player first comes near it, and the
    /// event its last line records.
    static constexpr int STORY_FIRST_BOSS = 5;
};
