#pragma once
#include "platform/GameObject.h"

/// The muzzle flash of a gun model: the player shows `bindPos` for a moment on every shot.
class GunFire : public platform::Component {
public:
    const char* typeName() const override { return "GunFire"; }
    void read(const platform::FieldReader& f) override;

    platform::Ref<platform::GameObject> bindPos;  // the flash object at the muzzle; hidden at rest
    double lastTime = 0;                          // seconds since start when the flash was last shown

    /// Shows the flash now.
    void show();
    void hide();
    bool shown() const;
};
