#pragma once
#include <string>
#include <vector>

#include "profile/ActorInfo.h"

/// The check of a profile just read from storage: a decodable profile may still hold values no
/// play can reach (a hand edit, another tool, an older bug) and with which the game misbehaves,
/// such as level 0, negative coins or a gun in hand past the end of the gun list.
class ProfileRepair {
public:
    /// Brings every value of `info` into its valid range against the loaded tables: the level
    /// within the level table, counts not negative, indices inside their lists; guns, pets,
    /// items and equipment of kinds the tables do not know are taken out of play (the caller
    /// keeps the original profile aside). One line per change; empty when everything held.
    static std::vector<std::string> repair(ActorInfo& info);
};
