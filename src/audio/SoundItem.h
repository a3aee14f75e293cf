#pragma once
#include <glm/vec3.hpp>

#include "platform/GameObject.h"

/// What a pooled source plays: where the sound comes from (none: everywhere, no fall-off) and
/// its base volume from the sound table.
struct SoundItem {
    SoundItem(platform::GameObject* origin, float baseVolume);

    platform::Ref<platform::GameObject> g;  // turns into none when the origin is destroyed
    float volume = 0.5f;
    bool hasOrigin = false;       // made with an origin
    glm::vec3 lastPosition{0};    // where the origin was last seen

    /// The origin's position now, or where it was last seen once it is gone (a dying enemy's
    /// cry keeps fading from where it fell). False for a sound with no origin.
    bool originPosition(glm::vec3& out);
};
