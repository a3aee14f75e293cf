#include "platform/sdl/Meshes.h"

#include <cmath>
#include <limits>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace platform::sdl {
namespace {

/// How finely round shapes are cut. The small cuts step their rings by the same angle as their
/// segments (sphere rings = segments / 2, capsule cap rings = segments / 4, rounded up), so an
/// outline seen from the side strays no more than one seen from above. The two finest keep more
/// rings: they are seen close, where the outline falls across faces and the light shows the rings.
struct Detail {
    int segments;     // around the Y axis
    int sphereRings;  // pole to pole
    int capRings;     // per half sphere of the capsule
};
constexpr Detail kFine{20, 14, 6};
constexpr Detail kMedium{16, 10, 4};
constexpr Detail kCoarse{10, 5, 3};
constexpr Detail kTiny{8, 4, 2};
constexpr Detail kLeast{6, 3, 2};

const Detail& detailOf(MeshDetail level) {
    switch (level) {
        case MeshDetail::Fine: return kFine;
        case MeshDetail::Medium: return kMedium;
        case MeshDetail::Coarse: return kCoarse;
        case MeshDetail::Tiny: return kTiny;
        case MeshDetail::Least: return kLeast;
    }
    return kFine;
}

std::uint16_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    return static_cast<std::uint16_t>(m.positions.size() - 1);
}

/// A quad a-b-c-d, counter-clockwise seen from where `n` points.
void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const std::uint16_t i0 = addVertex(m, a, n);
    const std::uint16_t i1 = addVertex(m, b, n);
    const std::uint16_t i2 = addVertex(m, c, n);
    const std::uint16_t i3 = addVertex(m, d, n);
    m.indices.insert(m.indices.end(), {i0, i1, i2, i0, i2, i3});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    addQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    addQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    addQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    addQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    addQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    addQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    m.boundingRadius = std::sqrt(3.0f) * h;
    m.halfExtents = glm::vec3(h);
    return m;
}

MeshData plane() {
    MeshData m;
    const float h = 5;
    addQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    m.boundingRadius = std::sqrt(2.0f) * h;
    m.halfExtents = glm::vec3(h, 0, h);
    return m;
}

/// Rings of a surface of revolution about Y, from the bottom ring to the top one: each ring is a
/// height, a radius and the normal's (radial, y) parts. Consecutive rings are joined by quads.
struct Ring {
    float y;
    float radius;
    float normalRadial;
    float normalY;
};

void addRevolution(MeshData& m, const std::vector<Ring>& rings, const Detail& detail) {
    const std::uint16_t first = static_cast<std::uint16_t>(m.positions.size());
    for (const Ring& r : rings) {
        for (int s = 0; s <= detail.segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / detail.segments;
            const float cx = std::cos(a);
            const float sz = std::sin(a);
            addVertex(m, {cx * r.radius, r.y, sz * r.radius},
                      glm::normalize(glm::vec3(cx * r.normalRadial, r.normalY, sz * r.normalRadial)));
        }
    }
    const int perRing = detail.segments + 1;
    for (size_t ring = 0; ring + 1 < rings.size(); ++ring) {
        // At a pole one triangle of each quad has no area: it is left out (it would cost the
        // rasteriser its setup all the same).
        const bool lowPole = rings[ring].radius < 1e-6f;
        const bool highPole = rings[ring + 1].radius < 1e-6f;
        for (int s = 0; s < detail.segments; ++s) {
            const auto lo = static_cast<std::uint16_t>(first + ring * perRing + s);
            const auto hi = static_cast<std::uint16_t>(lo + perRing);
            // Seen from outside with +Y up, the angle runs from +X towards +Z: right to left.
            if (!highPole) m.indices.insert(m.indices.end(), {lo, hi, static_cast<std::uint16_t>(hi + 1)});
            if (!lowPole) {
                m.indices.insert(m.indices.end(), {lo, static_cast<std::uint16_t>(hi + 1), static_cast<std::uint16_t>(lo + 1)});
            }
        }
    }
}

/// Half-sphere rings of `radius` centred at `centerY`: the lower one from the pole up, or the upper
/// one up to the pole.
void addCapRings(std::vector<Ring>& rings, float centerY, float radius, bool upper, const Detail& detail) {
    for (int i = 0; i <= detail.capRings; ++i) {
        const float t = static_cast<float>(i) / detail.capRings;
        const float phi = upper ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
        const float c = std::cos(phi);
        const float s = std::sin(phi);
        rings.push_back({centerY + s * radius, c * radius, c, s});
    }
}

MeshData sphere(const Detail& detail) {
    MeshData m;
    std::vector<Ring> rings;
    for (int i = 0; i <= detail.sphereRings; ++i) {
        const float phi = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / detail.sphereRings;
        rings.push_back({0.5f * std::sin(phi), 0.5f * std::cos(phi), std::cos(phi), std::sin(phi)});
    }
    addRevolution(m, rings, detail);
    m.boundingRadius = 0.5f;
    m.halfExtents = glm::vec3(0.5f);
    return m;
}

MeshData capsule(const Detail& detail) {
    MeshData m;
    std::vector<Ring> rings;
    addCapRings(rings, -0.5f, 0.5f, false, detail);
    addCapRings(rings, 0.5f, 0.5f, true, detail);
    addRevolution(m, rings, detail);
    m.boundingRadius = 1;
    m.halfExtents = glm::vec3(0.5f, 1, 0.5f);
    return m;
}

/// A flat disc at `y` facing up or down.
void addDisc(MeshData& m, float y, float radius, bool up, const Detail& detail) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const std::uint16_t center = addVertex(m, {0, y, 0}, n);
    const std::uint16_t first = static_cast<std::uint16_t>(m.positions.size());
    for (int s = 0; s <= detail.segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / detail.segments;
        addVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n);
    }
    for (int s = 0; s < detail.segments; ++s) {
        const auto a = static_cast<std::uint16_t>(first + s);
        const auto b = static_cast<std::uint16_t>(a + 1);
        if (up) {
            m.indices.insert(m.indices.end(), {center, b, a});
        } else {
            m.indices.insert(m.indices.end(), {center, a, b});
        }
    }
}

MeshData cylinder(const Detail& detail) {
    MeshData m;
    addRevolution(m, {{-1, 0.5f, 1, 0}, {1, 0.5f, 1, 0}}, detail);
    addDisc(m, 1, 0.5f, true, detail);
    addDisc(m, -1, 0.5f, false, detail);
    m.boundingRadius = std::sqrt(1.25f);
    m.halfExtents = glm::vec3(0.5f, 1, 0.5f);
    return m;
}

} // namespace

float widestAcross(MeshDetail level, float outlinePixels) {
    if (level == MeshDetail::Fine) return std::numeric_limits<float>::infinity();
    // A circle of radius r cut into n chords strays r (1 - cos(pi / n)) at each chord's middle.
    const float stray = 1 - std::cos(glm::pi<float>() / static_cast<float>(detailOf(level).segments));
    return 2 * outlinePixels / stray;
}

MeshData buildMesh(MeshShape shape, MeshDetail level) {
    const Detail& detail = detailOf(level);
    switch (shape) {
        case MeshShape::Box: return box();
        case MeshShape::Sphere: return sphere(detail);
        case MeshShape::Capsule: return capsule(detail);
        case MeshShape::Cylinder: return cylinder(detail);
        case MeshShape::Plane: return plane();
    }
    return box();
}

} // namespace platform::sdl
