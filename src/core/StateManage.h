#pragma once
#include <string>

#include "platform/GameObject.h"

/// A scene switch: `changeState` starts loading the scene "Scene1".
class StateManage : public platform::Component {
public:
    const char* typeName() const override { return "StateManage"; }
    const platform::Operations& operations() const override;
    void changeState();
};
