#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/ZoneCulling.h"

using namespace platform;
using platform::sdl::visibleZones;

namespace {

/// Rooms A (x -10..0) and B (x 4..14), 10 deep along z, joined by a corridor x 0..4 at z -1.5..1.5,
/// whose two ends are the doorways; a third room C off to the side, reached from nothing.
RenderZones floor() {
    RenderZones z;
    z.zones = {{"A", {-10, 0, -5}, {0, 4, 5}}, {"B", {4, 0, -5}, {14, 4, 5}}, {"C", {-10, 0, 20}, {0, 4, 30}},
               {"AB", {0, 0, -1.5f}, {4, 3, 1.5f}}};
    auto door = [](float x, int a, int b) {
        RenderZones::Portal p;
        p.a = a;
        p.b = b;
        p.corners = {glm::vec3(x, 0, -1.5f), glm::vec3(x, 0, 1.5f), glm::vec3(x, 3, 1.5f), glm::vec3(x, 3, -1.5f)};
        return p;
    };
    z.portals = {door(0, 3, 0), door(4, 3, 1)};
    return z;
}

glm::mat4 looking(glm::vec3 eye, glm::vec3 at) {
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f) * glm::lookAt(eye, at, {0, 1, 0});
}

struct ViewCase {
    const char* what;
    glm::vec3 eye;
    glm::vec3 at;
    std::vector<char> expected;  // A, B, C, AB; empty: no culling by zone
};

} // namespace

TEST(ZoneCulling, DoorwaysInViewLeadOnAndOthersHide) {
    const RenderZones zones = floor();
    const std::vector<ViewCase> cases = {
        {"through both doorways", {-8, 1.7f, 0}, {10, 1.7f, 0}, {1, 1, 0, 1}},
        {"back to the doorway", {-8, 1.7f, 0}, {-20, 1.7f, 0}, {1, 0, 0, 0}},
        {"doorway seen at a slant: the corridor, not room B out of line beyond it", {-2, 1.7f, 4.5f}, {-2, 1.7f, -5},
         {1, 0, 0, 1}},
        {"standing in the doorway", {0, 1.7f, 0}, {0, 1.7f, 5}, {1, 1, 0, 1}},
        {"in the corridor looking back", {2, 1.7f, 0}, {-10, 1.7f, 0}, {1, 0, 0, 1}},
        {"outside every zone", {-5, 10, 50}, {0, 0, 0}, {}},
    };
    for (const ViewCase& c : cases) {
        EXPECT_EQ(visibleZones(zones, c.eye, looking(c.eye, c.at)), c.expected) << c.what;
    }
    EXPECT_TRUE(visibleZones(RenderZones{}, {0, 0, 0}, looking({0, 0, 0}, {0, 0, 1})).empty()) << "no zones";
}
