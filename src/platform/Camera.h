#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace platform {

/// A ray in world units; `direction` has length 1.
struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

/// A view into the world. Cameras draw in `depth` order; a `DepthOnly` camera (the gun camera)
/// draws over what is already there after clearing depth. The screen effects apply to what this
/// camera drew.
class Camera : public Component {
public:
    const char* typeName() const override { return "Camera"; }
    void read(const FieldReader& f) override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 100;  // the view distance; fog ends here at the latest
    float depth = 0;
    CameraClear clearFlags = CameraClear::Sky;
    glm::vec4 backgroundColor{0, 0, 0, 1};
    unsigned cullingMask = 0xFFFFFFFFu;  // layers drawn: bit N for layer N
    bool grayscale = false;              // black-and-white screen effect
    glm::vec4 tint{1, 1, 1, 0};          // colour tint; alpha is its strength (0 none)
    /// When named, the camera draws into that picture (`targetSize` pixels) instead of the screen,
    /// and a `RawImage` widget of the same name shows it: a model on a stand inside a panel.
    std::string targetTexture;
    glm::ivec2 targetSize{512, 512};
    /// The picture is drawn again every this many frames and shown as it is in between (a slow
    /// turn on a stand needs no redraw every frame).
    int targetEvery = 1;

    /// The first enabled camera on an active object tagged "MainCamera".
    static Camera* main();
    /// Enabled cameras on active objects, lowest depth first.
    static std::vector<Camera*> allCameras();

    /// Aspect is the screen's width over height unless given.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    /// A ray from the eye through a screen point (pixels from the lower-left corner).
    Ray screenPointToRay(glm::vec2 screenPoint) const;
    /// Pixels from the lower-left corner, and z the distance in front of the camera (negative behind).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
};

} // namespace platform
