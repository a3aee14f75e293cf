#include "TestSupport.h"

#include <stdexcept>

#include "app/Components.h"
#include "core/Console.h"
#include "core/Root.h"
#include "core/SharedState.h"
#include "input/PlayerCommands.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "world/SceneMap.h"
#include "world/WorldCommands.h"

// The whole program's start and end, for the tests that link the screen and the program too.
namespace testing_support {

void bootGame(const std::string& home, bool tapThroughIntro) {
    resetEngine();
    registerGameComponents();
    SharedState::resetAll();
    std::string error;
    if (!platform::Preferences::open(home, &error)) throw std::runtime_error(error);
    platform::Time::targetFrameRate = 55;
    // One seed for every run, so a failure comes back the same each time it is run.
    platform::Random::seed(1);
    // A new player sees the introduction first: the tests tap through it as soon as it shows.
    platform::Engine::onSceneLoaded([tapThroughIntro](const std::string& name) {
        if (name != "story" || !tapThroughIntro) return;
        platform::GameObject* screen = platform::Engine::find("Story");
        if (platform::Button* tap = screen != nullptr ? screen->getComponent<platform::Button>() : nullptr) tap->click();
    });
    platform::Engine::loadScene("logo");
}

bool bootIntoChapterOne(const std::string& home) {
    using platform::Engine;
    bootGame(home);
    registerWorldCommands();
    registerPlayerCommands();
    if (!Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Root::actor; }, 900)) return false;
    Console::execute("goto_chapter 1");
    return Engine::runUntil([] {
        return Engine::activeSceneName() == "1-1" && Engine::pendingSceneName().empty() && SceneMap::inst != nullptr;
    }, 900);
}

void stopGame() {
    platform::Engine::shutdown();
    platform::Preferences::close();
}

} // namespace testing_support
