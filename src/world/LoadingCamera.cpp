/*
 * Drives the loading screen by counting fixed steps, not by measuring load progress. When the fade
 * completes it hands over to the game root.
 */
#include "world/LoadingCamera.h"

#include "core/Ports.h"
#include "core/Root.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "world/WorldPorts.h"

void LoadingCamera::read(const platform::FieldReader& f) {
    f.componentRef("bgimg", bgimg);
    f.objectRef("camera", camera);
    f.componentRef("txtLoading", txtLoading);
}

void LoadingCamera::Start() {
    send(WorldPorts::get().loadingStarted);
    loadingStartTime = static_cast<float>(platform::Time::time);
    if (Root::inst != nullptr) Root::inst->hideFightItem();
    if (bgimg) bgimg->color = {c, c, c, 1};
}

void LoadingCamera::FixedUpdate() {
    cc += 1;
    // The dots change every 16 steps and run 0, 1, 2, 3, 0.
    if (cc > 15) {
        cc = 0;
        dly = (dly + 1) % 4;
    }
    if (txtLoading) txtLoading->text = std::string("Loading") + std::string(static_cast<size_t>(dly), '.');
    if (onload) {
        // From 0.1 the fade takes about 150 steps; clearing onload makes the hand-over happen
        // once.
        c += 0.006f;
        if (c > 1) {
            c = 1;
            onload = false;
            if (Root::inst != nullptr) Root::inst->showLoadingFinished();
        }
        if (bgimg) bgimg->color = {c, c, c, 1};
    }
}
