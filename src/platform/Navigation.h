#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace platform {

/// Marks what the navigation mesh is baked from: the solid colliders (boxes, spheres, capsules;
/// not triggers, not the movement controller, not objects carrying a `NavAgent`) on the layers of
/// `layerMask`, on this object and everything under it. A scene puts one on the object holding its
/// floors and walls. The mesh is baked once the scene has loaded (on the first step or the first
/// agent request after a surface is enabled) and dropped when the scene unloads. With several
/// surfaces, all their geometry goes into one mesh and the first surface's settings apply.
class NavMeshSurface : public Component {
public:
    const char* typeName() const override { return "NavMeshSurface"; }
    void read(const FieldReader& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float agentRadius = 0.3f;   // walls are kept this far from the walkable area
    float agentHeight = 1.8f;   // lower gaps are not walkable
    float maxClimb = 0.4f;      // highest ledge walked up or down
    float maxSlope = 45;        // degrees
    float cellSize = 0.15f;     // horizontal resolution of the bake, world units
    float cellHeight = 0.1f;    // vertical resolution
    unsigned layerMask = kAllLayers;
};

/// A body that walks the navigation mesh (enemies, the pet). While enabled it moves its object
/// every fixed step (after the game's fixed updates) towards its destination, around walls and
/// other agents, and turns it to face the way it walks. Disabled, it stands and forgets its path;
/// enabled again, it starts from wherever its object then is. Moving the object from outside
/// places the agent there.
class NavAgent : public Component {
public:
    ~NavAgent() override;
    const char* typeName() const override { return "NavAgent"; }
    void read(const FieldReader& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float speed = 3.5f;             // top speed, units per second
    float angularSpeed = 120;       // turning, degrees per second
    float acceleration = 20;        // units per second squared
    float stoppingDistance = 0;     // stops this close to the destination
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;           // the object's origin above the mesh surface
    bool updatePosition = true;     // off: the agent moves, the object does not
    bool updateRotation = true;
    bool isStopped = false;         // holds still on its path

    /// Walks to the point of the mesh nearest `target`. False (the path is dropped) when the agent
    /// is not on a mesh or no mesh lies near the target.
    bool setDestination(const glm::vec3& target);
    /// The point last asked for.
    glm::vec3 destination() const { return destination_; }
    void resetPath();
    /// Puts the agent at the point of the mesh nearest `position` at once; the path is dropped.
    bool warp(const glm::vec3& position);

    /// Where the agent stands on the mesh (the object follows it unless `updatePosition` is off).
    glm::vec3 nextPosition() const;
    glm::vec3 velocity() const;
    /// Along the path to its end; the straight distance while the path is being worked out;
    /// 0 without a destination.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    bool isOnNavMesh() const;

private:
    friend class Navigation;
    int index_ = -1;                 // slot in the crowd; -1 while not placed
    std::uint64_t triedFor_ = 0;     // mesh generation of the last failed placing
    glm::vec3 triedAt_{0};           // and where the object stood then
    std::uint64_t builtFor_ = 0;     // mesh generation the slot belongs to
    bool hasDestination_ = false;
    glm::vec3 destination_{0};
    glm::vec3 placedAt_{0};          // where the agent last put its object
    bool warnedOffMesh_ = false;
};

/// The navigation mesh and the crowd of agents on it.
class Navigation {
public:
    /// Hooks the agents' movement into the fixed step and the mesh into scene unloads. Idempotent.
    static void ensureInstalled();
    /// Bakes now from the enabled surfaces. False, logged, when there is nothing walkable.
    static bool bake();
    /// Drops the mesh; agents wait, unplaced, for the next one, and then go on to their destinations.
    static void clear();
    /// The engine shut down: the mesh goes and no room asked for stays for the next run.
    static void reset();
    /// A surface changed: bake again before the next use.
    static void markDirty();
    static bool hasNavMesh();
    /// The point of the mesh nearest `position` within `maxDistance`, or none.
    static std::optional<glm::vec3> samplePosition(const glm::vec3& position, float maxDistance);
    /// The corners of the shortest walk from `from` to `to` (both ends included), or empty.
    static std::vector<glm::vec3> calculatePath(const glm::vec3& from, const glm::vec3& to);
    /// Called after every fixed step: moves every agent by `dt` seconds.
    static void update(float dt);
    static int agentCount();
    /// The game will place `count` agents (a floor's enemies and the pet): the crowd grows to hold
    /// them now, and the scene's later crowds start that big. It also grows by itself when more
    /// come. True when the crowd grew.
    static bool makeRoomFor(int count);
    /// Agents the crowd holds without growing (0 without a mesh).
    static int crowdCapacity();
};

} // namespace platform
