/*
 * An option is a label plus a function number. The bind calls store the number and show or hide
 * the button, and a click passes it to clickFunc, which closes the panel and calls the UI manager
 * or starts a talk. The talk is looked up by npcID in talkDict, whose entries point at this
 * object's own lists. Those lists are refilled on every enable, so the doctor's lines follow the
 * story events in the profile.
 */
#include "ui/NpcDialogPanel.h"

#include <algorithm>

#include "core/DEF.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "ui/StoryUIManager.h"
#include "ui/UIManager.h"

namespace {

bool hasEvent(int event) {
    const std::vector<int>& list = StoreManager::actorInfo.storyList;
    return std::find(list.begin(), list.end(), event) != list.end();
}

} // namespace

void NpcDialogPanel::read(const platform::FieldReader& f) {
    f.componentRef("txt1", txt1);
    f.componentRef("txt2", txt2);
    f.componentRef("txt3", txt3);
}

const platform::Operations& NpcDialogPanel::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickF1", Ops::call(&NpcDialogPanel::clickF1)},
                         {"clickF2", Ops::call(&NpcDialogPanel::clickF2)},
                         {"clickF3", Ops::call(&NpcDialogPanel::clickF3)},
                         {"close", Ops::call(&NpcDialogPanel::close)}};
    return ops;
}

void NpcDialogPanel::OnEnable() { reset(); }

// The slot is written even when the label is missing, so the click function and the display are
// set independently. A func of 0 or less is stored as 0, which clickFunc answers by closing only.
void NpcDialogPanel::bindText(platform::Ref<platform::Text>& label, int& slot, const std::string& str, int func) {
    platform::Text* text = label.get();
    // The label sits on the option's button: showing the label's parent shows the whole option.
    platform::GameObject* option = text != nullptr ? text->gameObject().parent() : nullptr;
    if (func <= 0) {
        slot = 0;
        if (option != nullptr) option->setActive(false);
        return;
    }
    slot = func;
    if (text != nullptr) text->text = str;
    if (option != nullptr) option->setActive(true);
}

void NpcDialogPanel::close() { gameObject().setActive(false); }

void NpcDialogPanel::clickFunc(int f) {
    // The panel goes away first, so every path below, the early returns included, leaves it
    // hidden.
    close();
    UIManager* ui = UIManager::inst;
    if (ui == nullptr) return;
    switch (f) {
        case FUNC_SHOP_PET: ui->clickPetShopBtn(); break;
        case FUNC_SHOP_GUN: ui->clickGunShopBtn(); break;
        case FUNC_EQUIP_SHOP: ui->clickEquipShopBtn(); break;
        case FUNC_TRADE_COIN: ui->clickCoinTrade(); break;
        case FUNC_TALK: {
            // Both the list and the story UI are checked before story mode is entered, so a
            // speaker without talk cannot leave the game in story mode with nothing to play.
            const auto found = talkDict.find(npcID);
            // A speaker without everyday talk has nothing to say: the panel only closes.
            if (found == talkDict.end() || StoryUIManager::inst == nullptr) {
                platform::Log::warn("NpcDialogPanel: no talk for speaker " + std::to_string(npcID));
                return;
            }
            // Story mode is entered before the lines are handed over.
            ui->gotoStoryMode();
            StoryUIManager::inst->setStoryList(*found->second);
            break;
        }
        default: break;
    }
}

// The lists are emptied first because this runs on each enable; without that, the doctor's five
// opening lines would be ten on the second showing. talkDict keeps pointers to the member vectors,
// so they must stay members of this object for as long as the map is used.
void NpcDialogPanel::reset() {
    for (std::vector<Talk>* list : {&trader_normal, &dr_normal, &thief_normal, &guard_normal, &arena_normal,
                                    &ghost_normal, &hunter_normal}) {
        list->clear();
    }
    trader_normal.emplace_back(NPC_TRADER, DEF::getLLStr(3055));
    hunter_normal.emplace_back(NPC_HUNTER, DEF::getLLStr(3056));
    ghost_normal.emplace_back(NPC_GHOST, DEF::getLLStr(3140, DEF::getGoldText(DEF::getLLStr(5917))));
    fillDoctor();
    thief_normal.emplace_back(NPC_THIEF, DEF::getLLStr(3071));
    guard_normal.emplace_back(NPC_GUARD, DEF::getLLStr(3072));
    arena_normal.emplace_back(NPC_ARENA, DEF::getLLStr(3073));
    talkDict = {{NPC_TRADER, &trader_normal}, {NPC_HUNTER, &hunter_normal}, {NPC_DR, &dr_normal},
                {NPC_THIEF, &thief_normal},   {NPC_GUARD, &guard_normal},   {NPC_ARENA, &arena_normal},
                {NPC_GHOST, &ghost_normal}};
}

// What the doctor says follows the story: before the first scene, after it, and after the second.
void NpcDialogPanel::fillDoctor() {
    struct Line {
        int speaker;
        int text;
    };
    // The lines play in this order, with the speaker stored beside each text number; NPC_ME marks
    // the replies in the conversation.
    static const std::vector<Line> before{{NPC_DR, 3060}, {NPC_DR, 3061}, {NPC_ME, 3062}, {NPC_DR, 3063}, {NPC_ME, 3064}};
    static const std::vector<Line> afterFirst{
        {NPC_DR, 3065}, {NPC_DR, 3066}, {NPC_ME, 3067}, {NPC_DR, 3068}, {NPC_ME, 3069}};
    static const std::vector<Line> afterSecond{{NPC_DR, 3070}};
    // Event 2 is tested first, so without it the opening talk is chosen even if event 3 is in the
    // list. With 2 alone the second set is used, and with both the single closing line.
    const std::vector<Line>& lines = !hasEvent(2) ? before : (!hasEvent(3) ? afterFirst : afterSecond);
    for (const Line& line : lines) dr_normal.emplace_back(line.speaker, DEF::getLLStr(line.text));
}
