#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "profile/ProfileRecords.h"

/// One entry of a weighted pool: its stretch of the weight range and its count range.
struct WtItem {
    int itemId = 0;  // the id a draw returns (an item id, or whatever the caller makes of it)
    int min = 0;     // total weight before this entry was added (included in its stretch)
    int max = 0;     // min + this entry's weight (excluded)
    int numMin = 1;  // smallest count a draw returns
    int numMax = 1;  // counts are drawn from numMin to numMax - 1; numMin alone when numMin >= numMax
};

/// A small weighted lottery: each draw picks an entry with a chance proportional to its weight.
class WeightItems {
public:
    std::vector<WtItem> list;  // in the order of adding
    int maxWeight = 0;         // sum of all weights added so far

    /// Adds an entry with count range 1 to 1. An id missing from the item table is logged
    /// ("not found item " + id) and added all the same.
    void addItem(int id, int wt);
    /// Adds an entry with the count range `min`, `max`. A negative weight counts as 0.
    void addItem(int id, int wt, int min, int max);
    /// One draw: a new Item(id, count), or none when the pool is empty or every weight is 0.
    /// The pool itself is not changed.
    std::optional<Item> getRandomItem() const;

    /// One draw from a pool of (value, weight) pairs, in pool order; 0 from an empty pool.
    static int pick(const std::vector<std::pair<int, int>>& pool);
};
