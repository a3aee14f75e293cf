#pragma once
#include "platform/GameObject.h"

/// Holds the scene's flag object for whoever needs to find it.
class FlagItem : public platform::Component {
public:
    const char* typeName() const override { return "FlagItem"; }
    void read(const platform::FieldReader& f) override;

    platform::Ref<platform::GameObject> flag;
};
