/*
 * Gives the game's sounds fixed indexes, 0 to 45 without gaps, which go with ids 1 to 46 of the
 * sound table. Renumbering a constant means moving its table row as well. Sounds of one family are
 * not always neighbours, so take an index from its own name and do not reckon it from another.
 */
#pragma once

/// The game's sound numbers: the index into the sound manager's clip list (the sound table's row
/// is the number + 1). Kept below the sound manager so the fight, the world and the input can
/// name a sound without reaching up into the audio folder.
struct SoundNumbers {
    static constexpr int SOUND_JUMP = 0;
    // Shares 0 with SOUND_JUMP, so both names select the same clip; from here on each number is
    // one above the line before.
    static constexpr int SOUND_GUN1 = 0;
    static constexpr int SOUND_GUN2 = 1;
    static constexpr int SOUND_GUN3 = 2;
    static constexpr int SOUND_BG_HALL = 3;
    static constexpr int SOUND_DEAD = 4;
    static constexpr int SOUND_TIGER_CRY = 5;
    static constexpr int SOUND_BUTTON = 6;
    static constexpr int SOUND_TOMB_1 = 7;
    static constexpr int SOUND_TOMB_2 = 8;
    static constexpr int SOUND_PICK_UP = 9;
    static constexpr int SOUND_ACTOR_DEAD = 10;
    static constexpr int SOUND_SUCCESS = 11;
    static constexpr int SOUND_MOUSE_CRY = 12;
    static constexpr int SOUND_ZOMBIE_DEAD = 13;
    static constexpr int SOUND_ZOMBIE_IDLE = 14;
    static constexpr int SOUND_BOSS_CRY = 15;
    static constexpr int SOUND_ZOMBIE_ATTACK_1 = 16;
    static constexpr int SOUND_ZOMBIE_ATTACK_2 = 17;
    static constexpr int SOUND_ZOMBIE_ATTACK_3 = 18;
    static constexpr int SOUND_WOLF_CRY = 19;
    static constexpr int SOUND_RAPTOR_CRY = 20;
    static constexpr int SOUND_SNAKE_CRY = 21;
    static constexpr int SOUND_RAPTOR_CRY1 = 22;
    static constexpr int SOUND_RAPTOR_CRY2 = 23;
    static constexpr int SOUND_ACTOR_DEAD_FEMALE = 24;
    static constexpr int SOUND_LEOPARD_CRY_1 = 25;
    static constexpr int SOUND_LEOPARD_CRY_2 = 26;
    // The tiger cries are 5, 27 and 28, so they cannot be reached by counting up from
    // SOUND_TIGER_CRY.
    static constexpr int SOUND_TIGER_CRY2 = 27;
    static constexpr int SOUND_TIGER_CRY3 = 28;
    static constexpr int SOUND_OPEN_BOX = 29;
    static constexpr int SOUND_UNLOCK = 30;
    static constexpr int SOUND_GATLING_GUN = 31;
    static constexpr int SOUND_TREX_CRY = 32;
    static constexpr int SOUND_TREX_CRY1 = 33;
    static constexpr int SOUND_TREX_CRY2 = 34;
    static constexpr int SOUND_BG_MAIN = 35;
    static constexpr int SOUND_BREATH_MAN = 36;
    static constexpr int SOUND_BREATH_WOMAN = 37;
    static constexpr int SOUND_HELLO_F_1 = 38;
    static constexpr int SOUND_HELLO_M_1 = 39;
    static constexpr int SOUND_HELLO_M_2 = 40;
    static constexpr int SOUND_HELLO_M_3 = 41;
    static constexpr int SOUND_HELLO_M_UD_1 = 42;
    static constexpr int SOUND_HELLO_F_2 = 43;
    static constexpr int SOUND_HURT_0 = 44;
    // The highest number: 45 goes with id 46, the end of the first id range DataCheck requires of
    // the sound table, so a number added after it needs that range raised too.
    static constexpr int SOUND_HURT_1 = 45;

};
