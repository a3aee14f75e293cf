#include "TestSupport.h"

#include <stdexcept>

#include "app/Components.h"
#include "core/SharedState.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Time.h"

// The whole program's start and end, for the tests that link the screen and the program too.
namespace testing_support {

void bootGame(const std::string& home) {
    resetEngine();
    registerGameComponents();
    SharedState::resetAll();
    std::string error;
    if (!platform::Preferences::open(home, &error)) throw std::runtime_error(error);
    platform::Time::targetFrameRate = 55;
    platform::Engine::loadScene("logo");
}

void stopGame() {
    platform::Engine::shutdown();
    platform::Preferences::close();
}

} // namespace testing_support
