/*
 * Turns a camera's scene fields and its object's transform into view and projection matrices, and
 * converts between screen pixels and the world. The two pixel conversions do their own arithmetic
 * from the field of view and the screen's shape instead of inverting the matrices, so a change to
 * the projection has to be repeated in both. They measure against the device's screen, not against
 * `targetSize`.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace platform {

void Camera::read(const FieldReader& f) {
    fieldOfView = f.getFloat("fieldOfView", fieldOfView);
    nearClipPlane = f.getFloat("near", nearClipPlane);
    farClipPlane = f.getFloat("far", farClipPlane);
    depth = f.getFloat("depth", depth);
    const std::string clear = f.getString("clear", "");
    if (clear == "sky") clearFlags = CameraClear::Sky;
    else if (clear == "color") clearFlags = CameraClear::SolidColor;
    else if (clear == "depth") clearFlags = CameraClear::DepthOnly;
    else if (clear == "nothing") clearFlags = CameraClear::Nothing;
    else if (!clear.empty()) f.fail("clear should be sky, color, depth or nothing");
    backgroundColor = f.getColor("background", backgroundColor);
    cullingMask = f.getLayerMask("layers", cullingMask);
    grayscale = f.getBool("grayscale", grayscale);
    tint = f.getColor("tint", tint);
    targetTexture = f.getString("targetTexture", targetTexture);
    const glm::vec2 size = f.getVec2("targetSize", glm::vec2(targetSize));
    // The range is tested in negated form because a NaN side fails every comparison and so is
    // reported too. The cast that follows drops fractions: 512.7 becomes 512.
    if (!(size.x >= 1 && size.y >= 1 && size.x <= 4096 && size.y <= 4096)) f.fail("targetSize should be 1 to 4096 pixels a side");
    targetSize = glm::ivec2(size);
    targetEvery = f.getInt("targetEvery", targetEvery);
    if (targetEvery < 1) f.fail("targetEvery should be 1 or more");
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Engine::findComponents<Camera>()) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // The stable sort keeps cameras of equal depth in the order the engine listed them.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Searches the sorted list, so of several tagged cameras the one with the lowest depth wins. Null
// when there is none.
Camera* Camera::main() {
    for (Camera* c : allCameras()) {
        if (c->gameObject().tag == "MainCamera") return c;
    }
    return nullptr;
}

glm::mat4 Camera::viewMatrix() const {
    // World to camera space with the camera looking down -Z, as OpenGL expects: flip our +Z forward.
    const glm::mat4 world = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    // The inverse acts first and the flip last: a point 5 units ahead has local z 5 and leaves as
    // -5. The object's scale is left out of `world`, so it cannot stretch the view.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

namespace {
float screenAspect() {
    // A height of 0 counts as 1, which avoids a division by zero.
    return static_cast<float>(Device::screenWidth()) / static_cast<float>(std::max(1, Device::screenHeight()));
}
} // namespace

Ray Camera::screenPointToRay(glm::vec2 p) const {
    const float w = static_cast<float>(Device::screenWidth());
    const float h = static_cast<float>(Device::screenHeight());
    const float nx = (p.x / w) * 2 - 1;
    const float ny = (p.y / h) * 2 - 1;
    // Half the view's height at distance 1: about 0.577 for 60 degrees, so a point on the top edge
    // (ny = 1) gives a local direction with y 0.577 and z 1.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(nx * tanHalf * screenAspect(), ny * tanHalf, 1);
    Ray r;
    r.origin = transform().position();
    r.direction = glm::normalize(transform().rotation() * local);
    return r;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float w = static_cast<float>(Device::screenWidth());
    const float h = static_cast<float>(Device::screenHeight());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the eye has no projection and would divide by zero; it gets the screen
    // centre with z 0.
    if (std::fabs(local.z) < 1e-6f) return {w * 0.5f, h * 0.5f, 0};
    const float nx = local.x / (local.z * tanHalf * screenAspect());
    const float ny = local.y / (local.z * tanHalf);
    // Behind the camera the negative z mirrors both x and y, so callers need to look at z before
    // using the pixels.
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z};
}

} // namespace platform
