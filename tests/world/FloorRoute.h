#pragma once
// Walks through a generated tomb floor the way a player would: door to door through the rooms.
// Each room is an object "Room_N" whose "Floor" child spans it; each corridor an object
// "Corridor_A_B" with the children "Door_A" and "Door_B" just inside the two rooms.
#include <deque>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace floor_route {

struct Room {
    int index = 0;
    glm::vec3 center{0, 0, 0};
    glm::vec2 half{0, 0};  // half the floor's extent along x and z
};

struct Corridor {
    int a = 0;
    int b = 0;
    glm::vec3 doorA{0, 0, 0};
    glm::vec3 doorB{0, 0, 0};
};

struct Floor {
    std::vector<Room> rooms;
    std::vector<Corridor> corridors;
};

/// The rooms and corridors of the loaded scene.
inline Floor readFloor() {
    Floor floor;
    for (platform::GameObject* top : platform::Engine::roots()) {
        const std::string& n = top->name;
        if (n.rfind("Room_", 0) == 0) {
            platform::GameObject* ground = top->find("Floor");
            if (ground == nullptr) continue;
            Room r;
            r.index = std::stoi(n.substr(5));
            r.center = top->transform().position();
            r.half = {ground->transform().localScale.x / 2, ground->transform().localScale.z / 2};
            floor.rooms.push_back(r);
        } else if (n.rfind("Corridor_", 0) == 0) {
            const size_t split = n.find('_', 9);
            if (split == std::string::npos) continue;
            Corridor c;
            c.a = std::stoi(n.substr(9, split - 9));
            c.b = std::stoi(n.substr(split + 1));
            platform::GameObject* da = top->find("Door_" + std::to_string(c.a));
            platform::GameObject* db = top->find("Door_" + std::to_string(c.b));
            if (da == nullptr || db == nullptr) continue;
            c.doorA = da->transform().position();
            c.doorB = db->transform().position();
            floor.corridors.push_back(c);
        }
    }
    return floor;
}

/// The room whose floor holds `p`, or -1.
inline int roomAt(const Floor& floor, const glm::vec3& p) {
    for (const Room& r : floor.rooms) {
        if (std::abs(p.x - r.center.x) <= r.half.x && std::abs(p.z - r.center.z) <= r.half.y) return r.index;
    }
    return -1;
}

/// Waypoints from `from` to `to`: the doors on the way, then `to`. Empty when either point is in
/// no room or no corridors join their rooms.
inline std::vector<glm::vec3> route(const Floor& floor, const glm::vec3& from, const glm::vec3& to) {
    const int start = roomAt(floor, from);
    const int goal = roomAt(floor, to);
    if (start < 0 || goal < 0) return {};
    // Breadth first over the rooms; `via` holds how each room was reached.
    std::map<int, std::pair<int, const Corridor*>> via{{start, {-1, nullptr}}};
    std::deque<int> open{start};
    while (!open.empty() && via.count(goal) == 0) {
        const int r = open.front();
        open.pop_front();
        for (const Corridor& c : floor.corridors) {
            const int other = c.a == r ? c.b : (c.b == r ? c.a : -1);
            if (other < 0 || via.count(other) != 0) continue;
            via[other] = {r, &c};
            open.push_back(other);
        }
    }
    if (via.count(goal) == 0) return {};
    std::vector<glm::vec3> points{to};
    for (int r = goal; r != start;) {
        const auto& [prev, c] = via[r];
        const bool forward = c->a == prev;
        points.push_back(forward ? c->doorB : c->doorA);
        points.push_back(forward ? c->doorA : c->doorB);
        r = prev;
    }
    return {points.rbegin(), points.rend()};
}

/// The heading on the ground from `from` toward `to` (length 1; straight ahead when they meet).
inline glm::vec3 headingTo(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    d.y = 0;
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : glm::vec3(0, 0, 1);
}

/// Yaw in degrees (0 looks along +Z, 90 along +X) of a ground heading.
inline float yawOf(const glm::vec3& heading) { return glm::degrees(std::atan2(heading.x, heading.z)); }

} // namespace floor_route
