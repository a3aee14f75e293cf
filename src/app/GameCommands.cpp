/*
 * Holds the console's built-in commands. Each handler gets the words after the command's name,
 * checks them, then acts on the engine, input or scene, and answers through Console::print.
 * registerBuiltins at the end ties names, usage and help texts to the handlers.
 */
#include <sstream>

#include "core/Console.h"
#include "core/Root.h"
#include "data/Records.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "profile/StoreManager.h"
#include "world/FightCommands.h"
#include "world/SceneManager.h"

namespace {

void status(const std::vector<std::string>&) {
    std::ostringstream s;
    s << "scene " << (platform::Engine::activeSceneName().empty() ? "(none)" : platform::Engine::activeSceneName());
    if (!platform::Engine::pendingSceneName().empty()) s << " (loading " << platform::Engine::pendingSceneName() << ")";
    // `mc` is null when no chapter is set, so it is tested before its id is read.
    s << "; level curLevel=" << SceneManager::curLevel << " deep=" << SceneManager::deep
      << " chapter=" << (SceneManager::mc ? std::to_string(SceneManager::mc->id) : "none")
      << " nextStep=" << SceneManager::nextStep;
    if (SceneManager::isDeathCave > 0) s << " deathCave=" << SceneManager::isDeathCave;
    if (SceneManager::isForgetTemple > 0) s << " temple";
    if (Root::inst == nullptr) s << "; logo phase";
    {
        const ActorInfo& a = StoreManager::actorInfo;
        s << "; profile level=" << a.level << " exp=" << a.exp << " coin=" << a.coin << " diamond=" << a.diamond
          << " guns=" << a.gunList.size() << " pets=" << a.petList.size() << " items=" << a.itemList.size();
    }
    s << "; " << fightStatus();
    s << "; time " << platform::Time::time << " s";
    Console::print(s.str());
}

void scene(const std::vector<std::string>& args) {
    if (args.empty()) {
        Console::print("scene " + platform::Engine::activeSceneName());
        return;
    }
    // When the load is refused, this command prints nothing itself.
    if (platform::Engine::loadScene(args[0])) Console::print("loading scene " + args[0]);
}

void timescale(const std::vector<std::string>& args) {
    // A wrong number of words and text that is not a finite number both end as nullopt, so one
    // test covers them along with the range. 0 is allowed and pauses the game.
    const std::optional<float> v = args.size() == 1 ? Console::finiteNumber(args[0]) : std::nullopt;
    if (!v || *v < 0 || *v > 100) {
        Console::print("usage: timescale X (0 to 100)");
        return;
    }
    platform::Time::timeScale = *v;
    Console::print("timescale " + args[0]);
}

void click(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        Console::print("usage: click NAME");
        return;
    }
    platform::GameObject* o = platform::Engine::find(args[0]);
    // A missing object and an object without a Button end in the same null, and so in the same
    // message.
    platform::Button* b = o ? o->getComponent<platform::Button>() : nullptr;
    if (b == nullptr) {
        Console::print("no active button named '" + args[0] + "'");
        return;
    }
    b->click();
}

/// A key through the input, as the keyboard gives it: pressed and let go in one frame, or held
/// down or let go ("key W down", "key Left Shift up").
void key(const std::vector<std::string>& args) {
    std::vector<std::string> words = args;
    std::string how = "press";
    // The size test keeps "key up" meaning the key named up; a lone word is never taken as the
    // direction. "key up down" holds that key.
    if (words.size() > 1 && (words.back() == "down" || words.back() == "up")) {
        how = words.back();
        words.pop_back();
    }
    std::string name;
    // Rejoins names of several words: "key Left Shift up" leaves "Left Shift" here, with `how` set
    // to "up".
    for (const std::string& w : words) name += (name.empty() ? "" : " ") + w;
    const int code = platform::KeyNames::scancode(name);
    if (code < 0) {
        Console::print("usage: key NAME [down|up] (a key such as W, Up, Escape, Left Shift)");
        return;
    }
    // A plain press runs both calls, down and then up, so the order matters. With "down" just the
    // first runs, and the key stays held until a later "key NAME up" lets it go.
    if (how != "up") platform::Input::setScancode(code, true);
    if (how != "down") platform::Input::setScancode(code, false);
}

void overflow(const std::vector<std::string>&) {
    // Widgets are reported with the size of their box and of the text as drawn, so the spill can
    // be read off in either direction.
    const std::vector<platform::TextOverflow>& list = platform::UI::textOverflows();
    if (list.empty()) {
        Console::print("overflow: none");
        return;
    }
    for (const platform::TextOverflow& o : list) {
        std::ostringstream s;
        s << "overflow: " << o.widget << " box " << o.box.width << "x" << o.box.height << " text "
          << o.drawn.width << "x" << o.drawn.height << " \"" << o.text << "\"";
        Console::print(s.str());
    }
}

void help(const std::vector<std::string>&) {
    // Walks the live command table, so commands registered elsewhere appear as well.
    for (const Console::Command& c : Console::commands()) Console::print("  " + c.usage + " - " + c.help);
}

} // namespace

// These go into the same table that `help` lists and the window's console reads its command names
// from.
void Console::registerBuiltins() {
    add("help", "help", "list the commands", help);
    add("status", "status", "scene, level state and profile summary", status);
    add("scene", "scene [NAME]", "show the scene, or load the scene NAME directly", scene);
    add("timescale", "timescale X", "game speed (1 normal, 0 paused)", timescale);
    add("click", "click NAME", "click the button named NAME", click);
    add("key", "key NAME [down|up]", "press a key (or hold it down, or let it go) as the keyboard would", key);
    add("overflow", "overflow", "labels whose text spilled out of their box in the last frame drawn", overflow);
    // Registered so that `help` lists it; the handler just explains itself, as the pausing belongs
    // to --exec scripts.
    add("wait", "wait N", "in --exec: run the next commands N frames later",
        [](const std::vector<std::string>&) { print("wait only pauses --exec scripts"); });
    add("quit", "quit", "end the game", [](const std::vector<std::string>&) { platform::Engine::quit(); });
}
