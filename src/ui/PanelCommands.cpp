/*
 * Both commands check their arguments, print a usage line when these do not fit, and otherwise act
 * through the same store and UI calls as the rest of the game. The gift command creates items one
 * at a time until the count is reached, the bag is full or creation fails, and reports how many
 * were added. The panel command maps a word to a UIManager method and calls it on the current
 * instance.
 */
#include "ui/PanelCommands.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/GunManager.h"
#include "core/Console.h"
#include "core/DEF.h"
#include "profile/StoreManager.h"
#include "ui/UIManager.h"

namespace {

const char* GIFT_USAGE = "gift gun|pet|equip ID QUALITY [COUNT]  (QUALITY 0 to 4, COUNT up to the bag's room)";

/// Adds `count` of one kind through the store, as far as the bag has room; returns how many.
int addSome(const std::string& kind, int id, int quality, int count) {
    // A reference to the live profile, so the size tests below see the items added in earlier
    // rounds.
    ActorInfo& info = StoreManager::actorInfo;
    int added = 0;
    for (int n = 0; n < count; ++n) {
        // Any kind other than gun or pet is taken as equipment; gift has already rejected other
        // words.
        if (kind == "gun") {
            if (static_cast<int>(info.gunList.size()) >= DEF::MAX_GUN_BAG_SIZE) break;
            std::shared_ptr<Gun> g = GunManager::createGun(id, quality);
            // A null item means the id or quality could not be created; stopping here keeps it out
            // of the bag and out of the count.
            if (!g) break;
            StoreManager::addGun(g);
        } else if (kind == "pet") {
            if (static_cast<int>(info.petList.size()) >= DEF::MAX_PET_BAG_SIZE) break;
            std::shared_ptr<Pet> p = GunManager::createPet(id, quality);
            if (!p) break;
            StoreManager::addPet(p);
        } else {
            if (static_cast<int>(info.equipList.size()) >= DEF::MAX_EQUIP_BAG_SIZE) break;
            std::shared_ptr<Equip> e = GunManager::createEquip(id, quality);
            if (!e) break;
            StoreManager::addEquip(e);
        }
        ++added;
    }
    // May be less than count; items added before the stop stay in the bag.
    return added;
}

void gift(const std::vector<std::string>& args) {
    // The size is tested first, so args[0] is read only when it exists.
    if (args.size() < 3 || args.size() > 4 || (args[0] != "gun" && args[0] != "pet" && args[0] != "equip")) {
        Console::print(std::string("usage: ") + GIFT_USAGE);
        return;
    }
    const std::optional<int> id = Console::wholeNumber(args[1]);
    const std::optional<int> quality = Console::wholeNumber(args[2]);
    // A missing count means 1, while a count that is not a whole number stays empty and leads to
    // the usage line. So "gift gun 3 2" asks for one gun and "gift gun 3 2 x" for none.
    const std::optional<int> count = args.size() == 4 ? Console::wholeNumber(args[3]) : std::optional<int>(1);
    if (!id || !quality || !count || *quality < 0 || *quality > 4 || *count < 1) {
        Console::print(std::string("usage: ") + GIFT_USAGE);
        return;
    }
    const int added = addSome(args[0], *id, *quality, *count);
    // Zero covers both an unknown id and a full bag, since addSome does not tell them apart; the
    // message names both.
    if (added == 0) {
        Console::print("gift: nothing added (unknown " + args[0] + " " + args[1] + ", or the bag is full)");
        return;
    }
    // With room for 3, a request for 10 guns prints "gift: 3 gun (the bag is full)".
    Console::print("gift: " + std::to_string(added) + " " + args[0] + (added < *count ? " (the bag is full)" : ""));
}

void panel(const std::vector<std::string>& args) {
    static const std::map<std::string, void (UIManager::*)()> opens{
        {"gunbag", &UIManager::showGunBagPanel},   {"gunshop", &UIManager::clickGunShopBtn},
        {"petbag", &UIManager::showPetPanel},      {"petshop", &UIManager::clickPetShopBtn},
        {"equip", &UIManager::showEquipPanel},     {"equipshop", &UIManager::clickEquipShopBtn},
        {"close", &UIManager::closePanel}};
    // A wrong number of arguments is turned into "not found", so it shares the usage line with an
    // unknown word.
    const auto it = args.size() == 1 ? opens.find(args[0]) : opens.end();
    if (it == opens.end()) {
        Console::print("usage: panel gunbag|gunshop|petbag|petshop|equip|equipshop|close");
        return;
    }
    // The instance is tested only after the word is accepted, so a mistyped word gets the usage
    // line even before the HUD exists.
    if (UIManager::inst == nullptr) {
        Console::print("panel: the HUD is not up yet");
        return;
    }
    (UIManager::inst->*(it->second))();
}

} // namespace

void registerPanelCommands() {
    Console::add("gift", GIFT_USAGE, "puts guns, pets or equipment of a kind and quality in the bags", gift);
    Console::add("panel", "panel gunbag|gunshop|petbag|petshop|equip|equipshop|close",
                 "opens a hall panel as its button does", panel);
}
