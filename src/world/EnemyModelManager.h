#pragma once
#include <map>
#include <vector>

/// For each chapter, the enemy kinds its floors are populated with; each id stands in its list as
/// many times as its weight.
class EnemyModelManager {
public:
    static constexpr int ENEMY_1_MOUSE = 8;
    static constexpr int ENEMY_2_SPIDER = 7;
    static constexpr int ENEMY_ZOMBIE_FAT = 1;
    static constexpr int ENEMY_ZOMBIE_THIN = 2;
    static constexpr int ENEMY_ZOMBIE_WOMAN = 3;
    static constexpr int ENEMY_6_TOMB_ZOMBIE = 4;
    static constexpr int ENEMY_7_GHOUL = 5;
    static constexpr int ENEMY_8_HORROR_ZOMBIE = 6;
    static constexpr int ENEMY_10 = 10;
    static constexpr int ENEMY_11 = 11;
    static constexpr int ENEMY_12 = 12;
    static constexpr int ENEMY_13 = 13;

    /// Chapter id to its weighted enemy list; chapters 20 to 40 share one list.
    static std::map<int, std::vector<int>> levelDic;

    /// Builds every chapter's list (once at start; a second call builds them afresh).
    static void init();
    /// Appends `id` to `list` `count` times.
    static void addList(std::vector<int>& list, int id, int count);
};
