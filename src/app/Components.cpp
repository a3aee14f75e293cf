/*
 * Gathers the start-up registrations of all folders in one place and ties the window's console to
 * the command table. A line typed in the window goes through `submit` to Console::execute.
 */
#include "app/Components.h"

#include "app/DesktopSettings.h"
#include "audio/AudioComponents.h"
#include "audio/SoundCommands.h"
#include "combat/CombatComponents.h"
#include "core/Console.h"
#include "core/CoreComponents.h"
#include "core/SharedState.h"
#include "data/DataSharedState.h"
#include "input/InputComponents.h"
#include "input/PlayerCommands.h"
#include "platform/FrontEnd.h"
#include "platform/UI.h"
#include "profile/ProfileCommands.h"
#include "profile/ProfileSharedState.h"
#include "ui/PanelCommands.h"
#include "ui/UICommands.h"
#include "ui/UIComponents.h"
#include "world/WorldCommands.h"
#include "world/WorldComponents.h"

void registerGameComponents() {
    registerCoreComponents();
    registerDataSharedState();
    registerProfileSharedState();
    registerCombatComponents();
    registerWorldComponents();
    registerInputComponents();
    registerUIComponents();
    registerAudioComponents();
    // The settings have no registration function of their own, so their reset joins the shared
    // state here.
    SharedState::join("DesktopSettings", [] { DesktopSettings::reset(); });
}

void registerGame() {
    platform::registerEngineComponents();
    registerGameComponents();
    Console::registerBuiltins();
    registerPlayerCommands();
    registerWorldCommands();
    registerProfileCommands();
    registerUICommands();
    registerPanelCommands();
    registerSoundCommands();
    platform::ConsoleView::get().submit = [](const std::string& line) {
        // Echoed before it runs, so that the command's output appears below it.
        platform::ConsoleView::get().print("> " + line);
        Console::execute(line);
    };
    platform::ConsoleView::get().commandNames = [] {
        // Collected anew on each call, so commands added after this function ran, such as `set`
        // from DesktopSettings::install, are listed too.
        std::vector<std::string> names;
        for (const Console::Command& c : Console::commands()) names.push_back(c.name);
        return names;
    };
}
