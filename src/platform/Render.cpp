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
    const std::string t = f.getString("lightType", "");
    if (t == "directional") type = LightType::Directional;
    else if (t == "point") type = LightType::Point;
    else if (!t.empty()) f.fail("lightType should be directional or point");
    color = glm::vec3(f.getColor("color", glm::vec4(color, 1)));
    intensity = f.getFloat("intensity", intensity);
    range = f.getFloat("range", range);
}

} // namespace platform
