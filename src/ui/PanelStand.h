#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "platform/GameObject.h"

/// The stand of a bag or shop panel: the model shown (a gun, a pet) under `stageRoot`, turning
/// slowly, inside `stage` (the stand's camera and light, far from the world, drawn into the panel).
class PanelStand {
public:
    void read(const platform::FieldReader& f);

    /// Shows or hides the stand with its camera.
    void setShown(bool shown);
    /// Replaces the model with the prefab `resourcePath`, centred on the stand and sized so its
    /// longest side is `fitSize`; `prepare` runs on the built model before it wakes (a pet's show
    /// mode). None when it cannot be built.
    platform::GameObject* show(const std::string& resourcePath,
                               const std::function<void(platform::GameObject&)>& prepare = {});
    /// The box that holds the meshes of `model`, in its own space (its own placement left out).
    static void meshBounds(platform::GameObject& model, glm::vec3& lo, glm::vec3& hi);
    /// Removes the model.
    void clear();
    /// Turns the model by `seconds` of its turning speed.
    void turn(float seconds);

    platform::Ref<platform::GameObject> stageRoot;
    platform::Ref<platform::GameObject> stage;
    platform::Ref<platform::GameObject> model;
    float turnSpeed = 36;  // degrees per second
    float fitSize = 1;     // the model's longest side on the stand, world units
};
