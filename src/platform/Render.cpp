/*
 * Loads mesh and light settings from fields, passing current values as fallbacks. It also keeps
 * one shared set of level zones. When the scene name changes, the old zones are emptied before the
 * game's hook describes new ones, and point lookups then search that list in order.
 */
#include "platform/Render.h"

#include <map>

#include "platform/Resources.h"

namespace platform {

void MeshRenderer::read(const FieldReader& f) {
    static const std::map<std::string, MeshShape> shapes = {
        {"box", MeshShape::Box},         {"sphere", MeshShape::Sphere}, {"capsule", MeshShape::Capsule},
        {"cylinder", MeshShape::Cylinder}, {"plane", MeshShape::Plane},
    };
    if (f.has("mesh")) {
        auto it = shapes.find(f.getString("mesh", ""));
        if (it == shapes.end()) f.fail("mesh should be box, sphere, capsule, cylinder or plane");
        mesh = it->second;
    }
    color = f.getColor("color", color);
    tint = f.getColor("tint", tint);
    unlit = f.getBool("unlit", unlit);
}

void Light::read(const FieldReader& f) {
    // A missing or empty lightType keeps the current type.
    const std::string t = f.getString("lightType", "");
    if (t == "directional") type = LightType::Directional;
    else if (t == "point") type = LightType::Point;
    else if (!t.empty()) f.fail("lightType should be directional or point");
    color = glm::vec3(f.getColor("color", glm::vec4(color, 1)));
    intensity = f.getFloat("intensity", intensity);
    range = f.getFloat("range", range);
}

int RenderZones::zoneAt(const glm::vec3& p) const {
    for (size_t i = 0; i < zones.size(); ++i) {
        const Zone& z = zones[i];
        // Bounds are inclusive, so zones may share a face: with x ranges 0..5 and 5..9, x = 5
        // gives the lower index.
        if (p.x >= z.min.x && p.x <= z.max.x && p.y >= z.min.y && p.y <= z.max.y && p.z >= z.min.z && p.z <= z.max.z) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RenderZones::set(std::vector<Zone> newZones, std::vector<Portal> newPortals) {
    zones = std::move(newZones);
    portals = std::move(newPortals);
    // Clearing passes through here too, so it also changes the generation.
    ++generation;
}

void RenderZones::refresh(const std::string& activeScene) {
    if (activeScene == scene) return;
    clear();
    // Stored before the hook runs, so the hook sees the new scene name.
    scene = activeScene;
    if (describe != nullptr) describe(*this);
}

RenderZones& RenderZones::current() {
    static RenderZones zones;
    return zones;
}

} // namespace platform
