// The loading screen: a fixed-length fade with a dotted label, however fast the next scene loads.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "world/LoadingCamera.h"

using namespace platform;

namespace {

TEST(LoadingCamera, FadesInOver151StepsWithADotEvery16) {
    testing_support::resetEngine();
    Time::targetFrameRate = 50;  // one fixed step per frame
    GameObject* o = Engine::create("Loading");
    auto* bg = Engine::create("Background")->addComponent<Image>();
    auto* label = Engine::create("Label")->addComponent<Text>();
    auto* loading = o->addComponent<LoadingCamera>();
    loading->bgimg.reset(bg);
    loading->txtLoading.reset(label);

    int steps = 0;
    std::vector<std::string> labels;
    while (loading->onload && steps < 400) {
        Engine::runFrames(1);
        ++steps;
        if (labels.empty() || labels.back() != label->text) labels.push_back(label->text);
    }
    EXPECT_EQ(steps, 151);
    EXPECT_EQ(loading->c, 1);
    EXPECT_EQ(bg->color, glm::vec4(1, 1, 1, 1));
    // 151 steps: the dots advance at steps 16, 32, ... 144.
    const std::vector<std::string> expected = {"Loading", "Loading.", "Loading..", "Loading...", "Loading",
                                               "Loading.", "Loading..", "Loading...", "Loading", "Loading."};
    EXPECT_EQ(labels, expected);
    Engine::shutdown();
}

} // namespace
