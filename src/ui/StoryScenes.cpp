// The numbered story scenes: who says what, what a line hands out and which event it records.
#include <string>
#include <vector>

#include "core/DEF.h"
#include "platform/Log.h"
#include "profile/StoreManager.h"
#include "ui/NpcDialogPanel.h"
#include "ui/StoryUIManager.h"
#include "ui/UIManager.h"

namespace {

using N = NpcIds;

// The text number is resolved while the scene is being built, so a Talk holds finished text in the
// language of that moment.
Talk line(int speaker, int text) { return Talk(speaker, DEF::getLLStr(text)); }
// For a line that hands out items, records an event, or both. The list may be empty when only the
// event matters.
Talk line(int speaker, int text, std::vector<Item> items, int event) {
    return Talk(speaker, DEF::getLLStr(text), std::move(items), event);
}

// The opening cry is fixed text, while the other lines come from the language table. One line in
// the middle hands out three stacks of 5 and records event 2, so a player who leaves before it
// gets neither. The last entry is a marker, not a line: on reaching it showNext closes the talk.
std::vector<Talk> scene2() {
    return {Talk(N::NPC_DR, "Wowwww........."),
            line(N::NPC_ME, 3075),
            line(N::NPC_DR, 3076),
            line(N::NPC_TRADER, 3077),
            line(N::NPC_DR, 3078, {Item(201, 5), Item(202, 5), Item(203, 5)}, 2),
            line(N::NPC_DR, 3079),
            line(N::NPC_ME, 3080),
            line(N::NPC_DR, 3081),
            line(N::NPC_DR, 3082),
            line(N::NPC_DR, 3083),
            line(N::NPC_ME, 3084),
            line(N::NPC_DR, 3085),
            line(N::NPC_ME, 3086),
            line(N::NPC_TRADER, 3087),
            line(N::NPC_ME, 3088),
            Talk(Talk::FUNC_CLOSE)};
}

// Has no closing marker; the talk ends when showNext runs past the last line.
std::vector<Talk> scene3() {
    return {line(N::NPC_ME, 3091), line(N::NPC_DR, 3092), line(N::NPC_TRADER, 3093),
            line(N::NPC_DR, 3094, {Item(310, 1)}, 3), line(N::NPC_DR, 3095), line(N::NPC_ME, 3096)};
}

// Building this scene already changes the profile, so it must be built only when it is going to be
// played. The ownership test lets the scene run without item 401 as well, the one scene 106 hands
// out.
std::vector<Talk> scene4() {
    // The idol the player found changes hands before the talk.
    if (StoreManager::ownItemNum(401) >= 1) StoreManager::costItem(401, 1);
    return {line(N::NPC_TRADER, 3099), line(N::NPC_TRADER, 3100), line(N::NPC_DR, 3101),
            line(N::NPC_TRADER, 3102, {Item(306, 1)}, 4), line(N::NPC_ME, 3103)};
}

// Ends with the fight marker, which hides the frame and switches to fight mode. None of its lines
// hands out an item or records an event.
std::vector<Talk> scene1001() {
    return {line(N::NPC_GENTMAN, 3114), line(N::NPC_HUNTER, 3115), line(N::NPC_GENTMAN, 3116),
            line(N::NPC_HUNTER, 3117),  line(N::NPC_ARENA, 3118),  line(N::NPC_GENTMAN, 3119),
            line(N::NPC_HUNTER, 3120),  Talk(Talk::FUNC_FIGHT)};
}

/// The scene's lines, or false for a number that is no scene.
bool buildScene(int id, std::vector<Talk>& out) {
    // The recorded event mostly equals the scene number, but not throughout: scene 1002 records
    // 1001, while 1001 and 9001 record nothing.
    switch (id) {
        case 2: out = scene2(); return true;
        case 3: out = scene3(); return true;
        case 4: out = scene4(); return true;
        // The empty braces are the item list, so the second line records event 5 and hands out
        // nothing.
        case 5: out = {line(N::NPC_ME, 3127), line(N::NPC_ME, 3128, {}, 5)}; return true;
        case 102: out = {line(N::NPC_ME, 3106, {Item(204, 1)}, 102), line(N::NPC_ME, 3107)}; return true;
        case 106: out = {line(N::NPC_ME, 3108, {Item(401, 1)}, 106), line(N::NPC_ME, 3109)}; return true;
        case 110: out = {line(N::NPC_ME, 3110, {Item(205, 1)}, 110), line(N::NPC_ME, 3111)}; return true;
        case 1001: out = scene1001(); return true;
        case 1002: out = {line(N::NPC_HUNTER, 3124), line(N::NPC_GENTMAN, 3125, {}, 1001)}; return true;
        case 9001: out = {line(N::NPC_TRADER, 3130)}; return true;
        default: return false;
    }
}

} // namespace

bool NpcDialogPanel::gotoStory(int id) {
    // Tested before the scene is built, because building scene 4 takes an item from the player.
    if (StoryUIManager::inst == nullptr) {
        platform::Log::warn("story " + std::to_string(id) + ": no dialogue frame in this scene");
        return false;
    }
    std::vector<Talk> lines;
    // An unknown number leaves a dialogue that is playing, and the controls, as they were.
    if (!buildScene(id, lines)) return false;
    // Comes before setStoryList, which shows the first entry at once: if that entry ended the
    // talk, its switch to fight mode would have to come last.
    if (UIManager::inst != nullptr) UIManager::inst->gotoStoryMode();
    StoryUIManager::inst->setStoryList(lines);
    return true;
}
