#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace platform {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

/// A primitive mesh drawn in a flat colour. Unit size: box 1x1x1, sphere diameter 1, capsule and
/// cylinder 1 wide and 2 tall, plane 10x10 facing up; the transform's scale sizes it.
class MeshRenderer : public Component {
public:
    const char* typeName() const override { return "MeshRenderer"; }
    void read(const FieldReader& f) override;
    MeshShape mesh = MeshShape::Box;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1};
    /// The renderer tint the game sets at run time (hurt flash, poison); multiplies `color`.
    glm::vec4 tint{1, 1, 1, 1};
    /// Glows at full brightness whatever the lights (torch flames, muzzle flashes, eyes).
    bool unlit = false;
    glm::vec4 finalColor() const { return color * tint; }
};

enum class LightType { Directional, Point };

/// A light: directional lights shine along the object's forward axis; point lights (torches) fall
/// off to nothing at `range`.
class Light : public Component {
public:
    const char* typeName() const override { return "Light"; }
    void read(const FieldReader& f) override;
    LightType type = LightType::Point;
    glm::vec3 color{1, 0.85f, 0.6f};
    float intensity = 1;
    float range = 8;
};

/// The rooms and corridors of a level and the doorways between them, for drawing only what can be
/// seen: from the zone the camera is in, a zone is drawn when a chain of doorways leads to it in
/// view. The world fills it when a level with rooms loads; empty (everything is tried against the
/// view alone) otherwise. Cleared when a scene unloads.
struct RenderZones {
    struct Zone {
        std::string name;
        glm::vec3 min{0};
        glm::vec3 max{0};
    };
    struct Portal {
        int a = -1;  // zone indices
        int b = -1;
        std::array<glm::vec3, 4> corners;  // the opening, one rectangle
    };
    std::vector<Zone> zones;
    std::vector<Portal> portals;
    /// Changes whenever the zones are replaced, so drawing state built on them is made again.
    unsigned generation = 0;
    std::string scene;  // the scene they were described for

    /// Set by the game: describes the zones of the loaded scene (called once per scene load by
    /// `refresh`). Kept across engine restarts.
    static inline void (*describe)(RenderZones& out) = nullptr;
    /// Describes the zones again when another scene came in since the last call.
    void refresh(const std::string& activeScene);

    /// The first zone whose box holds `p`, or -1.
    int zoneAt(const glm::vec3& p) const;
    void set(std::vector<Zone> newZones, std::vector<Portal> newPortals);
    void clear() { set({}, {}); }
    static RenderZones& current();
};

} // namespace platform
