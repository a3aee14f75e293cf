#include "core/StateManage.h"

#include "platform/Engine.h"

const platform::Operations& StateManage::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"changeState", Ops::call(&StateManage::changeState)}};
    return ops;
}

// The engine has no background loading: the switch happens at the end of the frame, which is as
// soon as a background load could finish. A build without that scene logs it and stays.
void StateManage::changeState() { platform::Engine::loadScene("Scene1"); }
