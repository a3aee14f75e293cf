#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "app/Components.h"
#include "combat/GameActor.h"
#include "core/Root.h"
#include "core/SharedState.h"
#include "input/MouseControl.h"
#include "input/UIJoyStick.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"

namespace input_test {

/// Stands in for the game root: runs the player's step every fixed step, as the root does.
class ActorDriver : public platform::Component {
public:
    const char* typeName() const override { return "ActorDriver"; }
    void FixedUpdate() override {
        if (GameActor* a = Root::actor.get()) a->update();
    }
};

/// Counts the times a tap opened it, as a chest's own component would.
class ChestProbe : public platform::Component {
public:
    const char* typeName() const override { return "ChestProbe"; }
    const platform::Operations& operations() const override {
        static const platform::Operations ops{{"unlock", platform::Operations::call(&ChestProbe::unlock)}};
        return ops;
    }
    void unlock() { ++unlocks; }
    int unlocks = 0;
};

/// A 1280 x 720 screen, 50 frames a second, a fresh profile, and the game's components.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        registerGameComponents();
        platform::ComponentRegistry::add<ActorDriver>("ActorDriver");
        platform::ComponentRegistry::add<ChestProbe>("ChestProbe");
        platform::Input::reset();
        platform::Device::setScreenSize(1280, 720);
        platform::Time::targetFrameRate = 50;
        platform::Time::fixedDeltaTime = 0.02f;
        platform::Random::seed(7);
        SharedState::resetAll();
        StoreManager::actorInfo.sens = 0.3;  // effective sensitivity 1.0
    }
    void TearDown() override {
        platform::Engine::shutdown();
        platform::Input::reset();
        SharedState::resetAll();
    }

    /// Builds the objects of a scene-format text and puts them into the scene.
    std::vector<platform::GameObject*> add(const std::string& text) {
        std::vector<platform::GameObject*> out;
        for (auto& o : platform::Resources::buildObjects(nlohmann::json::parse(text), "test scene")) {
            out.push_back(platform::Engine::add(std::move(o)));
        }
        return out;
    }

    /// The player: a body with the movement controller, the camera with the touch look, no rigs.
    void addPlayer(const std::string& extra = "") {
        add(R"({"objects": [
            {"name": "Player", "id": "player",
             "components": [{"type": "GameActor", "fs": "#player"},
                            {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8,
                             "walkSpeed": 3}, {"type": "ActorDriver"}],
             "children": [{"name": "Cam", "tag": "MainCamera", "position": [0, 1.6, 0],
                           "components": [{"type": "Camera"}, {"type": "MouseControl"}]}]}
            )" + extra + "]}");
        actor = platform::Engine::find("Player")->getComponent<GameActor>();
        Root::actor.reset(actor);
        camera = platform::Engine::find("Cam")->getComponent<platform::Camera>();
        Root::mainCamera.reset(camera);
        platform::Engine::runFrames(1);  // starts
        look = MouseControl::inst;
        stick = UIJoyStick::inst;
    }

    /// The HUD's stick in the lower-left corner (rest point 130, 140, radius 90) and the fire button,
    /// to pass to `addPlayer`.
    static std::string hud() {
        return R"(, {"name": "GameUI", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
          "children": [
            {"name": "JoyStick",
             "components": [{"type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "size": [480, 400]},
                            {"type": "Image", "color": [1, 1, 1, 0]},
                            {"type": "UIJoyStick", "aim": "#aim", "bg": "#bg"}],
             "children": [
               {"name": "JoyBg", "id": "bg", "components": [{"type": "RectTransform", "anchor": [0, 0], "position": [130, 140], "size": [200, 200]},
                                         {"type": "Image", "raycastTarget": false}]},
               {"name": "JoyAim", "id": "aim", "components": [{"type": "RectTransform", "anchor": [0, 0], "position": [130, 140], "size": [90, 90]},
                                          {"type": "Image", "raycastTarget": false}]},
               {"name": "border", "components": [{"type": "RectTransform", "anchor": [0, 0], "position": [220, 140], "size": [2, 2]}]}
             ]},
            {"name": "btnFire",
             "components": [{"type": "RectTransform", "anchor": [1, 0], "position": [-160, 170], "size": [150, 150]},
                            {"type": "Image"},
                            {"type": "UIPointerBinding", "onDown": [{"target": "Player", "call": "shotBtnDown"}],
                             "onUp": [{"target": "Player", "call": "shotBtnUp"}]}]}
          ]})";
    }

    /// Frames of the mouse: pressed at `from`, moved by `step` pixels each frame `frames` times.
    void mouseDrag(glm::vec2 from, glm::vec2 step, int frames, bool release = true) {
        platform::Input::setMousePosition(from);
        platform::Input::setMouseButton(0, true);
        platform::Engine::runFrames(1);
        glm::vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            p += step;
            platform::Input::setMousePosition(p);
            platform::Engine::runFrames(1);
        }
        if (release) {
            platform::Input::setMouseButton(0, false);
            platform::Engine::runFrames(1);
        }
    }

    GameActor* actor = nullptr;
    platform::Camera* camera = nullptr;
    MouseControl* look = nullptr;
    UIJoyStick* stick = nullptr;
};

} // namespace input_test
