#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

// The window shows the frame before the one being drawn, never the new one's view: without the
// presenter (as on 2 rasteriser threads), the next view is drawn into its buffer before the last
// frame is swapped to the window.
class ShownFrameTest : public WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("LP_NUM_THREADS")) oldThreads_ = old;
        if (*GetParam() != '\0') ::setenv("LP_NUM_THREADS", GetParam(), 1);
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        if (oldThreads_) ::setenv("LP_NUM_THREADS", oldThreads_->c_str(), 1);
        else ::unsetenv("LP_NUM_THREADS");
    }

private:
    std::optional<std::string> oldThreads_;
};

TEST_P(ShownFrameTest, TheWindowShowsTheFrameBeforeTheOneBeingDrawn) {
    Camera* camera = addCamera({0, 1, -5}, {0, 0, 0});
    camera->clearFlags = CameraClear::SolidColor;
    const glm::vec3 colours[] = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.8f, 0.2f}, {0.2f, 0.3f, 0.9f}, {0.9f, 0.9f, 0.2f}};
    for (size_t i = 0; i < std::size(colours); ++i) {
        camera->backgroundColor = glm::vec4(colours[i], 1);
        window->pumpEvents();
        Engine::frame(1.0f / 60);
        window->render();
        if (i == 0) continue;
        window->waitShown();
        const glm::vec3 shown = middleShownOnScreen();
        const glm::vec3& before = colours[i - 1];
        EXPECT_NEAR(shown.r, before.r, 0.02f) << "frame " << i;
        EXPECT_NEAR(shown.g, before.g, 0.02f) << "frame " << i;
        EXPECT_NEAR(shown.b, before.b, 0.02f) << "frame " << i;
    }
}

// "" leaves the machine's own threads (the presenter where they pay), "2" the swap from the game's thread.
INSTANTIATE_TEST_SUITE_P(RasterThreads, ShownFrameTest, ::testing::Values("", "2"));
