#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/sdl/Meshes.h"

using platform::MeshShape;
using platform::sdl::buildMesh;
using platform::sdl::MeshData;
using platform::sdl::MeshDetail;

namespace {

struct ShapeCase {
    MeshShape shape;
    const char* name;
    glm::vec3 min;  // the unit size the engine documents
    glm::vec3 max;
};

const ShapeCase kShapes[] = {
    {MeshShape::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshShape::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshShape::Plane, "plane", {-5, 0, -5}, {5, 0, 5}},
};

const MeshDetail kDetails[] = {MeshDetail::Fine, MeshDetail::Medium, MeshDetail::Coarse, MeshDetail::Tiny,
                               MeshDetail::Least};

} // namespace

// Every detail level, as the renderer swaps them by size on the screen.
TEST(Meshes, UnitSizesMatchTheEngine) {
    for (const ShapeCase& c : kShapes) {
        for (const MeshDetail detail : kDetails) {
            const MeshData m = buildMesh(c.shape, detail);
            glm::vec3 lo(1e9f);
            glm::vec3 hi(-1e9f);
            for (const glm::vec3& p : m.positions) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                EXPECT_LE(glm::length(p), m.boundingRadius + 1e-4f) << c.name << " pokes out of its bounding sphere";
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(lo[axis], c.min[axis] - 1e-4f) << c.name << " axis " << axis;
                EXPECT_LE(hi[axis], c.max[axis] + 1e-4f) << c.name << " axis " << axis;
                // The coarse and least cuts (ten and six segments) miss the box's sides a little; the
                // others reach them.
                if (detail == MeshDetail::Coarse || detail == MeshDetail::Least) continue;
                EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << c.name << " axis " << axis;
                EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << c.name << " axis " << axis;
            }
        }
    }
}

// Back faces are culled, so a triangle wound the wrong way is a hole in the model.
TEST(Meshes, EveryTriangleFacesOutward) {
    for (const ShapeCase& c : kShapes) {
        for (const MeshDetail detail : kDetails) {
            const MeshData m = buildMesh(c.shape, detail);
            ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
            ASSERT_EQ(m.positions.size(), m.normals.size()) << c.name;
            int faces = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const glm::vec3 a = m.positions[m.indices[i]];
                const glm::vec3 b = m.positions[m.indices[i + 1]];
                const glm::vec3 d = m.positions[m.indices[i + 2]];
                const glm::vec3 n = glm::cross(b - a, d - a);
                // Every triangle covers something: one without area costs its setup for nothing.
                ASSERT_GT(glm::length(n), 1e-7f) << c.name << " triangle " << i / 3 << " has no area";
                ++faces;
                const glm::vec3 average =
                    m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
                EXPECT_GT(glm::dot(n, average), 0) << c.name << " triangle " << i / 3 << " is wound inwards";
                // And the stored normals point away from the centre (the plane's point up).
                const glm::vec3 centroid = (a + b + d) / 3.0f;
                const glm::vec3 outward = c.shape == MeshShape::Plane ? glm::vec3(0, 1, 0) : centroid;
                EXPECT_GT(glm::dot(average, outward), 0) << c.name << " triangle " << i / 3;
            }
            EXPECT_GT(faces, 0) << c.name;
        }
    }
}
