#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"

namespace platform {

class Collider;
struct ColliderBody;  // the collision world's record of one collider (Physics.cpp)

/// Every layer: bit N of a mask stands for layer N, as in a camera's culling mask.
constexpr unsigned kAllLayers = 0xFFFFFFFFu;
/// Whether an object on `layer` is in `mask`. A layer outside 0..31 only matches every layer.
inline bool onLayers(int layer, unsigned mask) {
    const unsigned bit = (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
    return bit == 0 ? mask == kAllLayers : (mask & bit) != 0;
}
/// Queries without a reach of their own go this far (world units).
constexpr float kUnlimitedDistance = 100000.0f;

/// What a ray or a swept shape met first.
struct RaycastHit {
    glm::vec3 point{0, 0, 0};   // on the surface that was hit
    glm::vec3 normal{0, 1, 0};  // of that surface, length 1, pointing back at the query
    float distance = 0;         // from the ray origin, or how far the shape travelled before touching
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object: its `tag` and `layer` are the hit's
};

enum class ColliderShape { Box, Sphere, Capsule };

/// A collider's shape in world units (the object's scale applied), about its world centre.
struct ColliderExtent {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box, along the object's axes
    float radius = 0.5f;                      // sphere and capsule
    float height = 2;                         // capsule, end to end along the object's Y axis
};

/// The base of the physics shapes. A collider is in the collision world while it is enabled on an
/// active object; it follows the object's world transform (scale included). The object's `tag`
/// and `layer` are the collider's. A trigger is passed through by the movement controller and is
/// skipped by queries unless they ask for triggers; it reports what overlaps it after each fixed step.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    void read(const FieldReader& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger = false;
    glm::vec3 center{0, 0, 0};  // local to the object, before its scale

    virtual ColliderExtent extent() const = 0;
    /// The shape's own size fields before scale, so a change to them is noticed cheaply.
    virtual glm::vec4 sizeFields() const = 0;
    /// World position of `center`.
    glm::vec3 worldCenter() const;
    /// The rotation the shape has in the world (the object's, unless the shape stays upright).
    glm::quat worldRotation() const;
    /// World-space triangles of the shape, appended (used to bake the navigation mesh).
    void triangulate(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
    /// True while the collider is part of the collision world.
    bool inWorld() const;

protected:
    /// The movement controller's capsule stands upright whatever the object's rotation.
    virtual bool staysUpright() const { return false; }

private:
    friend class Physics;
    std::unique_ptr<ColliderBody> body_;
};

/// An upright capsule of `radius` and end-to-end `height` under an object's `scale`: the radius
/// takes the larger horizontal factor, and the height never drops below the two end caps.
ColliderExtent capsuleExtent(float radius, float height, const glm::vec3& scale);

/// A box of `size` (before scale) about `center`.
class BoxCollider : public Collider {
public:
    const char* typeName() const override { return "BoxCollider"; }
    void read(const FieldReader& f) override;
    ColliderExtent extent() const override;
    glm::vec4 sizeFields() const override { return {size, 0}; }
    glm::vec3 size{1, 1, 1};
};

/// A sphere; scaled by the largest of the object's scale factors.
class SphereCollider : public Collider {
public:
    const char* typeName() const override { return "SphereCollider"; }
    void read(const FieldReader& f) override;
    ColliderExtent extent() const override;
    glm::vec4 sizeFields() const override { return {radius, 0, 0, 0}; }
    float radius = 0.5f;
};

/// A capsule along the object's Y axis: `height` from end to end (at least 2 x radius).
class CapsuleCollider : public Collider {
public:
    const char* typeName() const override { return "CapsuleCollider"; }
    void read(const FieldReader& f) override;
    ColliderExtent extent() const override;
    glm::vec4 sizeFields() const override { return {radius, height, 0, 0}; }
    float radius = 0.5f;
    float height = 2;
};

/// The collision world: ray casts, shape sweeps, overlap tests and triggers. Queries bring every
/// collider up to date with its object first, so they see objects moved in the same step.
/// Inputs are checked first: a zero or non-finite direction, or a reach of 0 or less, finds nothing.
/// A ray that starts inside a collider does not hit that collider; a swept shape that already
/// overlaps a collider at the start and moves into it hits it at distance 0.
class Physics {
public:
    /// World gravity, units per second squared (the movement controller's fall).
    static glm::vec3 gravity;

    /// The nearest hit along the ray within `maxDistance`.
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimitedDistance,
                                             unsigned layerMask = kAllLayers, bool includeTriggers = false,
                                             const Collider* ignore = nullptr);
    /// Every collider the ray crosses within `maxDistance`, nearest first (one hit per collider).
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kUnlimitedDistance,
                                              unsigned layerMask = kAllLayers, bool includeTriggers = false,
                                              const Collider* ignore = nullptr);
    /// Sweeps a sphere from `origin` along `direction`; the first collider it touches.
    static std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                float maxDistance = kUnlimitedDistance, unsigned layerMask = kAllLayers,
                                                bool includeTriggers = false, const Collider* ignore = nullptr);
    /// Sweeps a capsule whose end spheres are centred on `point1` and `point2`.
    static std::optional<RaycastHit> capsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                                 const glm::vec3& direction, float maxDistance = kUnlimitedDistance,
                                                 unsigned layerMask = kAllLayers, bool includeTriggers = false,
                                                 const Collider* ignore = nullptr);

    /// The colliders that overlap a shape placed in the world (touching counts).
    static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, unsigned layerMask = kAllLayers,
                                                bool includeTriggers = false, const Collider* ignore = nullptr);
    static std::vector<Collider*> overlapCapsule(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                                 unsigned layerMask = kAllLayers, bool includeTriggers = false,
                                                 const Collider* ignore = nullptr);
    static std::vector<Collider*> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             unsigned layerMask = kAllLayers, bool includeTriggers = false,
                                             const Collider* ignore = nullptr);
    /// The move that takes a capsule out of the solid colliders it sinks into (zero when it is free).
    /// Triggers never push.
    static glm::vec3 capsulePenetration(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                        unsigned layerMask = kAllLayers, const Collider* ignore = nullptr);

    /// Hooks the trigger pass into the engine's fixed step and scene unloads. Idempotent, and
    /// installs again after `Engine::shutdown` dropped the hooks. Colliders call it when they awake.
    static void ensureInstalled();
    /// Brings every collider up to date with its object's world transform and size.
    static void syncTransforms();
    /// Called after every fixed step: reports trigger enters, stays and exits to the components of
    /// both objects. A pair whose collider is disabled or deactivated ends with an exit for the
    /// object still active; a pair whose object was destroyed ends without a call.
    static void updateTriggers();
    /// Colliders in the world now (tests, the console).
    static int colliderCount();
};

} // namespace platform
