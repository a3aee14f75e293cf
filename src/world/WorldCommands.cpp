/*
 * Console commands that move the player between hall, floors and temple, report or set the
 * position, and add to the profile. Handlers check their arguments and the state of the game
 * first, print a message and return when something does not fit, and otherwise call the
 * SceneManager or StoreManager functions that do the work. They are private to this source, so
 * registerWorldCommands is what makes them reachable.
 */
#include "world/WorldCommands.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Ports.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Camera.h"
#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "profile/StoreManager.h"
#include "world/FightCommands.h"
#include "world/PetCommands.h"
#include "world/SceneManager.h"
#include "world/WorldPorts.h"

namespace {

std::string formatPoint(const glm::vec3& p) {
    char buf[96];
    // Very large coordinates can need over 40 characters each, more than the buffer holds for
    // three; snprintf then cuts the text and still terminates it.
    std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", p.x, p.y, p.z);
    return buf;
}

/// Level changes need the game proper (the logo phase is over); says so when it is not.
bool gameStarted(const std::string& command) {
    // Root's instance serves as the sign that the game is running, so a level change is not
    // attempted before it exists.
    if (Root::inst != nullptr) return true;
    Console::print(command + ": the game has not started yet (still on the logo screen)");
    return false;
}

void gotoChapter(const std::vector<std::string>& args) {
    if (!gameStarted("goto_chapter")) return;
    // No argument, several arguments and text that is not a whole number all end up as an empty id
    // and share the usage message.
    const std::optional<int> id = args.size() == 1 ? Console::wholeNumber(args[0]) : std::nullopt;
    if (!id) {
        Console::print("usage: goto_chapter N (a chapter record id)");
        return;
    }
    ModelChapter* chapter = DataTableManager::chapterTable.get(*id);
    // goTomb takes the record by reference, so the lookup has to be checked first. Returning here
    // also leaves the chapter list open, since closePanel is sent only after the chapter was
    // started.
    if (chapter == nullptr) {
        Console::print("goto_chapter: there is no chapter record " + std::to_string(*id));
        return;
    }
    SceneManager::goTomb(*chapter);
    // As a tapped chapter cell does, the list closes once the chapter starts.
    send(WorldPorts::get().closePanel);
}

void gotoHall(const std::vector<std::string>&) {
    if (gameStarted("goto_hall")) SceneManager::gotoHall();
}

void floorDown(const std::vector<std::string>&) {
    // Level 0 is the hall, which has no floor below it. The same test guards floorUp and temple,
    // and none of the three needs gameStarted's check to give its message.
    if (SceneManager::curLevel == 0) {
        Console::print("down: not on a tomb floor (use goto_chapter first)");
        return;
    }
    SceneManager::goDown();
}

void floorUp(const std::vector<std::string>&) {
    if (SceneManager::curLevel == 0) {
        Console::print("up: not on a tomb floor");
        return;
    }
    SceneManager::goUp();
}

void temple(const std::vector<std::string>&) {
    if (SceneManager::curLevel == 0) {
        Console::print("temple: not on a tomb floor (its mouth is on a floor; use goto_chapter first)");
        return;
    }
    SceneManager::gotoForgetTemple(1);
}

// With no arguments this only reports; with three or four it moves the player and then falls
// through to the same report. Any other count prints the usage and changes nothing.
void position(const std::vector<std::string>& args) {
    GameActor* player = Root::actor.get();
    platform::Camera* camera = Root::mainCamera.get();
    if (player == nullptr) {
        Console::print("pos: there is no player");
        return;
    }
    if (args.size() == 3 || args.size() == 4) {
        glm::vec3 p{0, 0, 0};
        // All three coordinates are parsed before the player is touched, so a bad one leaves the
        // player in place.
        for (int i = 0; i < 3; ++i) {
            const std::optional<float> v = Console::finiteNumber(args[static_cast<size_t>(i)]);
            if (!v) {
                Console::print("pos: '" + args[static_cast<size_t>(i)] + "' is not a number");
                return;
            }
            p[i] = *v;
        }
        // A body with a character controller is moved through the controller, so that the
        // controller itself carries out the jump; the transform is written directly only when
        // there is none.
        if (auto* body = player->gameObject().getComponent<platform::CharacterController>()) body->teleport(p);
        else player->transform().setPosition(p);
        if (args.size() == 4) {
            const std::optional<float> yaw = Console::finiteNumber(args[3]);
            if (!yaw) {
                Console::print("pos: '" + args[3] + "' is not a number");
                return;
            }
            // Sets the whole rotation, so any pitch or roll the camera had goes back to 0.
            if (camera != nullptr) camera->transform().setEulerAngles({0, *yaw, 0});
        }
    } else if (!args.empty()) {
        Console::print("usage: pos [X Y Z [YAW]]");
        return;
    }
    // Yaw and position are read back instead of echoing the arguments, so the line shows where the
    // player and camera really are. Without a camera the yaw is printed as 0.
    const float yaw = camera != nullptr ? camera->transform().eulerAngles().y : 0.0f;
    char buf[64];
    std::snprintf(buf, sizeof buf, " yaw %.1f", yaw);
    Console::print("pos " + formatPoint(player->transform().position()) + buf + " scene " +
                   platform::Engine::activeSceneName());
}

/// A positive amount the profile can hold, or none.
std::optional<int> amount(const std::string& text) {
    const std::optional<int> n = Console::wholeNumber(text);
    // Zero and negative numbers are turned away here, so `give` can only add; `give coin 0` prints
    // the usage.
    if (!n || *n <= 0) return std::nullopt;
    return n;
}

// The number of words and the first word select the form: two words for a currency, experience or
// `items`, three for a single item. Whatever matches no form reaches the usage line at the end.
void give(const std::vector<std::string>& args) {
    const std::string usage = "usage: give coin|diamond|exp N, give item ID N, or give items N (N above 0)";
    if (args.size() == 2 && (args[0] == "coin" || args[0] == "diamond" || args[0] == "exp")) {
        const std::optional<int> n = amount(args[1]);
        if (!n) {
            Console::print(usage);
            return;
        }
        if (args[0] == "coin") {
            StoreManager::addCoin(*n);
        } else if (args[0] == "diamond") {
            StoreManager::addDiamond(*n);
        } else if (StoreManager::addExpAndShow(*n)) {
            if (GameActor* player = Root::actor.get()) player->onLevelUp();
        }
        return;
    }
    if (args.size() == 2 && args[0] == "items") {
        const std::optional<int> n = amount(args[1]);
        if (!n) {
            Console::print(usage);
            return;
        }
        // Every kind of the item table but the three currencies: the fullest bag there can be.
        std::vector<Item> all;
        for (const ModelItem& m : std::as_const(DataTableManager::itemTable)) {
            // Ids 1 to 3 are the currencies, which have their own forms of the command.
            if (m.id > 3) all.emplace_back(m.id, *n);
        }
        // The list is handed over in one call after the loop, and its size is the number of kinds
        // reported.
        StoreManager::addItem(all);
        Console::print("give: " + std::to_string(all.size()) + " kinds of item");
        return;
    }
    if (args.size() == 3 && args[0] == "item") {
        // The id may be any whole number at this point; whether it names a record is checked
        // separately below, which gives a wrong id its own message instead of the usage.
        const std::optional<int> id = Console::wholeNumber(args[1]);
        const std::optional<int> n = amount(args[2]);
        if (!id || !n) {
            Console::print(usage);
            return;
        }
        if (!DataTableManager::itemTable.has(*id)) {
            Console::print("give: there is no item record " + args[1]);
            return;
        }
        StoreManager::addItem(*id, *n);
        return;
    }
    Console::print(usage);
}

} // namespace

// Ties each name to its handler, together with the usage and help text. The fight and pet commands
// are registered from here too, so one call sets up all three groups.
void registerWorldCommands() {
    Console::add("goto_chapter", "goto_chapter N", "enter chapter record N, as its cell in the chapter list does",
                 gotoChapter);
    Console::add("goto_hall", "goto_hall", "back to the hall, as the menu's button does", gotoHall);
    Console::add("down", "down", "one floor down, as a down entry does", floorDown);
    Console::add("up", "up", "one floor up, as an up entry does", floorUp);
    Console::add("temple", "temple", "into the forgotten temple, as its mouth on a floor does", temple);
    Console::add("pos", "pos [X Y Z [YAW]]",
                 "the player's position and the camera's yaw; with numbers, puts the player there", position);
    Console::add("give", "give coin|diamond|exp N | give item ID N | give items N",
                 "adds to the profile through the store, as a reward would", give);
    registerFightCommands();
    registerPetCommands();
}
