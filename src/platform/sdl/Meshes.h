#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/Render.h"

namespace platform::sdl {

/// A primitive's triangles in object space: positions and outward normals, counter-clockwise
/// seen from outside (right-handed, so the normal is cross(b - a, c - a)).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint16_t> indices;
    float boundingRadius = 0;     // around the object's origin
    glm::vec3 halfExtents{0};     // of the box around it, along the object's axes
};

/// The unit sizes of the engine: box 1x1x1, sphere diameter 1, capsule and cylinder 1 wide and
/// 2 tall, plane 10x10 facing up; all centred on the origin. `coarse`: round shapes with half the
/// segments and rings, for far away.
MeshData buildMesh(MeshShape shape, bool coarse = false);

} // namespace platform::sdl
