#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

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

} // namespace platform
