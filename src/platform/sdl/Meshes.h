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

/// How finely round shapes are cut: fine up close, fewer segments and rings as they shrink on the
/// screen. Boxes and planes are the same at every detail.
enum class MeshDetail { Fine, Medium, Coarse, Tiny, Least };
constexpr int kMeshDetails = 5;

/// The widest a round shape may be on the screen, in pixels across, for its outline at `detail` to
/// stray at most `outlinePixels` from the true curve (the finest detail has no limit of its own).
float widestAcross(MeshDetail detail, float outlinePixels);

/// The unit sizes of the engine: box 1x1x1, sphere diameter 1, capsule and cylinder 1 wide and
/// 2 tall, plane 10x10 facing up; all centred on the origin.
MeshData buildMesh(MeshShape shape, MeshDetail detail = MeshDetail::Fine);

} // namespace platform::sdl
