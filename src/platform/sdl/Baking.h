#pragma once
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/Render.h"
#include "platform/sdl/Meshes.h"

namespace platform::sdl {

/// A light that stands still, baked into the geometry around it.
struct BakeLight {
    glm::vec3 position{0};
    float range = 0;
    glm::vec3 color{0};  // times its intensity
};

/// The light every lit surface gets: the ambient and up to two directional lights.
struct BakeSky {
    glm::vec3 ambient{0};
    glm::vec3 directionalDir[2] = {glm::vec3(0, -1, 0), glm::vec3(0, -1, 0)};
    glm::vec3 directionalColor[2] = {glm::vec3(0), glm::vec3(0)};
};

/// One still mesh to bake.
struct BakeItem {
    glm::mat4 model{1};
    glm::vec4 color{1};
    bool unlit = false;
    MeshShape shape = MeshShape::Box;
    std::uint32_t hiddenFaces = 0;  // bit i: the unit mesh's i-th face is left out (see `hiddenFaces`)
};

/// A flat face in the world, from `origin` along `u` and `v`, facing `normal`; its triangles wind
/// counter-clockwise in (u, v) unless `flip`.
struct BakeFace {
    glm::vec3 origin{0}, u{0}, v{0}, normal{0};
    bool flip = false;
};

/// A vertex of the baked geometry: in the world, with its colour and the light that reaches it.
struct BakedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 albedo;
    glm::vec4 light;  // rgb, and 0 for unlit glow (drawn in its colour as it is)
};

struct BakedMesh {
    std::vector<BakedVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// The light at a point with normal `n` from the sky and the still lights: the same sum the
/// shader makes per pixel for lights that move.
glm::vec3 lightAt(const glm::vec3& p, const glm::vec3& n, const BakeSky& sky, const std::vector<const BakeLight*>& lights);

/// Appends `item` in world space to `out`, lit by `sky` and `lights`. Flat faces that a point light
/// reaches are cut as finely as the light's pool needs to show within `kBakeLightError` (see
/// `FaceCut`); round shapes keep their own vertices. `unit` is the shape's unit mesh.
void bakeItem(const BakeItem& item, const MeshData& unit, const BakeSky& sky, const std::vector<BakeLight>& lights,
              BakedMesh& out);

/// The faces of a box or plane item, in the order of its unit mesh's quads.
std::vector<BakeFace> flatFaces(const BakeItem& item, const MeshData& unit);

/// Whether `face` lies flush against `cover`, facing it, and wholly inside it.
bool coveredBy(const BakeFace& face, const BakeFace& cover);

/// For each of `items`, the faces that lie flush against a face of another box among them, facing
/// it and wholly inside it (a wall's foot on the floor): they can be seen only from inside that
/// box. Bit i stands for the unit mesh's i-th face; `units` are the unit meshes by shape.
std::vector<std::uint32_t> hiddenFaces(const std::vector<BakeItem>& items, const MeshData* units);

/// Appends `part` to `into`.
void appendBaked(const BakedMesh& part, BakedMesh& into);

} // namespace platform::sdl
