/*
 * Brings a profile read from storage back to values the game can work with, and collects lines of
 * text about what it changed. The public entry point runs small helpers one after another, and
 * they append to one shared list. An empty table gives nothing to judge by, so the checks against
 * it are skipped instead of emptying the profile.
 */
#include "profile/ProfileRepair.h"

#include <algorithm>
#include <cmath>

#include "core/DEF.h"
#include "data/DataTableManager.h"

namespace {

using Changes = std::vector<std::string>;

/// The highest level a profile can hold: the last of the unbroken run 1, 2, ... in the level
/// table, and never past the game's cap.
int topLevel() {
    // A gap ends the run: with rows 1, 2, 3 and 5 the result is 3, if the cap allows it, and
    // without a row 1 it is 0.
    int top = 0;
    while (top < DEF::MAX_ACTOR_LEVEL && DataTableManager::levelTable.has(top + 1)) ++top;
    return top;
}

void notBelowZero(int& value, const std::string& name, Changes& out) {
    if (value >= 0) return;
    out.push_back(name + " " + std::to_string(value) + " became 0");
    value = 0;
}

void notBelowZero(double& value, const std::string& name, Changes& out) {
    // NaN fails the first test and infinity the second, so both become 0; JSON has no form for
    // either.
    if (value >= 0 && std::isfinite(value)) return;
    out.push_back(name + " " + DEF::formatFloat(value, 2) + " became 0");
    value = 0;
}

int idOf(const Gun& g) { return g.modelId; }
int idOf(const Pet& p) { return p.modelId; }
int idOf(const Item& i) { return i.id; }
int idOf(const Equip& e) { return e.id; }

/// Takes out of `list` the entries the tables do not know (or that are missing), naming each.
template <class T, class Known>
void keepKnown(std::vector<std::shared_ptr<T>>& list, const std::string& what, Known known, Changes& out) {
    // The test also writes the report, which works because std::remove_if calls it exactly once
    // per entry. Entries that stay keep their order.
    auto unknown = [&](const std::shared_ptr<T>& entry) {
        if (entry && known(*entry)) return false;
        out.push_back(what + (entry ? " of unknown kind " + std::to_string(idOf(*entry)) : " that is empty") +
                      " taken out of play");
        return true;
    };
    list.erase(std::remove_if(list.begin(), list.end(), unknown), list.end());
}

void repairLevel(ActorInfo& info, Changes& out) {
    const int top = topLevel();
    // This also keeps the clamp below valid: its lower bound of 1 must not exceed the upper one.
    if (top == 0) return;  // no level table to judge by
    const int level = std::clamp(info.level, 1, top);
    if (level != info.level) out.push_back("level " + std::to_string(info.level) + " became " + std::to_string(level));
    info.level = level;
    notBelowZero(info.exp, "experience", out);
}

void repairGuns(ActorInfo& info, Changes& out) {
    if (DataTableManager::gunTable.empty()) return;
    keepKnown(info.gunList, "a gun", [](const Gun& g) { return DataTableManager::gunTable.has(g.modelId); }, out);
    const int count = static_cast<int>(info.gunList.size());
    if (count == 0 || (info.curentGunId >= 0 && info.curentGunId < count)) return;
    // Without a carried gun index 0 stands, which is valid because count is at least 1 here. With
    // three guns of which only the last is carried, an index of 7 becomes 2. The entries can be
    // dereferenced because keepKnown has dropped the missing ones.
    int inHand = 0;
    for (int i = 0; i < count; ++i) {
        if (info.gunList[static_cast<std::size_t>(i)]->isEquip) {
            inHand = i;
            break;
        }
    }
    out.push_back("the gun in hand, number " + std::to_string(info.curentGunId) + " of " + std::to_string(count) +
                  ", became number " + std::to_string(inHand));
    info.curentGunId = inHand;
}

void repairItems(ActorInfo& info, Changes& out) {
    if (!DataTableManager::itemTable.empty()) {
        keepKnown(info.itemList, "an item", [](const Item& i) { return DataTableManager::itemTable.has(i.id); }, out);
    }
    auto empty = [&](const std::shared_ptr<Item>& stack) {
        // Missing entries can still turn up here when the item table is empty, because keepKnown
        // did not run.
        if (!stack) return true;
        if (stack->num > 0) return false;
        out.push_back("a stack of " + std::to_string(stack->num) + " of item " + std::to_string(stack->id) + " removed");
        return true;
    };
    info.itemList.erase(std::remove_if(info.itemList.begin(), info.itemList.end(), empty), info.itemList.end());
}

} // namespace

std::vector<std::string> ProfileRepair::repair(ActorInfo& info) {
    Changes out;
    repairLevel(info, out);
    notBelowZero(info.coin, "coins", out);
    notBelowZero(info.diamond, "diamonds", out);
    notBelowZero(info.bulletA, "ammunition A", out);
    notBelowZero(info.bulletB, "ammunition B", out);
    notBelowZero(info.bulletC, "ammunition C", out);
    repairGuns(info, out);
    if (!DataTableManager::petTable.empty()) {
        keepKnown(info.petList, "a pet", [](const Pet& p) { return DataTableManager::petTable.has(p.modelId); }, out);
    }
    repairItems(info, out);
    if (!DataTableManager::equipTable.empty()) {
        auto known = [](const Equip& e) { return DataTableManager::equipTable.has(e.id); };
        keepKnown(info.equipList, "a piece of equipment", known, out);
        keepKnown(info.equipOnList, "a worn piece of equipment", known, out);
    }
    for (int& level : info.talentList) notBelowZero(level, "a talent level", out);
    return out;
}
