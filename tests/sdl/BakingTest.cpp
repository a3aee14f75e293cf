/*
 * Checks the geometry and light that baking produces. buildMesh gives a unit shape, a BakeItem
 * places it with its model matrix, and bakeItem turns both into world-space vertices with light,
 * whose normals, winding and brightness the tests examine. hiddenFaces works out beforehand which
 * box faces are covered and returns one bit mask per item; bakeItem leaves out the faces named in
 * an item's mask.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/Baking.h"

using namespace platform;
using namespace platform::sdl;

namespace {

/// A wall 10 wide, 4.5 tall and 0.4 thick whose front face is the plane z = 0, facing -z.
BakeItem wall() {
    BakeItem w;
    // Scaling applies first, then the move: the unit box spans -0.2 to 0.2 in z after scaling and
    // 0 to 0.4 after the shift, which puts the front on z = 0 and the foot on y = 0.
    w.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, 2.25f, 0.2f)), glm::vec3(10, 4.5f, 0.4f));
    w.color = {0.5f, 0.4f, 0.3f, 1};
    return w;
}

struct Face {
    int vertices = 0;
    float brightest = 0;
    // Starts above any real light so that the first match replaces it. With no match it stays 1e9
    // and vertices stays 0.
    float darkest = 1e9f;
};

Face faceFacing(const BakedMesh& m, glm::vec3 normal) {
    Face f;
    for (const BakedVertex& v : m.vertices) {
        // A dot product of 0.99 allows about 8 degrees between the two unit normals, enough for
        // rounding but not for a neighbouring face.
        if (glm::dot(v.normal, normal) < 0.99f) continue;
        ++f.vertices;
        f.brightest = std::max(f.brightest, v.light.r);
        f.darkest = std::min(f.darkest, v.light.r);
    }
    return f;
}

} // namespace

TEST(Baking, TorchPoolShowsOnTheWallItFacesAndNotBehindIt) {
    const MeshData unit = buildMesh(MeshShape::Box);
    BakeSky sky;
    sky.ambient = glm::vec3(0.1f);
    const std::vector<BakeLight> torch = {{{0, 2.5f, -0.6f}, 9, glm::vec3(1)}};
    BakedMesh m;
    bakeItem(wall(), unit, sky, torch, m);

    const Face front = faceFacing(m, {0, 0, -1});
    EXPECT_GT(front.vertices, 100) << "the lit face is cut finely near the light";
    // Right behind the light: ambient plus nearly all of it; the far corners get little.
    EXPECT_GT(front.brightest, 1.0f);
    // Ambient alone is 0.1, so the corners get less than 0.1 from the light.
    EXPECT_LT(front.darkest, 0.2f);
    const Face back = faceFacing(m, {0, 0, 1});
    EXPECT_EQ(back.vertices, 4) << "a face the light is behind stays one quad";
    // Exactly the ambient light: nothing of the torch comes through the wall.
    EXPECT_FLOAT_EQ(back.brightest, 0.1f);
    // Every triangle winds counter-clockwise seen from where its normal points.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const BakedVertex& a = m.vertices[m.indices[i]];
        const BakedVertex& b = m.vertices[m.indices[i + 1]];
        const BakedVertex& c = m.vertices[m.indices[i + 2]];
        // The cross product of two edges points to the side from which the triangle looks
        // counter-clockwise, so it must agree with the normal.
        ASSERT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0) << i;
    }
}

TEST(Baking, MirroredAndRoundShapesKeepOutwardWindingAndUnlitGlowStaysItsColour) {
    BakeSky sky;
    const std::vector<BakeLight> lamp = {{{0, 3, 0}, 6, glm::vec3(1)}};
    BakeItem flame;
    flame.shape = MeshShape::Sphere;
    flame.unlit = true;
    // The negative x scale mirrors the sphere, which would turn every triangle inside out unless
    // baking swaps the winding back.
    flame.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, 1, 0)), glm::vec3(-0.3f, 0.3f, 0.3f));
    BakedMesh m;
    bakeItem(flame, buildMesh(MeshShape::Sphere), sky, lamp, m);
    ASSERT_FALSE(m.indices.empty());
    for (const BakedVertex& v : m.vertices) EXPECT_EQ(v.light, glm::vec4(1, 1, 1, 0));
    int outward = 0;
    int triangles = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].position;
        const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
        const glm::vec3 c = m.vertices[m.indices[i + 2]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-9f) continue;  // the poles' slivers
        ++triangles;
        // Compares the triangle's direction with the line from the sphere's centre, (0, 1, 0), to
        // the triangle's middle. The comparison adds 1 for each one facing outwards.
        outward += glm::dot(n, (a + b + c) / 3.0f - glm::vec3(0, 1, 0)) > 0;
    }
    EXPECT_EQ(outward, triangles) << "a mirrored scale turns the triangles back outwards";
}

namespace {

BakeItem box(glm::vec3 center, glm::vec3 size, float yawDegrees = 0) {
    BakeItem b;
    glm::mat4 m = glm::translate(glm::mat4(1), center);
    // The turn sits between move and scale, so the box is sized along its own axes, then turned
    // about its centre, then placed.
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    b.model = glm::scale(m, size);
    return b;
}

constexpr std::uint32_t kTop = 1u << 2;  // the unit box's faces: +x, -x, +y, -y, +z, -z
constexpr std::uint32_t kBottom = 1u << 3;

} // namespace

// A face is left out only where another box's face covers all of it, flush and facing it.
TEST(Baking, OnlyFacesWhollyCoveredByAnotherBoxAreLeftOut) {
    MeshData units[5];
    // Indexed by the numeric value of MeshShape, so the array has to follow the enum's order.
    for (int s = 0; s < 5; ++s) units[s] = buildMesh(static_cast<MeshShape>(s));
    const BakeItem floor = box({0, -0.2f, 0}, {10, 0.4f, 10});  // its top at y = 0
    BakeItem mat = box({1, 0, 1}, {1, 1, 1});
    mat.shape = MeshShape::Plane;
    mat.model = glm::scale(glm::translate(glm::mat4(1), {1, 0, 1}), {0.1f, 1, 0.1f});
    struct Case {
        const char* what;
        BakeItem other;
        // Covering need not be mutual: a wall's foot vanishes into the floor, but the floor's top
        // shows around the wall and stays.
        std::uint32_t floorHidden, otherHidden;
    };
    // The floor spans y from -0.4 to 0. A 4.5 tall wall centred at 2.25 stands flush at 0, while
    // at 2.26 it leaves a gap of 0.01. Centred at x = 4.9 and 0.4 thick, it reaches 5.1, past the
    // floor's edge at 5. The small box below has its top at -0.9 + 0.5 = -0.4, flush with the
    // floor's underside.
    const Case cases[] = {
        {"a wall standing on it", box({0, 2.25f, 0}, {0.4f, 4.5f, 6}), 0, kBottom},
        {"a turned pillar standing on it", box({-2, 1, 3}, {0.7f, 2, 0.7f}, 37), 0, kBottom},
        {"a wall hanging past its edge", box({4.9f, 2.25f, 0}, {0.4f, 4.5f, 6}), 0, 0},
        {"a wall a centimetre above it", box({0, 2.26f, 0}, {0.4f, 4.5f, 6}), 0, 0},
        {"a plane lying on it", mat, 0, 0},
        {"a smaller box under it", box({0, -0.9f, 0}, {2, 1, 2}), 0, kTop},
        {"the same slab under it", box({0, -0.6f, 0}, {10, 0.4f, 10}), kBottom, kTop},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> hidden = hiddenFaces({floor, c.other}, units);
        ASSERT_EQ(hidden.size(), 2u);
        EXPECT_EQ(hidden[0], c.floorHidden) << c.what << ": the floor";
        EXPECT_EQ(hidden[1], c.otherHidden) << c.what;
    }
    // With no height, its top and bottom lie in the same plane, but an item is not measured
    // against itself.
    EXPECT_EQ(hiddenFaces({box({0, 0, 0}, {2, 0, 2})}, units)[0], 0u) << "a flat box does not hide its own faces";

    BakeItem wall = cases[0].other;
    wall.hiddenFaces = kBottom;
    BakedMesh m;
    bakeItem(wall, units[0], BakeSky{}, {}, m);
    // Without lights the faces are not subdivided, so each remaining one has two triangles, or 6
    // indices: 30 in all.
    EXPECT_EQ(m.indices.size(), 5u * 6) << "five faces of two triangles";
    EXPECT_EQ(faceFacing(m, {0, -1, 0}).vertices, 0) << "and none of them the foot";
}
