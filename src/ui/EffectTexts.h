#pragma once
#include <string>
#include <vector>

#include "profile/ProfileRecords.h"

/// The texts the bags and shops show for a gun's statistics and for the extra effects of guns and
/// equipment: one line per effect, by the effect's local text.
class EffectTexts {
public:
    /// The local text id naming effect `id`, or 0 for an effect without a line.
    static int textId(int id);
    /// One effect's line with its line break; "" for an effect without a line.
    static std::string line(const ExtInfo& e);
    /// Every line of the list, in order, each ending in a line break.
    static std::string lines(const std::vector<ExtInfo>& list);
    /// The four lines of a gun's statistics: damage, hit rate, range and shots per second.
    static std::string gunStats(const Gun& g);
    /// "name (Power N)" and "name", both decorated by quality and coloured by it.
    static std::string gunTitle(const std::string& name, int quality, int power);
    static std::string gunTitleBig(const std::string& name, int quality);
    /// Local text 1066 + level, in red when the player's level is below it.
    static std::string levelLabel(int level, bool redWhenAbove);
    /// Local text 1318 + power, coloured by quality.
    static std::string powerLabel(int power, int quality);
};
