#include "app/Components.h"

#include "audio/AudioComponents.h"
#include "combat/CombatComponents.h"
#include "core/CoreComponents.h"
#include "input/InputComponents.h"
#include "ui/UIComponents.h"
#include "world/WorldComponents.h"

void registerGameComponents() {
    registerCoreComponents();
    registerCombatComponents();
    registerWorldComponents();
    registerInputComponents();
    registerUIComponents();
    registerAudioComponents();
}
