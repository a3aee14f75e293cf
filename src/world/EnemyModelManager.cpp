/*
 * Expands compact rows of enemy id and weight into flat lists where an id is repeated as often as
 * its weight, so that an even pick from a list would favour heavier ids. Chapters 1 to 19 each
 * have their own row, and the later ones are filled from a single extra row. The result lives in
 * one static map, which stays empty until init has run.
 */
#include "world/EnemyModelManager.h"

#include <utility>

std::map<int, std::vector<int>> EnemyModelManager::levelDic;

void EnemyModelManager::addList(std::vector<int>& list, int id, int count) {
    for (int i = 0; i < count; ++i) list.push_back(id);
}

void EnemyModelManager::init() {
    using Entries = std::vector<std::pair<int, int>>;  // enemy id, weight
    // Chapter 3 becomes 3 + 5 + 5 + 5 = 18 entries, so id 10 fills 3 of 18 places.
    static const std::vector<std::pair<int, Entries>> table = {
        {1, {{3, 5}, {7, 5}}},
        {2, {{8, 10}, {7, 10}}},
        {3, {{10, 3}, {8, 5}, {1, 5}, {20, 5}}},
        {4, {{20, 5}, {11, 6}, {8, 5}, {7, 5}, {1, 5}}},
        {5, {{11, 5}, {20, 5}, {12, 5}, {7, 5}, {2, 5}}},
        {6, {{8, 5}, {11, 5}, {10, 5}, {7, 5}, {2, 5}, {1, 5}, {21, 5}}},
        {7, {{7, 5}, {12, 5}, {11, 5}, {8, 5}, {2, 5}, {1, 5}}},
        {8, {{7, 5}, {10, 5}, {12, 5}, {21, 5}, {20, 5}, {4, 5}}},
        {9, {{12, 5}, {11, 5}, {21, 5}, {8, 5}, {4, 5}}},
        {10, {{21, 5}, {12, 5}, {11, 5}, {7, 5}, {4, 10}, {5, 5}}},
        {11, {{13, 5}, {10, 5}, {21, 5}, {7, 5}, {4, 10}, {5, 5}}},
        {12, {{13, 5}, {21, 5}, {11, 5}, {7, 5}, {4, 10}, {5, 10}}},
        {13, {{21, 5}, {13, 5}, {8, 5}, {4, 10}, {5, 10}, {6, 5}}},
        {14, {{13, 5}, {10, 5}, {7, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {15, {{13, 5}, {11, 5}, {8, 50}, {5, 10}, {4, 10}, {6, 10}, {20, 5}}},
        {16, {{13, 5}, {10, 5}, {21, 5}, {7, 5}, {5, 10}, {4, 10}, {6, 10}}},
        {17, {{13, 5}, {11, 5}, {20, 5}, {7, 5}, {5, 10}, {4, 10}, {6, 10}}},
        {18, {{13, 5}, {10, 5}, {7, 5}, {21, 5}, {5, 10}, {4, 10}, {6, 10}}},
        {19, {{13, 5}, {21, 5}, {10, 5}, {8, 5}, {5, 10}, {4, 10}, {6, 10}}},
    };
    static const Entries late = {{13, 5}, {11, 5}, {10, 5}, {21, 5}, {20, 5}, {7, 5}, {5, 10}, {4, 10}, {6, 10}};

    // addList only appends, so without this a second call would double every list.
    levelDic.clear();
    for (const auto& [chapter, entries] : table) {
        std::vector<int>& list = levelDic[chapter];
        for (const auto& [id, weight] : entries) addList(list, id, weight);
    }
    std::vector<int> shared;
    for (const auto& [id, weight] : late) addList(shared, id, weight);
    // Assignment copies the 60 entries, so changing one chapter's list later leaves the others as
    // they were.
    for (int chapter = 20; chapter <= 40; ++chapter) levelDic[chapter] = shared;
}
