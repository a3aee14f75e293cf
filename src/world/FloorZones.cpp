/*
 * Builds drawing zones from the names and meshes of the scene's top-level objects. One pass
 * measures the rooms and corridors, and a second reads the two room numbers out of each corridor's
 * name and makes a portal for each end. The order matters because portals refer to zones by their
 * index in the finished list. The output is written once, at the very end, so an early return
 * leaves it untouched.
 */
#include "world/FloorZones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>

#include "platform/Engine.h"

using platform::GameObject;
using platform::RenderZones;

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

/// The world box of a unit-box mesh under `o`'s transform (the floor's meshes are boxes, maybe
/// turned by quarter turns).
void growByMeshes(const GameObject& o, glm::vec3& lo, glm::vec3& hi) {
    if (o.getComponent<platform::MeshRenderer>() != nullptr) {
        const glm::mat4 m = o.transform().localToWorld();
        const glm::vec3 center(m[3]);
        glm::vec3 half(0);
        // Each matrix column is one box axis in world space, and half the sum of their absolute
        // values is the half size of the upright box around it. A 4 by 1 by 2 box turned a quarter
        // about y gives half sizes 1, 0.5 and 2.
        for (int a = 0; a < 3; ++a) half += glm::abs(glm::vec3(m[a])) * 0.5f;
        lo = glm::min(lo, center - half);
        hi = glm::max(hi, center + half);
    }
    // Children are visited even when the object has no mesh itself, so an empty parent still spans
    // what it holds.
    for (const auto& child : o.children()) growByMeshes(*child, lo, hi);
}

bool zoneOf(const GameObject& root, RenderZones::Zone& out) {
    // The box starts inside out so that the first mesh sets both corners. If it is still inverted
    // afterwards, no mesh was found and there is no zone.
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    growByMeshes(root, lo, hi);
    if (lo.x > hi.x) return false;
    out.name = root.name;
    out.min = lo;
    out.max = hi;
    return true;
}

// Returns an index, since that is what portals store, or -1; the first of equal names wins.
int zoneNamed(const std::vector<RenderZones::Zone>& zones, const std::string& name) {
    for (size_t i = 0; i < zones.size(); ++i) {
        if (zones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Looks at direct children only, so door markers must sit right under the corridor.
const GameObject* childNamed(const GameObject& o, const std::string& name) {
    for (const auto& child : o.children()) {
        if (child->name == name) return child.get();
    }
    return nullptr;
}

/// The opening at the end of the corridor's box that faces the door marker `door` (a point just
/// inside the room), across the corridor's whole width and height.
RenderZones::Portal doorway(const RenderZones::Zone& corridor, glm::vec3 door, glm::vec3 otherDoor) {
    // The corridor runs along the axis on which its doors lie further apart, with ties going to x.
    // For doors at x 2 and x 10 with equal z, the first gets the min.x face and the second the
    // max.x face.
    const bool alongX = std::fabs(door.x - otherDoor.x) >= std::fabs(door.z - otherDoor.z);
    RenderZones::Portal p;
    const float y0 = corridor.min.y;
    const float y1 = corridor.max.y;
    if (alongX) {
        const float x = door.x < otherDoor.x ? corridor.min.x : corridor.max.x;
        p.corners = {glm::vec3(x, y0, corridor.min.z), glm::vec3(x, y0, corridor.max.z), glm::vec3(x, y1, corridor.max.z),
                     glm::vec3(x, y1, corridor.min.z)};
    } else {
        const float z = door.z < otherDoor.z ? corridor.min.z : corridor.max.z;
        p.corners = {glm::vec3(corridor.min.x, y0, z), glm::vec3(corridor.max.x, y0, z), glm::vec3(corridor.max.x, y1, z),
                     glm::vec3(corridor.min.x, y1, z)};
    }
    return p;
}

} // namespace

void describeFloorZones(RenderZones& out) {
    std::vector<RenderZones::Zone> zones;
    std::vector<const GameObject*> corridors;
    // Rooms first: a point in a doorway's wall counts as the room's.
    for (const char* kind : {"Room_", "Corridor_"}) {
        for (GameObject* root : platform::Engine::roots()) {
            if (!startsWith(root->name, kind)) continue;
            RenderZones::Zone z;
            if (!zoneOf(*root, z)) continue;
            zones.push_back(z);
            if (kind[0] == 'C') corridors.push_back(root);
        }
    }
    std::vector<RenderZones::Portal> portals;
    for (const GameObject* c : corridors) {
        int a = -1;
        int b = -1;
        // "Corridor_3_4" yields 3 and 4; a name without two numbers is passed over.
        if (std::sscanf(c->name.c_str(), "Corridor_%d_%d", &a, &b) != 2) continue;
        const GameObject* doorA = childNamed(*c, "Door_" + std::to_string(a));
        const GameObject* doorB = childNamed(*c, "Door_" + std::to_string(b));
        const int self = zoneNamed(zones, c->name);
        const int roomA = zoneNamed(zones, "Room_" + std::to_string(a));
        const int roomB = zoneNamed(zones, "Room_" + std::to_string(b));
        // Both ends must resolve, or the corridor adds no doorway at all.
        if (doorA == nullptr || doorB == nullptr || self < 0 || roomA < 0 || roomB < 0) continue;
        const glm::vec3 pa = doorA->transform().position();
        const glm::vec3 pb = doorB->transform().position();
        RenderZones::Portal toA = doorway(zones[static_cast<size_t>(self)], pa, pb);
        toA.a = self;
        toA.b = roomA;
        // The markers are swapped, which selects the opposite face of the same box.
        RenderZones::Portal toB = doorway(zones[static_cast<size_t>(self)], pb, pa);
        toB.a = self;
        toB.b = roomB;
        portals.push_back(toA);
        portals.push_back(toB);
    }
    // Without doorways the zones would hide what can be seen: describe none.
    if (portals.empty()) return;
    out.set(std::move(zones), std::move(portals));
}
