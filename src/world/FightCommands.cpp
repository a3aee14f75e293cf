/*
 * Lets a tester inspect and steer the current fight from the console. Each handler receives the
 * words typed after its command and checks them before acting. Those that need a floor fetch it
 * through fightMap, which prints the refusal itself, so they simply return on null. The fight is
 * reached through the static SceneManager and Root pointers, looked up anew on each call because a
 * scene may lack them. fightStatus reads the same state but returns text and prints nothing.
 */
#include "world/FightCommands.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/Console.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Camera.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

namespace {

const char* stateName(int s) {
    switch (s) {
        case Enemy::STATE_IDLE: return "idle";
        case Enemy::STATE_WALK_RANDOM: return "wander";
        case Enemy::STATE_CATCH_ENEMY: return "chase";
        case Enemy::STATE_ON_DIE: return "dead";
        case Enemy::STATE_ATTACK_1: return "attack1";
        case Enemy::STATE_ATTACK_2: return "attack2";
        case Enemy::STATE_GO_BACK: return "go-home";
        case Enemy::STATE_WATCH: return "watch";
        case Enemy::STATE_GO_FIRE: return "to the fire";
        default: return "?";
    }
}

// Both the scene manager and its map may be absent, and either case gives null plus one message
// that starts with the command's name. Callers should not print a second one.
SceneMap* fightMap(const std::string& command) {
    SceneManager* scene = SceneManager::inst;
    SceneMap* map = scene != nullptr ? scene->sceneMap.get() : nullptr;
    if (map == nullptr) Console::print(command + ": not on a fight floor (use goto_chapter first)");
    return map;
}

std::string targetName(const Enemy& e) {
    const GameObj* t = e.target();
    if (t == nullptr) return "none";
    if (t->isActor) return "player";
    if (t->isPet) return "pet";
    return "other";
}

// The key that starts each line is the one the kill command takes, which is not the kind: several
// enemies of one kind have different keys. Map entries whose reference is empty are skipped.
void listEnemies(const std::vector<std::string>&) {
    SceneMap* map = fightMap("enemies");
    if (map == nullptr) return;
    if (map->enemyMap.empty()) Console::print("no enemies on this floor");
    for (const auto& [key, ref] : map->enemyMap) {
        const Enemy* e = ref.get();
        if (e == nullptr) continue;
        const glm::vec3 p = e->transform().position();
        char line[256];
        // snprintf cuts the text at the buffer's size, so a very long name shortens the line and
        // cannot overrun it.
        std::snprintf(line, sizeof line, "%d kind %d %s%s%s state %s hp %.0f/%.0f pos %.1f %.1f %.1f target %s", key,
                      e->enemyId, e->me != nullptr ? e->me->name.c_str() : "?", e->isElite ? " elite" : "",
                      e->isBoss ? " boss" : "", stateName(e->tstate), e->hp, e->maxHp, p.x, p.y, p.z,
                      targetName(*e).c_str());
        Console::print(line);
    }
}

// All arguments are checked before anything is created, so a mistyped command changes nothing on
// the floor.
void spawn(const std::vector<std::string>& args) {
    const std::string usage = "usage: spawn ID [N] [elite|boss]";
    if (args.empty() || args.size() > 3) {
        Console::print(usage);
        return;
    }
    const std::optional<int> id = Console::wholeNumber(args[0]);
    if (!id) {
        Console::print(usage);
        return;
    }
    // Checked before the floor is looked up, so an unknown id is reported even outside a fight.
    if (!DataTableManager::enemyTable.has(*id)) {
        Console::print("spawn: there is no enemy record " + args[0]);
        return;
    }
    int count = 1;
    bool elite = false;
    bool boss = false;
    // The words after the id may come in either order: "spawn 8 5 elite" and "spawn 8 elite 5"
    // both ask for five. If two numbers are given the later one counts, and "elite boss" sets both
    // flags.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "elite") elite = true;
        else if (args[i] == "boss") boss = true;
        else if (const std::optional<int> n = Console::wholeNumber(args[i]); n && *n >= 1 && *n <= 200) count = *n;
        else {
            Console::print(usage + " (N from 1 to 200)");
            return;
        }
    }
    SceneMap* map = fightMap("spawn");
    GameActor* actor = Root::actor.get();
    if (map == nullptr || actor == nullptr) return;
    // In front of the player, so a tester sees them come.
    glm::vec3 ahead = actor->transform().forward();
    if (platform::Camera* cam = Root::mainCamera.get()) ahead = cam->transform().forward();
    // Dropping the vertical part keeps the spawn point at the player's own height. A view straight
    // up or down then leaves a zero vector, which cannot be normalized, so the enemies appear at
    // the player's position.
    ahead.y = 0;
    const glm::vec3 at = actor->transform().position() + (glm::length(ahead) > 0 ? glm::normalize(ahead) * 4.0f : glm::vec3(0));
    int made = 0;
    for (int i = 0; i < count; ++i) {
        Enemy* e = map->spawnEnemy(*id, elite, boss, at, 1, 1);
        // A refused spawn ends the loop, and the message reports how many were really made, not
        // how many were asked for.
        if (e == nullptr) break;
        if (boss) e->bossId = *id;
        ++made;
    }
    Console::print("spawned " + std::to_string(made) + " of kind " + args[0]);
}

void kill(const std::vector<std::string>& args) {
    SceneMap* map = fightMap("kill");
    if (map == nullptr) return;
    GameActor* actor = Root::actor.get();
    const std::string which = args.empty() ? "all" : args[0];
    std::optional<int> key;
    if (which != "all") {
        key = Console::wholeNumber(which);
        // The count test has to come before the subscript, because operator[] on a map would
        // insert an empty entry for an unknown key.
        if (!key || map->enemyMap.count(*key) == 0 || !map->enemyMap[*key]) {
            Console::print("kill: there is no enemy " + which + " on this floor (see enemies)");
            return;
        }
    }
    int killed = 0;
    for (const auto& [k, ref] : map->enemyMap) {
        Enemy* e = ref.get();
        // An unset key means all enemies. Dead ones are passed over so that they are neither
        // struck again nor counted.
        if (e == nullptr || e->isDead || (key && k != *key)) continue;
        // Through the enemy's own damage path, so the death pays out as a shot's would.
        e->underAttack(actor, e->hp + 1);
        // Only enemies that are dead after the blow are counted, as underAttack decides the
        // outcome.
        if (e->isDead) ++killed;
    }
    Console::print("killed " + std::to_string(killed));
}

void god(const std::vector<std::string>& args) {
    // With no argument the setting is left alone and just reported.
    if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) GameActor::god = args[0] == "on";
    else if (!args.empty()) {
        Console::print("usage: god on|off");
        return;
    }
    Console::print(std::string("god ") + (GameActor::god ? "on" : "off"));
}

void bolt(const std::vector<std::string>&) {
    SceneMap* map = fightMap("bolt");
    GameActor* actor = Root::actor.get();
    platform::Camera* cam = Root::mainCamera.get();
    if (map == nullptr || actor == nullptr || cam == nullptr) return;
    // The living enemy within a shot's reach closest to the aim takes a bolt from just ahead of the eye.
    Enemy* nearest = nullptr;
    // A cosine of 0.5 is 60 degrees. Since best rises with each accepted enemy, the one comparison
    // below both keeps to this cone and finds the enemy nearest the line of aim, whatever its
    // distance.
    float best = 0.5f;  // cosine of the widest angle off the aim
    const glm::vec3 eye = cam->transform().position();
    const glm::vec3 aim = cam->transform().forward();
    for (Enemy* e : SceneManager::inst->livingEnemies()) {
        const glm::vec3 to = e->getLoseBloodPos() - eye;
        const float d = glm::length(to);
        // The lower bound keeps the division by d below away from zero when the eye is almost on
        // the enemy.
        if (d <= 0.01f || d > DEF::SHOT_RANGE) continue;
        const float along = glm::dot(to / d, aim);
        if (along > best) {
            best = along;
            nearest = e;
        }
    }
    if (nearest == nullptr) {
        Console::print("bolt: no living enemy ahead within " + std::to_string(static_cast<int>(DEF::SHOT_RANGE)));
        return;
    }
    SceneManager::inst->launchLightning(eye + cam->transform().forward() * 0.8f, *nearest, 0.6f);
    Console::print("bolt at " + (nearest->me != nullptr ? nearest->me->name : std::string("an enemy")));
}

} // namespace

std::string fightStatus() {
    SceneManager* scene = SceneManager::inst;
    const SceneMap* map = scene != nullptr ? scene->sceneMap.get() : nullptr;
    if (map == nullptr) return "no fight";
    int alive = 0;
    std::ostringstream boss;
    for (const Enemy* e : map->enemies()) {
        if (!e->isDead) ++alive;
        // Bosses are listed dead or alive, and the cast drops the fraction, so a living boss with
        // 0.4 health shows hp 0.
        if (e->isBoss) boss << " boss " << e->enemyId << (e->isDead ? " dead" : "") << " hp " << static_cast<int>(e->hp);
    }
    std::ostringstream s;
    // A full line reads, for example, "fight alive=3 dead=2 engaged boss 12 hp 340 god".
    s << "fight alive=" << alive << " dead=" << map->dead << (SceneManager::isFightState() ? " engaged" : "")
      << boss.str() << (GameActor::god ? " god" : "");
    return s.str();
}

// The usage strings of spawn and god are repeated inside their handlers, so change both places
// together.
void registerFightCommands() {
    Console::add("enemies", "enemies", "the floor's enemies: key, kind, state, health, position, target", listEnemies);
    Console::add("spawn", "spawn ID [N] [elite|boss]", "N enemies of kind ID in front of the player", spawn);
    Console::add("kill", "kill [all|KEY]", "lethal damage through the normal path (deaths pay out)", kill);
    Console::add("god", "god on|off", "the player takes no damage", god);
    Console::add("bolt", "bolt", "a chain-lightning bolt from the player's aim to the enemy closest to it, as a hit may release", bolt);
}
