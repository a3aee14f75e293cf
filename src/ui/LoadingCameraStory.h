#pragma once
#include "platform/GameObject.h"

/// The opening story screen of a new player: it hands over to the target scene at its first step.
class LoadingCameraStory : public platform::Component {
public:
    const char* typeName() const override { return "LoadingCameraStory"; }
    void FixedUpdate() override;

private:
    bool finished_ = false;
};
