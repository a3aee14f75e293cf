#pragma once
#include "platform/GameObject.h"

/// The opening story screen of a new player. The story text, its fades and the tap to go on come
/// with the story work; until then the screen hands over to the target scene at its first step.
class LoadingCameraStory : public platform::Component {
public:
    const char* typeName() const override { return "LoadingCameraStory"; }
    void FixedUpdate() override;

private:
    bool finished_ = false;
};
