/*
 * Moves an upright capsule through the world with sweeps instead of forces. `step` turns input
 * into a velocity, and `move` applies it: it pushes the body out of overlaps, tries a pass raised
 * over low steps, falls back to a level pass, then writes the transform and the contact flags.
 * Both passes use `slide`, which sweeps, stops short of a surface and turns the rest of the motion
 * along it. `isGrounded` from one move decides the vertical speed of the next step and whether the
 * next move may climb.
 */
#include "platform/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/VecMath.h"

namespace platform {

namespace {

const glm::vec3 kUp{0, 1, 0};
// Slides per pass: a corner takes two, a third plane stops the body.
constexpr int kMaxSlides = 5;
// Surfaces whose normal points this far down are ceilings.
constexpr float kCeilingNormalY = -0.7f;

// Vectors shorter than 1e-6 give zero, since dividing by their length would yield huge or NaN
// components.
glm::vec3 normalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0);
}

} // namespace

void CharacterController::read(const FieldReader& f) {
    Collider::read(f);
    if (isTrigger) f.fail("a CharacterController cannot be a trigger");
    radius = f.getFloat("radius", radius);
    height = f.getFloat("height", height);
    skinWidth = f.getFloat("skinWidth", skinWidth);
    stepOffset = f.getFloat("stepOffset", stepOffset);
    slopeLimit = f.getFloat("slopeLimit", slopeLimit);
    walkSpeed = f.getFloat("walkSpeed", walkSpeed);
    gravityMultiplier = f.getFloat("gravityMultiplier", gravityMultiplier);
    stickToGroundForce = f.getFloat("stickToGroundForce", stickToGroundForce);
    stepInFixedUpdate = f.getBool("stepInFixedUpdate", stepInFixedUpdate);
    collisionMask = f.getLayerMask("collideLayers", collisionMask);
    // The checks from here on are negated so that NaN, which fails every comparison, is reported
    // as well.
    if (!(radius > 0)) f.fail("'radius' should be a positive number");
    if (!(height >= 0)) f.fail("'height' should be a number of 0 or more");
    if (!(skinWidth >= 0) || !(stepOffset >= 0)) f.fail("'skinWidth' and 'stepOffset' should be 0 or more");
    if (!(slopeLimit >= 0 && slopeLimit <= 90)) f.fail("'slopeLimit' should be 0 to 90 degrees");
    if (!(walkSpeed >= 0)) f.fail("'walkSpeed' should be 0 or more");
}

ColliderExtent CharacterController::extent() const {
    return capsuleExtent(radius, height, transform().lossyScale());
}

void CharacterController::FixedUpdate() {
    if (stepInFixedUpdate) step(Time::deltaTime, MoveInput{});
}

// The y of a unit normal is the cosine of the surface's tilt. A limit of 45 degrees gives 0.707,
// so a 30 degree slope (0.866) is walkable and a 60 degree one (0.5) is a wall.
float CharacterController::walkableNormalY() const { return std::cos(glm::radians(slopeLimit)); }

std::optional<RaycastHit> CharacterController::castBody(const glm::vec3& center, const glm::vec3& direction,
                                                        float distance) const {
    const ColliderExtent e = extent();
    // From the centre to the centre of either end sphere: height 2 and radius 0.5 give 0.5.
    const glm::vec3 half = kUp * (e.height * 0.5f - e.radius);
    return Physics::capsuleCast(center - half, center + half, e.radius, direction, distance, collisionMask, false, this);
}

std::optional<RaycastHit> CharacterController::groundHit() const {
    const ColliderExtent e = extent();
    // The sphere's centre travels half the height, so its underside reaches one radius below the
    // feet. Ground just under a falling body is therefore found while `isGrounded` is still false.
    return Physics::sphereCast(worldCenter(), e.radius, -kUp, e.height * 0.5f, collisionMask, false, this);
}

// Returns where the centre ends up and leaves the transform alone. Bits are only added to `flags`,
// so the caller clears them first. `sidePass` marks the horizontal pass, in which steep surfaces
// act as upright walls.
glm::vec3 CharacterController::slide(glm::vec3 center, const glm::vec3& motion, bool sidePass, unsigned& flags) const {
    const float walkableY = walkableNormalY();
    glm::vec3 remaining = motion;
    std::vector<glm::vec3> planes;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-6f) break;
        const glm::vec3 dir = remaining / length;
        // Looks one skin width beyond the motion, so a surface just past its end still keeps its
        // gap. With skin 0.02, a motion of 0.1 and a wall at 0.11, the body travels 0.09 and 0.01
        // is left to slide.
        const std::optional<RaycastHit> hit = castBody(center, dir, length + skinWidth);
        if (!hit) {
            center += remaining;
            break;
        }
        // The lower bound stops a surface already nearer than the skin from pushing the body
        // backwards.
        const float travel = std::clamp(hit->distance - skinWidth, 0.0f, length);
        center += dir * travel;
        remaining = dir * (length - travel);

        glm::vec3 n = hit->normal;
        const bool walkable = n.y >= walkableY;
        if (walkable) {
            flags |= COLLIDED_BELOW;
        } else if (n.y <= kCeilingNormalY) {
            flags |= COLLIDED_ABOVE;
        } else {
            flags |= COLLIDED_SIDES;
        }
        // Coming down onto walkable ground: stand there, do not slide down it.
        if (!sidePass && walkable) break;
        // Walking into a steep slope or a ceiling edge: treat it as an upright wall, so the
        // body cannot climb it by sliding.
        if (sidePass && !walkable) {
            const glm::vec3 flat(n.x, 0, n.z);
            // A normal with almost no horizontal part gives no wall direction to slide along, so
            // the pass ends here.
            if (glm::length(flat) < 1e-4f) break;
            n = glm::normalize(flat);
        }
        // Takes out the part heading into the surface: (1, 0, 1) against the normal (-1, 0, 0)
        // leaves (0, 0, 1).
        remaining -= n * glm::dot(remaining, n);
        // Into a corner: follow the crease of the two planes, or stop if there is none.
        for (size_t k = 0; k < planes.size(); ++k) {
            // Earlier planes matter only if the new direction heads back into them; the small
            // tolerance forgives rounding for motion that runs along one.
            if (glm::dot(remaining, planes[k]) >= -1e-6f) continue;
            const glm::vec3 crease = glm::cross(planes[k], n);
            if (glm::length(crease) < 1e-4f) {
                remaining = glm::vec3(0);
                break;
            }
            const glm::vec3 c = glm::normalize(crease);
            remaining = c * glm::dot(remaining, c);
        }
        planes.push_back(n);
        // Never bounce back against the motion asked for.
        if (glm::dot(remaining, motion) <= 0) break;
    }
    return center;
}

glm::vec3 CharacterController::moveFrom(const glm::vec3& center, const glm::vec3& motion, float lift,
                                        unsigned& flags) const {
    // The lift is applied without a sweep, so the caller must have measured the headroom. The down
    // pass takes it back: a lift of 0.3 with motion.y -0.1 sweeps down 0.4.
    glm::vec3 p = center + kUp * lift;
    p = slide(p, glm::vec3(motion.x, 0, motion.z), true, flags);
    return slide(p, glm::vec3(0, motion.y - lift, 0), false, flags);
}

unsigned CharacterController::move(const glm::vec3& motion) {
    collisionFlags = COLLIDED_NONE;
    // Motion with a NaN or infinite part leaves the position and `isGrounded` as they were.
    if (!finite(motion)) return collisionFlags;
    const ColliderExtent e = extent();
    const glm::vec3 half = kUp * (e.height * 0.5f - e.radius);
    const glm::vec3 start = worldCenter();
    // Out of whatever moved into the body since the last move.
    const glm::vec3 c = start + Physics::capsulePenetration(start - half, start + half, e.radius, collisionMask, this);

    unsigned flags = COLLIDED_NONE;
    glm::vec3 end = c;
    bool stepped = false;
    const bool walking = glm::length(glm::vec2(motion.x, motion.z)) > 1e-6f;
    // Only a body that stands, walks and is not moving up may be lifted; in the air the lift would
    // hoist it onto ledges it merely brushes.
    if (isGrounded && stepOffset > 0 && walking && motion.y <= 0) {
        // Up by the step offset (less under a low ceiling), across, then down again.
        const std::optional<RaycastHit> ceiling = castBody(c, kUp, stepOffset + skinWidth);
        // A ceiling hit at 0.15 with skin 0.02 leaves a lift of 0.13.
        const float lift = ceiling ? std::max(0.0f, ceiling->distance - skinWidth) : stepOffset;
        end = moveFrom(c, motion, lift, flags);
        // A step that ends higher but not on walkable ground would climb a steep slope: undo it.
        const bool climbed = end.y > c.y + 1e-4f;
        stepped = !climbed || (flags & COLLIDED_BELOW) != 0;
    }
    // The level pass starts again from `c` with cleared flags, so nothing from a rejected climb
    // remains in the result.
    if (!stepped) {
        flags = COLLIDED_NONE;
        end = moveFrom(c, motion, 0, flags);
    }
    // Applied as a difference because the capsule's centre need not be the object's position.
    // Measuring from `start` rather than `c` includes the push out of overlaps.
    transform().setPosition(transform().position() + (end - start));
    collisionFlags = flags;
    isGrounded = (flags & COLLIDED_BELOW) != 0;
    return flags;
}

// Clears the fall speed and the ground state, so a fall from the old place does not carry on at
// the new one; the next move finds out whether the body stands.
void CharacterController::teleport(const glm::vec3& position) {
    transform().setPosition(position);
    velocity = glm::vec3(0);
    isGrounded = false;
}

void CharacterController::step(float dt, const MoveInput& input, const glm::vec3& cameraForward,
                               const glm::vec3& cameraRight) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    glm::vec2 stick{0, 0};
    float speed = 0;
    moving = false;
    if (!dead) {
        // A held stick takes precedence over keys and pad. A dead body skips all input, but the
        // code below still runs with speed 0, so it goes on falling.
        if (input.stickHeld) {
            stick = input.stick;
            if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = glm::vec2(0);
            if (glm::length(stick) > 1) stick = glm::normalize(stick);
            const float pct = std::isfinite(input.speedPct) ? std::clamp(input.speedPct, 0.0f, 1.0f) : 0.0f;
            speed = walkSpeed * pct;
        } else if (input.readKeys) {
            const auto axis = [](Action plus, Action minus) {
                return (Input::getAction(plus) ? 1.0f : 0.0f) - (Input::getAction(minus) ? 1.0f : 0.0f);
            };
            stick = glm::vec2(axis(Action::Right, Action::Left), axis(Action::Forward, Action::Back));
            moving = Input::getAction(Action::Forward) || Input::getAction(Action::Left) ||
                     Input::getAction(Action::Back) || Input::getAction(Action::Right);
            speed = walkSpeed;
            const glm::vec2 pad = Input::padStick(false);
            if (!moving && glm::length(pad) > 0) {
                // The pad's stick walks as the touch stick does: slower for a small push.
                stick = glm::length(pad) > 1 ? glm::normalize(pad) : pad;
                speed = walkSpeed * std::min(1.0f, glm::length(pad));
                moving = true;
            }
        }
    }
    // The camera's heading, laid flat, then along the ground under the body.
    const glm::vec3 forward = normalizedOrZero(glm::vec3(cameraForward.x, 0, cameraForward.z));
    glm::vec3 desired = forward * stick.y + cameraRight * stick.x;
    const std::optional<RaycastHit> ground = groundHit();
    groundNormal = ground ? ground->normal : kUp;
    // Normalising drops the stick's deflection, which is why `speed` carries it separately. Only x
    // and z of the result drive the walk: straight up a 30 degree slope the horizontal part is
    // 0.866, so speed 5 becomes about 4.33.
    desired = normalizedOrZero(desired - groundNormal * glm::dot(desired, groundNormal));
    if (!finite(desired)) desired = glm::vec3(0);

    velocity.x = desired.x * speed;
    velocity.z = desired.z * speed;
    if (isGrounded) {
        // Set afresh rather than accumulated, so standing builds up no fall speed. At 10 units per
        // second a step of 0.02 s presses down 0.2, which keeps the body on ground that slopes
        // away.
        velocity.y = -stickToGroundForce;
    } else {
        velocity += Physics::gravity * gravityMultiplier * dt;
    }
    move(velocity * dt);
}

void CharacterController::step(float dt, const MoveInput& input) {
    const Camera* camera = Camera::main();
    const Transform& view = camera ? camera->transform() : transform();
    step(dt, input, view.forward(), view.right());
}

} // namespace platform
