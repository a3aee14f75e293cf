/*
 * Lets a tester act on the pet and place chests and pick-ups from the console. The pet commands
 * change the live pet directly and then print its state, so the effect is seen at once. The
 * placing commands share inFront, which finds a spot ahead of the player and reports a missing
 * player itself. Arguments are checked first, so a wrong command prints its usage and creates
 * nothing.
 */
#include "world/PetCommands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/GunManager.h"
#include "core/Console.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Camera.h"
#include "platform/Resources.h"
#include "profile/ProfileRecords.h"
#include "world/DropedItem.h"
#include "world/SceneManager.h"

namespace {

const char* petStateName(int s) {
    switch (s) {
        case GamePet::STATE_IDLE: return "idle";
        case GamePet::STATE_WALK_RANDOM: return "stroll";
        case GamePet::STATE_CATCH_ENEMY: return "chase";
        case GamePet::STATE_ON_DIE: return "dead";
        case GamePet::STATE_ATTACK_1: return "attack1";
        case GamePet::STATE_ATTACK_2: return "attack2";
        case GamePet::STATE_FOLLOWING: return "follow";
        default: return "?";
    }
}

GamePet* scenePet(const std::string& command) {
    GamePet* p = Root::pet.get();
    if (p == nullptr || !p->petInfo) Console::print(command + ": no pet in this scene");
    return p;
}

/// A point `distance` in front of the player at the player's feet, or none without a player.
std::optional<glm::vec3> inFront(const std::string& command, float distance) {
    const GameActor* actor = Root::actor.get();
    if (actor == nullptr) {
        Console::print(command + ": no player in this scene");
        return std::nullopt;
    }
    glm::vec3 ahead = Root::mainCamera ? Root::mainCamera->transform().forward() : actor->transform().forward();
    // The view is flattened so that looking up or down does not lift or sink the point. A vertical
    // view leaves a zero vector, and the result is then the player's own position.
    ahead.y = 0;
    if (glm::length(ahead) > 0) ahead = glm::normalize(ahead);
    return actor->transform().position() + ahead * distance;
}

void printPet(const GamePet& p) {
    std::string skills;
    // Skill numbers start at 1, so slot 0 is not listed. With skills 2 and 5 on, the text is
    // "2,5".
    for (int n = 1; n < static_cast<int>(p.skills.size()); ++n)
        if (p.skills[n]) {
            if (!skills.empty()) skills += ',';
            skills += std::to_string(n);
        }
    const Enemy* foe = p.enemy.get();
    char line[256];
    // Text beyond the buffer is cut off, so a long skill list or name only shortens the line.
    std::snprintf(line, sizeof line, "pet %d state %s hp %.0f/%.0f target %s skills %s%s", p.petInfo->modelId,
                  petStateName(p.tstate), p.petInfo->hp, p.petInfo->maxHp,
                  foe != nullptr ? (foe->me != nullptr ? foe->me->name.c_str() : "enemy") : "none",
                  skills.empty() ? "none" : skills.c_str(), p.petInfo->onPosion ? " poisoned" : "");
    Console::print(line);
}

void pet(const std::vector<std::string>& args) {
    GamePet* p = scenePet("pet");
    if (p == nullptr) return;
    if (args.empty()) {
        printPet(*p);
    } else if (args[0] == "kill") {
        p->petInfo->hp = 1;
        // The blow is a million above the pet's defence against 1 health, so neither stat should
        // decide the outcome. It goes through underAttack so that the pet dies by its usual path.
        p->underAttack(nullptr, p->petInfo->def + 1e6);
        if (!p->isDead) {  // dodged: the kill is an order, not a hit
            p->petInfo->evd = 0;
            p->underAttack(nullptr, p->petInfo->def + 1e6);
        }
        printPet(*p);
    } else if (args[0] == "revive") {
        // Life is kept in both the pet's record and the component, so both are reset together. The
        // component's health is copied from the record after that is refilled, and the change to
        // idle takes the pet out of its dead state.
        p->petInfo->dead = false;
        p->petInfo->hp = p->petInfo->maxHp;
        p->isDead = false;
        p->hp = static_cast<float>(p->petInfo->hp);
        p->changeStateIdle();
        printPet(*p);
    } else {
        Console::print("usage: pet [kill|revive]");
    }
}

void petskill(const std::vector<std::string>& args) {
    // A wrong number of words leaves n empty, and the test below then stops before it reads
    // args[1].
    const std::optional<int> n = args.size() == 2 ? Console::wholeNumber(args[0]) : std::nullopt;
    if (!n || *n < 1 || *n > 22 || (args[1] != "on" && args[1] != "off")) {
        Console::print("usage: petskill N on|off (N 1..22)");
        return;
    }
    GamePet* p = scenePet("petskill");
    if (p == nullptr) return;
    // Only the flag: the stat bonuses of skills 1, 3, 4, 5, 7, 9 and 17 come with the pet's record.
    p->skills[*n] = args[1] == "on";
    printPet(*p);
}

void chest(const std::vector<std::string>&) {
    const std::optional<glm::vec3> at = inFront("chest", 2.5f);
    if (!at || SceneManager::inst == nullptr) {
        // Without a player inFront has already printed the reason, so only a missing scene manager
        // is reported here.
        if (at) Console::print("chest: no scene manager in this scene");
        return;
    }
    SceneManager::inst->initChest(*at);
    Console::print("chest placed 2.5 in front of the player");
}

void drop(const std::vector<std::string>& args) {
    const bool coin = args.size() == 2 && args[0] == "coin";
    const bool equip = args.size() == 3 && args[0] == "equip";
    const std::optional<int> a = args.size() >= 2 ? Console::wholeNumber(args[1]) : std::nullopt;
    // A quality that is not a number becomes -1 and fails the range check below. Coins have no
    // quality and pass with 0.
    const int quality = equip ? Console::wholeNumber(args[2]).value_or(-1) : 0;
    // "drop coin 50" passes, while "drop equip 12 7" is refused because 7 is above 5. The test for
    // an empty number comes before it is read.
    if ((!coin && !equip) || !a || *a <= 0 || quality < 0 || quality > 5) {
        Console::print("usage: drop coin N | drop equip ID Q (Q 0..5)");
        return;
    }
    // Looked up before the template is instantiated, so a bad id leaves no empty pick-up in the
    // scene.
    if (equip && DataTableManager::equipTable.get(*a) == nullptr) {
        Console::print("drop: there is no equipment record " + args[1]);
        return;
    }
    const std::optional<glm::vec3> at = inFront("drop", 3.5f);
    if (!at) return;
    platform::GameObject* o = platform::Resources::instantiate(coin ? "Prefabs/item/3" : "Prefabs/item/0");
    if (o == nullptr) {
        Console::print("drop: the pick-up template is missing");
        return;
    }
    o->transform().setPosition(*at);
    DropedItem* d = o->getComponent<DropedItem>();
    // The component is added when the template does not carry one, so the contents can be set
    // either way.
    if (d == nullptr) d = o->addComponent<DropedItem>();
    if (coin) d->setCoin(*a);
    else d->setEquip(GunManager::createEquip(*a, quality));
    Console::print("dropped " + args[0] + " " + args[1] + " a step in front of the player");
}

} // namespace

// The first text is the word typed and the last argument the handler that receives the words after
// it.
void registerPetCommands() {
    Console::add("pet", "pet [kill|revive]", "the pet: state, health, target, skills; or kill / revive it", pet);
    Console::add("petskill", "petskill N on|off", "switches one pet skill's flag (for trying a skill)", petskill);
    Console::add("chest", "chest", "a wooden chest 2 in front of the player", chest);
    Console::add("drop", "drop coin N | drop equip ID Q", "a pick-up a step in front of the player", drop);
}
