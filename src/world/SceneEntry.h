#pragma once
#include <glm/vec3.hpp>

#include "platform/GameObject.h"

/// Stairs, a door or a cave mouth of a scene: places the player on arrival when the level state
/// says the player comes in through it, and starts the floor transition when the player walks up
/// to its trigger point.
class SceneEntry : public platform::Component {
public:
    const char* typeName() const override { return "SceneEntry"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;
    void FixedUpdate() override;

    static constexpr int MODE_DOWN = 0;
    static constexpr int MODE_UP = 1;
    static constexpr int MODE_HALL = 2;

    int mode = MODE_DOWN;
    platform::Ref<platform::GameObject> bornPoint;    // where the player arrives and which way it looks
    platform::Ref<platform::GameObject> trigerPoint;  // none: the entry never fires
    platform::Ref<platform::GameObject> door;         // hidden when the scene starts
    int isDeathCave = 0;  // 0 ordinary; 1 or 2 a death cave; 3 or more the forgotten temple
    float range = 4;      // trigger distance; set from `isDeathCave` at start

    /// Whether an entry of `mode` is the one the player comes in through for this `nextStep`.
    static bool placesPlayer(int mode, int nextStep);
    /// The trigger distance an entry with this `isDeathCave` uses (`fallback` for ordinary ones).
    static float rangeFor(int isDeathCave, float fallback);
    /// Whether a player at `player` stands close enough to `point` to fire an entry of `range`.
    static bool inReach(const glm::vec3& player, const glm::vec3& point, float range);

    /// Runs this entry's transition, as walking into it does.
    void useEntry();

private:
    // A special-cave entry keeps its trigger point; this stops it from firing again in the steps
    // before the next scene replaces this one.
    bool fired_ = false;
};
