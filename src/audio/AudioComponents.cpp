/*
 * Registers the two audio components with the platform on the first call only, and gives
 * SharedState a callback that clears the static manager pointer.
 */
#include "audio/AudioComponents.h"

#include "audio/EnvManager.h"
#include "audio/SoundManager.h"
#include "core/SharedState.h"
#include "platform/Resources.h"

void registerAudioComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::add<SoundManager>();
    ComponentRegistry::add<EnvManager>();
    SharedState::join("SoundManager", [] { SoundManager::inst = nullptr; });
}
