#pragma once
#include <string>

#include "platform/GameObject.h"

/// A scene's ambience holder: it only carries a clip; its handlers do nothing.
class EnvManager : public platform::Component {
public:
    const char* typeName() const override { return "EnvManager"; }
    void read(const platform::FieldReader& f) override;

    std::string evnSound;  // resource path of the clip ("sound/env/...")
};
