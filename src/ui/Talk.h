#pragma once
#include <string>
#include <vector>

#include "profile/ProfileRecords.h"

/// One dialogue line: who speaks, the text as shown (the speaker's gold name and " : " before
/// it; the player's own lines bare), what it hands out and records when it is shown; or an end
/// marker.
struct Talk {
    static constexpr int FUNC_LINE = 0;        // an ordinary line
    static constexpr int FUNC_FIGHT = 1;       // end marker: back to the fight controls
    static constexpr int FUNC_CLOSE = 2;       // end marker: the dialogue closes

    int id = 0;               // speaker (`NpcIds::NPC_*`)
    std::string msg;          // the text shown, already prefixed
    std::vector<Item> l;      // items granted when the line is shown; empty for none
    int eventId = -1;         // story event recorded when the line is shown; -1 records nothing
    int funcId = FUNC_LINE;

    Talk(int speaker, const std::string& text);
    Talk(int speaker, const std::string& text, std::vector<Item> items, int event);
    /// An end marker (`FUNC_FIGHT` or `FUNC_CLOSE`).
    explicit Talk(int func) : funcId(func) {}

    /// The prefix rule: the speaker's localised name in gold and " : ", none for the player.
    static std::string prefixed(int speaker, const std::string& text);
    /// The local text id of a speaker's name; 0 for the player and unknown speakers.
    static int nameTextId(int speaker);
};
