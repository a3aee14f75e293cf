/*
 * Gives tests a scratch folder, a way to run shell commands, and a known engine state. A fixture
 * calls resetEngine first, which ends the previous run and registers the engine's own components,
 * and then registerBelowScreen for the game's layers under the screen.
 */
#include "TestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "audio/AudioComponents.h"
#include "combat/CombatComponents.h"
#include "core/CoreComponents.h"
#include "data/DataSharedState.h"
#include "input/InputComponents.h"
#include "profile/ProfileSharedState.h"
#include "world/WorldComponents.h"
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
    // mkdtemp replaces the six X characters in place with a unique suffix and creates the folder,
    // so it needs the string's writable buffer.
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? std::string(made) : pattern;
}

TempDir::~TempDir() {
    // With an error_code, remove_all reports a file system error instead of throwing, which in a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    const fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

CommandRun runCommand(const std::string& command) {
    CommandRun r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    // When no pipe can be opened the result keeps its defaults: exit code -1 and no output.
    if (pipe == nullptr) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    // pclose waits for the command and returns a wait status, not the exit code itself, so the
    // code has to be unpacked with the wait macros.
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void resetEngine() {
    platform::Engine::shutdown();
    platform::Resources::setAssetsDir("");
    platform::registerEngineComponents();
    platform::Log::setQuiet(true);
}

void registerBelowScreen() {
    registerCoreComponents();
    registerDataSharedState();
    registerProfileSharedState();
    registerCombatComponents();
    registerWorldComponents();
    registerInputComponents();
    registerAudioComponents();
}

} // namespace testing_support
