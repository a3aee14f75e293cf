#pragma once
#include "platform/GameObject.h"

/// A label that shows a localised text by id (set in the scene) when it starts.
class LocalText : public platform::Component {
public:
    const char* typeName() const override { return "LocalText"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;
    int id = 0;
    /// Every label of the loaded objects shows its text again (the language changed).
    static void refreshAll();
};
