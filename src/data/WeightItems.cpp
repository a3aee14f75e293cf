/*
 * Weighted random draws in two forms. A built-up pool lays its entries end to end as half-open
 * stretches from 0 to maxWeight, and getRandomItem looks for the stretch that holds one random
 * number. The static pick needs no stretches, as it walks the pairs and takes off each weight it
 * passes.
 */
#include "data/WeightItems.h"

#include <string>

#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Log.h"

void WeightItems::addItem(int id, int wt) {
    addItem(id, wt, 1, 1);
}

void WeightItems::addItem(int id, int wt, int min, int max) {
    if (!DataTableManager::itemTable.has(id))
        platform::Log::warn("not found item " + std::to_string(id));
    // A negative weight would fold the stretches over each other and hide earlier entries.
    const int weight = wt > 0 ? wt : 0;
    WtItem entry;
    entry.itemId = id;
    entry.min = maxWeight;
    entry.max = maxWeight + weight;
    entry.numMin = min;
    entry.numMax = max;
    list.push_back(entry);
    maxWeight += weight;
}

std::optional<Item> WeightItems::getRandomItem() const {
    const int r = DEF::randomInt(0, static_cast<float>(maxWeight));
    for (const WtItem& entry : list) {
        // Weights 3 and 2 give stretches 0 to 3 and 3 to 5, so r = 3 returns the second entry.
        if (entry.min <= r && r < entry.max) {
            const int count = entry.numMin >= entry.numMax
                                  ? entry.numMin
                                  : DEF::randomInt(static_cast<float>(entry.numMin), static_cast<float>(entry.numMax));
            return Item(entry.itemId, count);
        }
    }
    return std::nullopt;
}

int WeightItems::pick(const std::vector<std::pair<int, int>>& pool) {
    int total = 0;
    for (const auto& entry : pool) total += entry.second;
    int r = DEF::randomInt(0, static_cast<float>(total));
    for (const auto& entry : pool) {
        // With the same weights, r = 4 fails here, drops to 1 and returns the second value.
        if (r < entry.second) return entry.first;
        r -= entry.second;
    }
    return 0;
}
