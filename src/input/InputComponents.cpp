/*
 * Registers the input components by type and hands SharedState the functions that put the static
 * fields of two of them back to fixed values.
 */
#include "input/InputComponents.h"

#include "core/SharedState.h"
#include "input/GunAim.h"
#include "input/MiniMap.h"
#include "input/MouseControl.h"
#include "input/UIJoyStick.h"
#include "input/UIPointerBinding.h"
#include "platform/Resources.h"

void registerInputComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a later call neither adds the types nor joins the reset
    // functions a second time.
    done = true;
    ComponentRegistry::add<GunAim>();
    ComponentRegistry::add<MiniMap>();
    ComponentRegistry::add<MouseControl>();
    ComponentRegistry::add<UIJoyStick>();
    ComponentRegistry::add<UIPointerBinding>();
    SharedState::join("MouseControl", [] {
        MouseControl::inst = nullptr;
        MouseControl::captureLook = false;
        MouseControl::invertY = false;
        MouseControl::pointerNeeded = nullptr;
    });
    SharedState::join("UIJoyStick", [] {
        UIJoyStick::inst = nullptr;
        UIJoyStick::onMove = false;
        UIJoyStick::moveMode = true;
    });
}
