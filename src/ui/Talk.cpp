/*
 * Builds dialogue lines whose text is ready to show: both speaking constructors run the raw text
 * through the prefix rule, which looks the speaker up by id.
 */
#include "ui/Talk.h"

#include <utility>

#include "core/DEF.h"
#include "core/NpcIds.h"

Talk::Talk(int speaker, const std::string& text) : id(speaker), msg(prefixed(speaker, text)) {}

Talk::Talk(int speaker, const std::string& text, std::vector<Item> items, int event)
    : id(speaker), msg(prefixed(speaker, text)), l(std::move(items)), eventId(event) {}

int Talk::nameTextId(int speaker) {
    switch (speaker) {
        case NpcIds::NPC_DR: return 3000;
        case NpcIds::NPC_TRADER: return 3001;
        case NpcIds::NPC_THIEF: return 1207;
        case NpcIds::NPC_GUARD: return 3003;
        case NpcIds::NPC_ASSISTANT: return 3008;
        case NpcIds::NPC_ARENA: return 3002;
        case NpcIds::NPC_HUNTER: return 3005;
        case NpcIds::NPC_GENTMAN: return 3004;
        case NpcIds::NPC_GHOST: return 3009;
        default: return 0;
    }
}

std::string Talk::prefixed(int speaker, const std::string& text) {
    const int name = nameTextId(speaker);
    // NPC_DR gives 3000, so its line opens with that string in gold; an id outside the switch
    // gives 0 and keeps the text bare.
    if (name == 0) return text;
    return DEF::getGoldText(DEF::getLLStr(name)) + " : " + text;
}
