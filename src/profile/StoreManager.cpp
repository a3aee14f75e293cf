/*
 * Changes the inventory held in the shared actorInfo and tells the screen about it. A typical
 * change checks its input, alters the record, sends banner or feed lines through the notice slots
 * and calls save. The addItem overloads meet in one list version, which hands currencies and
 * experience to their own methods and stacks the rest, while both costItem forms go through
 * ownAndCostItem. The room checks only answer and show a tip, so callers must ask them before
 * adding. Health is different: it lives on the scene's actor and is not saved here.
 */
#include "profile/StoreManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Log.h"
#include "profile/ProfileNotices.h"
#include "services/AnalyticsManager.h"

// The profile's inventory: currencies, experience, items, guns, pets, equipment and the player's
// health in a fight. Storage and the cloud copy live in StoreManagerStorage.cpp and
// StoreManagerCloud.cpp.

using platform::Log;

ActorInfo StoreManager::actorInfo;
const std::string StoreManager::CLOUD_NAME = "Cloud";
// The keys below are built from this one, so the definitions must stay in this order: statics in
// one source file are initialised from top to bottom. The results are "STP_1_0_1", then the same
// with ".sha256", ".backup" and ".backup.sha256" appended.
const std::string StoreManager::storeId = "P_1_0_1";
const std::string StoreManager::STORE_KEY_ACTOR = "ST" + StoreManager::storeId;
const std::string StoreManager::STORE_KEY_SUM = StoreManager::STORE_KEY_ACTOR + ".sha256";
const std::string StoreManager::STORE_KEY_BACKUP = StoreManager::STORE_KEY_ACTOR + ".backup";
const std::string StoreManager::STORE_KEY_BACKUP_SUM = StoreManager::STORE_KEY_BACKUP + ".sha256";
std::string StoreManager::MD5_KEY;
std::string StoreManager::Keys;
bool StoreManager::saveFlag = false;
int StoreManager::write = 0;
bool StoreManager::onProcess = false;
std::shared_ptr<SaveGame> StoreManager::loadTemp;
std::string StoreManager::loadNotice;
int StoreManager::writeCount = 0;
std::string StoreManager::saveProblem;

namespace {

constexpr int MAX_COIN = 199999999;
// Item ids that never become bag stacks: addItem turns them into currency or experience, and
// checkItemBagRoom does not count them.
constexpr int ITEM_DIAMOND = 1;
constexpr int ITEM_EXP = 2;
constexpr int ITEM_COIN = 3;

ProfileNotices& notices() { return ProfileNotices::get(); }

void tip(const std::string& msg) { ProfileNotices::showTip(msg); }
void redTipTop(const std::string& msg) { ProfileNotices::showRedTipTop(msg); }

void refreshUserInfo() { EventManager::getInstance().dispatchEvent(EventManager::EVENT_REF_USER_INFO); }

const ModelItem* itemRecord(int id) { return DataTableManager::itemTable.get(id); }

std::string gunName(int modelId) {
    const ModelGun* m = DataTableManager::gunTable.get(modelId);
    return m ? m->name : "";
}

std::string petName(int modelId) {
    const ModelPet* m = DataTableManager::petTable.get(modelId);
    return m ? m->name : "";
}

std::string equipName(int id) {
    const ModelEquip* m = DataTableManager::equipTable.get(id);
    return m ? m->name : "";
}

} // namespace

// ---- currencies and experience ----

void StoreManager::addCoin(int c) {
    if (c <= 0) return;
    send(notices().banner.coin, c);
    // Summed in 64 bits so that the addition cannot overflow before the cap applies. With
    // 199999990 coins, adding 50 stores 199999999, while the banner and the feed still show 50.
    const long long total = static_cast<long long>(actorInfo.coin) + c;
    actorInfo.coin = static_cast<int>(std::min<long long>(total, MAX_COIN));
    send(notices().gotItem, 0, DEF::getLLStr(5003), c, false);
    refreshUserInfo();
    save();
}

bool StoreManager::costCoin(int d) {
    // A price of zero or less is refused, not treated as paid, so a caller with something free to
    // give must not ask here.
    if (d <= 0) return false;
    if (actorInfo.coin < d) {
        redTipTop(DEF::getLLStr(1127, DEF::getLLStr(1086)));
        return false;
    }
    actorInfo.coin -= d;
    const ModelItem* coinItem = itemRecord(ITEM_COIN);
    send(notices().lostItem, coinItem ? coinItem->quality : 0, coinItem ? coinItem->name : "", d);
    refreshUserInfo();
    save();
    return true;
}

void StoreManager::addDiamond(int c) {
    if (c <= 0) return;
    send(notices().banner.diamond, c);
    // No cap on diamonds, but an int cannot go past its largest value.
    const long long total = static_cast<long long>(actorInfo.diamond) + c;
    actorInfo.diamond = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    // Passing true shows the number even for a single diamond; the coin line passes false and
    // leaves out a 1.
    send(notices().gotItem, 3, DEF::getLLStr(5001), c, true);
    refreshUserInfo();
    save();
}

bool StoreManager::costDiamond(int d) {
    if (d <= 0) return false;
    if (actorInfo.diamond < d) {
        redTipTop(DEF::getLLStr(1127, DEF::getLLStr(5001)));
        return false;
    }
    actorInfo.diamond -= d;
    const ModelItem* diamondItem = itemRecord(ITEM_DIAMOND);
    send(notices().lostItem, diamondItem ? diamondItem->quality : 0, diamondItem ? diamondItem->name : "", d);
    refreshUserInfo();
    save();
    return true;
}

bool StoreManager::canAddExp() { return actorInfo.level < DEF::MAX_ACTOR_LEVEL; }

bool StoreManager::addExp(double exp) {
    // NaN and infinity would make the profile unstorable.
    if (!(exp > 0) || !std::isfinite(exp)) return false;
    actorInfo.exp += exp;
    save();
    const ModelLevel* ml = DataTableManager::levelTable.get(actorInfo.level);
    if (ml == nullptr) {
        Log::error("addExp: level " + std::to_string(actorInfo.level) + " is not in the level table");
        return false;
    }
    // At the top level experience only fills up to that level's own requirement, and the result is
    // false because no level was gained.
    if (actorInfo.level >= DEF::MAX_ACTOR_LEVEL) {
        if (actorInfo.exp > ml->exp) actorInfo.exp = ml->exp;
        return false;
    }
    int gained = 0;
    // One gain can cross several levels. If levels 1 and 2 need 100 and 150, a level 1 player with
    // 270 goes to level 2 with 170, then to level 3 with 20. The next row is fetched before the
    // cap test, so the trim after the loop compares with the row of the level just reached. A
    // missing row ends the loop and leaves the remaining experience as it is.
    while (ml != nullptr && actorInfo.exp >= ml->exp) {
        actorInfo.level += 1;
        actorInfo.exp -= ml->exp;
        ++gained;
        ml = DataTableManager::levelTable.get(actorInfo.level);
        if (actorInfo.level >= DEF::MAX_ACTOR_LEVEL) break;
    }
    if (actorInfo.level >= DEF::MAX_ACTOR_LEVEL && ml != nullptr && actorInfo.exp > ml->exp) actorInfo.exp = ml->exp;
    if (gained == 0) return false;
    actorInfo.showRT = true;
    return true;
}

bool StoreManager::addExpAndShow(double exp) {
    // Anything below 1 is raised to 1, so a reward of 0.4 grants and shows 1.
    if (!(exp >= 1)) exp = 1;  // NaN too
    if (!std::isfinite(exp)) return false;
    // Limited before the cast because converting a double outside the int range is undefined. The
    // cast drops the fraction: 12.7 is shown as 12, but 12.7 is added.
    const int shown = static_cast<int>(std::min<double>(exp, std::numeric_limits<int>::max()));
    send(notices().banner.exp, shown);
    send(notices().gotItem, 1, DEF::getLLStr(5002), shown, false);
    return addExp(exp);
}

// ---- items ----

void StoreManager::addItem(int id, int num) { addItem(std::vector<Item>{Item(id, num)}, 0); }
void StoreManager::addItem(int id, int num, int bagId) { addItem(std::vector<Item>{Item(id, num)}, bagId); }
void StoreManager::addItem(const std::vector<Item>& list) { addItem(list, 0); }

// An id the table does not know is logged and skipped, and the rest of the list is still handled.
// The bag id has one effect here: only 0 raises the bag marker, and only when a new stack is
// created.
void StoreManager::addItem(const std::vector<Item>& list, int bagId) {
    for (const Item& item : list) {
        AnalyticsManager::gotItem(item.id);
        if (item.id == ITEM_DIAMOND) {
            addDiamond(item.num);
            continue;
        }
        if (item.id == ITEM_EXP) {
            // True means at least one level was gained; the actor is told once, however many
            // levels that was. There may be no actor, hence the test.
            if (addExpAndShow(item.num)) {
                if (GameActor* actor = Root::actor.get()) actor->onLevelUp();
            }
            refreshUserInfo();
            continue;
        }
        if (item.id == ITEM_COIN) {
            addCoin(item.num);
            continue;
        }
        const ModelItem* m = itemRecord(item.id);
        if (m == nullptr) {
            Log::error("addItem: item " + std::to_string(item.id) + " is not in the item table; not added");
            continue;
        }
        if (item.num <= 0) continue;  // a stack of nothing
        send(notices().banner.item, item);
        send(notices().gotItem, m->quality, m->name, item.num, false);
        if (std::shared_ptr<Item> stack = getItem(item.id)) {
            // The pile size limits the stack and the surplus is lost: 95 plus 10 with a pile of 99
            // gives 99, although the notices above said 10.
            stack->num = static_cast<int>(std::min<long long>(static_cast<long long>(stack->num) + item.num, m->pile));
        } else {
            actorInfo.itemList.push_back(std::make_shared<Item>(item.id, std::min(item.num, m->pile)));
            if (bagId == 0) send(notices().newMarker, ProfileNotices::Marker::BAG);
        }
        // After the stack changed, so the new item counts in the player's statistics.
        if (m->type == 6) {
            if (GameActor* actor = Root::actor.get()) actor->loadProperty();
        }
    }
    save();
}

// Returns the bag's own record, so a change made through the pointer changes the bag. Only the
// first stack of an id is found, which fits addItem, since it tops up an existing stack before it
// would create another.
std::shared_ptr<Item> StoreManager::getItem(int id) {
    for (const std::shared_ptr<Item>& stack : actorInfo.itemList) {
        if (stack && stack->id == id) return stack;
    }
    return nullptr;
}

bool StoreManager::ownItemID(int id) { return getItem(id) != nullptr; }

int StoreManager::ownItemNum(int id) {
    std::shared_ptr<Item> stack = getItem(id);
    return stack ? stack->num : 0;
}

bool StoreManager::costItem(int id, int num) { return ownAndCostItem(std::vector<Item>{Item(id, num)}); }
bool StoreManager::costItem(const std::vector<Item>& list) { return ownAndCostItem(list); }

bool StoreManager::ownAndCostItem(const std::vector<Item>& list) {
    // The same id asked twice must be covered by one stack in total, not each time on its own.
    std::map<int, long long> needed;
    // This pass only checks, so a refusal leaves the bag untouched. With a stack of 5 and two
    // requests for 3, the running total reaches 6 at the second one and the whole list is refused.
    for (const Item& req : list) {
        if (req.num <= 0) continue;
        needed[req.id] += req.num;
        std::shared_ptr<Item> stack = getItem(req.id);
        if (!stack || stack->num < needed[req.id]) {
            const ModelItem* m = itemRecord(req.id);
            tip(DEF::getLLStr(1127, DEF::getQualityString(m ? m->name : "", m ? m->quality : 0)));
            return false;
        }
    }
    for (const Item& req : list) {
        if (req.num <= 0) continue;
        std::shared_ptr<Item> stack = getItem(req.id);
        // The stack needs no null test: the first pass found it, and used-up stacks are erased
        // only after this loop.
        stack->num -= req.num;
        AnalyticsManager::useItem(req.id);
        const ModelItem* m = itemRecord(req.id);
        if (m) send(notices().lostItem, m->quality, m->name, req.num);
    }
    auto& bag = actorInfo.itemList;
    bag.erase(std::remove_if(bag.begin(), bag.end(), [](const std::shared_ptr<Item>& s) { return s && s->num <= 0; }),
              bag.end());
    save();
    return true;
}

// ---- guns, pets, equipment ----

void StoreManager::addGun(const std::shared_ptr<Gun>& g) {
    if (!g) return;
    // The list takes the caller's pointer, not a copy, so later changes to the gun show on both
    // sides. The feed line's -1 keeps a number from appearing.
    send(notices().banner.gun, *g);
    actorInfo.gunList.push_back(g);
    send(notices().gotItem, g->quality, gunName(g->modelId), -1, false);
    send(notices().newMarker, ProfileNotices::Marker::GUN);
    save();
}

void StoreManager::addPet(const std::shared_ptr<Pet>& g) {
    if (!g) return;
    send(notices().banner.pet, *g);
    g->hp = g->maxHp;
    actorInfo.petList.push_back(g);
    send(notices().gotItem, g->quality, petName(g->modelId), -1, false);
    // The size is tested after the push, so 1 means this is the first pet. It is marked as
    // fighting before the slots are called, so getFightPet already finds it if they ask.
    if (actorInfo.petList.size() == 1) {
        g->onFight = true;
        send(notices().showPetUI);
        send(notices().changePet);
    }
    send(notices().newMarker, ProfileNotices::Marker::PET);
    save();
}

void StoreManager::addEquip(const std::shared_ptr<Equip>& eqp) {
    if (!eqp) return;
    actorInfo.equipList.push_back(eqp);
    send(notices().gotItem, eqp->qlt, equipName(eqp->id), 1, false);
    send(notices().banner.equip, *eqp);
    send(notices().newMarker, ProfileNotices::Marker::ARTIFACT);
    // A piece picked up just before the game ends must not wait for another change to be stored.
    save();
}

bool StoreManager::checkEquipBagFull() {
    // True means there is still room, the reverse of what the name suggests. addEquip does not
    // test the limit itself.
    if (static_cast<int>(actorInfo.equipList.size()) < DEF::MAX_EQUIP_BAG_SIZE) return true;
    tip(DEF::getLLStr(1128));
    return false;
}

// Works out how many stacks the bag would hold after adding the ids. With 10 stacks, an owned item
// 8 and an unowned item 7, the ids 7, 7, 8 give 11. Because that is the count afterwards, reaching
// the limit exactly is still allowed.
bool StoreManager::checkItemBagRoom(const std::vector<int>& ids) {
    int stacks = static_cast<int>(actorInfo.itemList.size());
    std::vector<int> counted;
    for (int id : ids) {
        if (id == ITEM_DIAMOND || id == ITEM_EXP || id == ITEM_COIN || ownItemID(id)) continue;
        if (std::find(counted.begin(), counted.end(), id) != counted.end()) continue;
        counted.push_back(id);
        ++stacks;
    }
    if (stacks <= DEF::MAX_BAG_SIZE) return true;
    tip(DEF::getLLStr(1128));
    return false;
}

std::shared_ptr<Pet> StoreManager::getFightPet() {
    for (const std::shared_ptr<Pet>& pet : actorInfo.petList) {
        if (pet && pet->onFight) return pet;
    }
    return nullptr;
}

bool StoreManager::hadPet(int id) {
    for (const std::shared_ptr<Pet>& pet : actorInfo.petList) {
        if (pet && pet->modelId == id) return true;
    }
    return false;
}

void StoreManager::setPetFight(const std::shared_ptr<Pet>& p, bool f) {
    // Clearing every pet first leaves at most one fighting pet in the list. A null pet, or false
    // for the flag, leaves none.
    for (const std::shared_ptr<Pet>& pet : actorInfo.petList) {
        if (pet) pet->onFight = false;
    }
    if (p) p->onFight = f;
    save();
}

// ---- the player's health in a fight ----

void StoreManager::addHp(float hp) {
    // Written as a negation so that NaN is turned away as well; a plain test for zero or less
    // would let it through into the actor's health.
    if (!(hp > 0)) return;
    GameActor* actor = Root::actor.get();
    if (actor == nullptr) return;
    actor->hp = std::min(actor->hp + hp, actor->maxHp);
    send(notices().refHp);
}

void StoreManager::remHp(float hp) {
    if (!(hp > 0)) return;
    GameActor* actor = Root::actor.get();
    if (actor == nullptr) return;
    // Health stops at 0: a hit of 30 on 20 leaves 0, not -10.
    actor->hp = std::max(actor->hp - hp, 0.0f);
    send(notices().refHp);
}
