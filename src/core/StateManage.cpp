#include "core/StateManage.h"

#include "platform/Engine.h"

bool StateManage::invoke(const std::string& operation, const std::string&) {
    if (operation != "changeState") return false;
    changeState();
    return true;
}

// The engine has no background loading: the switch happens at the end of the frame, which is as
// soon as a background load could finish. A build without that scene logs it and stays.
void StateManage::changeState() { platform::Engine::loadScene("Scene1"); }
