#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/sdl/OcclusionGrid.h"

using namespace platform;
using platform::sdl::OcclusionGrid;
using platform::sdl::OrientedBox;

namespace {

OrientedBox box(glm::vec3 center, glm::vec3 half) {
    OrientedBox b;
    b.center = center;
    b.extents = half;
    return b;
}

/// A 640x360 view from the origin down +z.
OcclusionGrid grid() {
    OcclusionGrid g;
    g.begin(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f) *
                glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)),
            640, 360);
    return g;
}

struct Case {
    const char* what;
    OrientedBox box;
    bool hidden;
};

} // namespace

// A wall 4 wide and 3 high, 0.2 thick, 5 ahead: what is wholly behind it is hidden, and anything
// that may show (beside it, before it, reaching into it, at the camera) is not.
TEST(OcclusionGrid, WhatIsWhollyBehindAWallIsHiddenAndNothingThatMayShow) {
    OcclusionGrid g = grid();
    g.addOccluder(box({0, 0, 5}, {2, 1.5f, 0.1f}));
    ASSERT_GT(g.coveredCells(), 0);
    const std::vector<Case> cases = {
        {"behind its middle", box({0, 0, 10}, {0.5f, 0.5f, 0.5f}), true},
        {"far behind, reaching up to its top", box({0, 1.5f, 20}, {0.5f, 1.4f, 0.5f}), true},
        {"in front of it", box({0, 0, 3}, {0.5f, 0.5f, 0.5f}), false},
        {"behind, peeking out past its side", box({2.3f, 0, 7}, {0.5f, 0.5f, 0.5f}), false},
        {"behind, but its front reaches into the wall", box({0, 0, 5.5f}, {0.5f, 0.5f, 0.45f}), false},
        {"straddling the camera", box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        {"off the screen behind the camera", box({0, 0, -10}, {0.5f, 0.5f, 0.5f}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(g.hidden(c.box), c.hidden) << c.what;
}

// The outline of a box seen at a slant still hides what is behind it; one reaching past the near
// plane or lying flat hides nothing.
TEST(OcclusionGrid, SlantedBoxesHideAndCutOrFlatOnesDoNot) {
    OcclusionGrid turned = grid();
    OrientedBox wall = box({0, 0, 6}, {2, 1.5f, 0.1f});
    const float c = 0.8f, s = 0.6f;  // turned about y
    wall.axes[0] = {c, 0, -s};
    wall.axes[2] = {s, 0, c};
    turned.addOccluder(wall);
    EXPECT_TRUE(turned.hidden(box({0, 0, 12}, {0.3f, 0.3f, 0.3f})));

    OcclusionGrid cut = grid();
    cut.addOccluder(box({0, 0, 0.5f}, {3, 3, 0.6f}));  // its front is behind the near plane
    EXPECT_EQ(cut.coveredCells(), 0);
    EXPECT_FALSE(cut.hidden(box({0, 0, 10}, {0.5f, 0.5f, 0.5f})));

    OcclusionGrid flat = grid();
    flat.addOccluder(sdl::innerBox(MeshShape::Plane, box({0, 0, 5}, {5, 0, 5})));
    EXPECT_EQ(flat.coveredCells(), 0) << "a plane is not drawn from below";
}

// Round meshes hide only with the box inside their coarsest cut: behind a sphere's middle is
// hidden, behind its rim is not (the rim is drawn thinner than the true sphere).
TEST(OcclusionGrid, RoundMeshesHideOnlyWithinTheirCoarsestCut) {
    const OrientedBox ball = box({0, 0, 4}, {1, 1, 1});
    OcclusionGrid g = grid();
    g.addOccluder(sdl::innerBox(MeshShape::Sphere, ball));
    EXPECT_TRUE(g.hidden(box({0, 0, 9}, {0.2f, 0.2f, 0.2f}))) << "behind the middle";
    EXPECT_FALSE(g.hidden(box({0, 2.0f, 8.5f}, {0.2f, 0.2f, 0.2f}))) << "behind the rim";

    const OrientedBox inner = sdl::innerBox(MeshShape::Capsule, box({0, 0, 4}, {0.5f, 1, 0.5f}));
    EXPECT_LE(inner.extents.y, 0.5f) << "only the straight middle of a capsule";
    EXPECT_LT(inner.extents.x, 0.5f);
    EXPECT_EQ(sdl::innerBox(MeshShape::Box, ball).extents, ball.extents) << "a box is all solid";
}
