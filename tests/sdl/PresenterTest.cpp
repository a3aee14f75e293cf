#include <gtest/gtest.h>

#include "ScreenReadback.h"
#include "SdlTestSupport.h"
#include "platform/Engine.h"

using namespace platform;
using namespace sdl_test;

using PresenterTest = WindowTest;

// On a software rasteriser the frames go to the window from a thread of their own: read back
// from the X display itself, the window shows each frame the game drew, in turn.
TEST_F(PresenterTest, TheWindowShowsEachFrameTheGameDrew) {
    Camera* camera = addCamera({0, 1, -5}, {0, 0, 0});
    camera->clearFlags = CameraClear::SolidColor;
    const glm::vec3 colours[] = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.8f, 0.2f}, {0.2f, 0.3f, 0.9f}};
    for (const glm::vec3& c : colours) {
        camera->backgroundColor = glm::vec4(c, 1);
        window->pumpEvents();
        Engine::frame(1.0f / 60);
        window->render();
        window->render();  // the frame before is shown as the next one is drawn
        window->waitShown();
        const glm::vec3 shown = middleShownOnScreen();
        EXPECT_NEAR(shown.r, c.r, 0.02f);
        EXPECT_NEAR(shown.g, c.g, 0.02f);
        EXPECT_NEAR(shown.b, c.b, 0.02f);
    }
}
