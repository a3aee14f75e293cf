#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

#include "app/Components.h"
#include "core/SharedState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "cryptwake-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? std::string(made) : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    const fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

void resetEngine() {
    platform::Engine::shutdown();
    platform::Resources::setAssetsDir("");
    platform::registerEngineComponents();
    platform::Log::setQuiet(true);
}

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
