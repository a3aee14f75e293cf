#include "profile/ProfileCommands.h"

#include <algorithm>

#include "core/Console.h"
#include "core/Root.h"
#include "platform/CloudGames.h"
#include "platform/Preferences.h"
#include "profile/StoreManager.h"

namespace {

// With no arguments it falls through to the status line at the end; `write` calls saveByRoot
// directly and on failure prints the last Preferences error.
void store(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "write") {
        Console::print(StoreManager::saveByRoot() ? "store: profile written"
                                                  : "store: not written (" + platform::Preferences::lastError() + ")");
        return;
    }
    if (!args.empty()) {
        Console::print("store [write]");
        return;
    }
    Console::print("store: home " + platform::Preferences::homeDir() + ", save requested " +
                   (StoreManager::saveFlag ? "yes" : "no") + ", writes " + std::to_string(StoreManager::writeCount) +
                   ", stored " + (platform::Preferences::hasKey(StoreManager::STORE_KEY_ACTOR) ? "yes" : "no") +
                   ", backup " + (platform::Preferences::hasKey(StoreManager::STORE_KEY_BACKUP) ? "yes" : "no") +
                   ", cloud operation " + (StoreManager::onProcess ? "running" : "idle") +
                   (platform::Preferences::lastError().empty() ? "" : ", last error: " + platform::Preferences::lastError()));
}

void cloud(const std::vector<std::string>& args) {
    const std::string usage = "cloud signin|save|load | cloud fail signin|open|read|commit|none | cloud delay SECONDS";
    platform::LocalCloudGames& standIn = platform::localCloudGames();
    if (args.size() == 1 && args[0] == "signin") {
        // With a Root running, sign-in is left to its initCloud. Without one, the callback has to
        // record the result in Root::inited itself, the flag that save and load look at below.
        if (Root::inst != nullptr) {
            Root::inst->initCloud();
        } else {
            platform::CloudGames::instance().authenticate([](bool ok) {
                Root::inited = ok;
                Console::print(ok ? "cloud: signed in" : "cloud: sign-in failed");
            });
        }
        return;
    }
    if (args.size() == 1 && args[0] == "save") {
        // The notice does not end the command: the request still goes to StoreManager.
        if (!Root::inited) Console::print("cloud: not signed in (cloud signin)");
        StoreManager::SaveGameToCloud();
        return;
    }
    if (args.size() == 1 && args[0] == "load") {
        if (!Root::inited) Console::print("cloud: not signed in (cloud signin)");
        StoreManager::LoadDataFromCloud();
        return;
    }
    if (args.size() == 2 && args[0] == "fail") {
        const std::string& what = args[1];
        if (what == "none") {
            // The switches add up: `fail open` then `fail read` leaves both on, and `none` clears
            // all four together.
            standIn.failSignIn = standIn.failOpen = standIn.failRead = standIn.failCommit = false;
        } else if (what == "signin") {
            standIn.failSignIn = true;
        } else if (what == "open") {
            standIn.failOpen = true;
        } else if (what == "read") {
            standIn.failRead = true;
        } else if (what == "commit") {
            standIn.failCommit = true;
        } else {
            Console::print(usage);
            return;
        }
        Console::print("cloud: stand-in failures set (" + what + ")");
        return;
    }
    if (args.size() == 2 && args[0] == "delay") {
        try {
            // std::stof throws when the text has no number or one out of range, which leaves the
            // delay as it was and prints the usage; a negative number such as -2 becomes 0.
            standIn.delay = std::max(0.0f, std::stof(args[1]));
            Console::print("cloud: answers come after " + args[1] + " s");
        } catch (const std::exception&) {
            Console::print(usage);
        }
        return;
    }
    Console::print(usage);
}

} // namespace

void registerProfileCommands() {
    Console::add("store", "store [write]", "the profile store's state; with write, writes the profile now", store);
    Console::add("cloud", "cloud signin|save|load | cloud fail signin|open|read|commit|none | cloud delay SECONDS",
                 "the cloud copy: sign in, save, restore; the local stand-in's failure switches and delay", cloud);
}
