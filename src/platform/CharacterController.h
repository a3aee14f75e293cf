#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Physics.h"

namespace platform {

/// The movement input of one step, as the HUD's stick publishes it.
struct MoveInput {
    bool stickHeld = false;  // the stick is held: `stick` and `speedPct` count, the keys do not
    glm::vec2 stick{0, 0};   // x sideways (+ right), y forward; each -1..1
    float speedPct = 0;      // deflection 0..1, scales the walking speed
    bool readKeys = true;    // with the stick released, W/A/S/D from `Input` drive at full speed
};

/// What the last `move` touched.
enum CollisionFlags : unsigned { COLLIDED_NONE = 0, COLLIDED_SIDES = 1, COLLIDED_ABOVE = 2, COLLIDED_BELOW = 4 };

/// The first-person movement controller: an upright capsule that slides along solid colliders,
/// climbs steps up to `stepOffset` and slopes up to `slopeLimit`, falls under gravity and sticks
/// to the ground it walks on. It is a collider itself (layer and tag of its object), so triggers
/// sense it; its own sweeps pass through triggers. All world queries go through `Physics`, so a
/// test places walls as plain colliders.
class CharacterController : public Collider {
public:
    const char* typeName() const override { return "CharacterController"; }
    void read(const FieldReader& f) override;
    ColliderExtent extent() const override;
    glm::vec4 sizeFields() const override { return {radius, height, 0, 0}; }
    void FixedUpdate() override;

    // The body.
    float radius = 0.5f;
    float height = 2;            // end to end, at least 2 x radius
    float skinWidth = 0.02f;     // gap kept to surfaces, so sweeps start clear of them
    float stepOffset = 0.3f;     // highest step walked up without a slope
    float slopeLimit = 45;       // degrees; steeper surfaces are walls
    unsigned collisionMask = kAllLayers;  // layers of the colliders that stop the body

    // The walk.
    float walkSpeed = 5;              // units per second at full stick or with a key held
    float gravityMultiplier = 2;      // the gravity factor: times `Physics::gravity` while in the air
    float stickToGroundForce = 10;    // downward speed held while on the ground, units per second
    bool dead = false;                // speed 0; gravity still acts
    /// Off: the owner calls `step` from its own fixed step. On: the controller steps itself every
    /// fixed step with the keys as input.
    bool stepInFixedUpdate = false;

    // Outputs of the last step.
    glm::vec3 velocity{0, 0, 0};        // the velocity the step asked for: horizontal walk + fall
    bool isGrounded = false;            // the last move ended standing on a walkable surface
    glm::vec3 groundNormal{0, 1, 0};    // of the surface found under the body, or straight up
    bool moving = false;                // a W/A/S/D key is held (the stick's flag is the HUD's own)
    unsigned collisionFlags = COLLIDED_NONE;

    /// One movement step of `dt` seconds: input, direction from the camera's heading projected on
    /// the ground, walking speed or fall, then `move`. The camera's forward and right vectors are
    /// given; the second form takes them from the main camera, or the body's own when there is none.
    void step(float dt, const MoveInput& input, const glm::vec3& cameraForward, const glm::vec3& cameraRight);
    void step(float dt, const MoveInput& input);

    /// Moves the capsule by `motion` (world units), sliding along what it meets; returns
    /// what it touched (`CollisionFlags` bits) and updates `isGrounded`.
    unsigned move(const glm::vec3& motion);

    /// Places the body at once, with no sweep (arrival through a scene entry).
    void teleport(const glm::vec3& position);

    /// The surface under the body: a sphere of the body's radius cast down from its centre,
    /// reaching half its height, triggers ignored. None when the body is in the air.
    std::optional<RaycastHit> groundHit() const;

protected:
    bool staysUpright() const override { return true; }

private:
    glm::vec3 slide(glm::vec3 center, const glm::vec3& motion, bool sidePass, unsigned& flags) const;
    glm::vec3 moveFrom(const glm::vec3& center, const glm::vec3& motion, float lift, unsigned& flags) const;
    std::optional<RaycastHit> castBody(const glm::vec3& center, const glm::vec3& direction, float distance) const;
    float walkableNormalY() const;
};

} // namespace platform
