/*
 * Opens real windows in two special setups: an OpenGL ES context, and SDL's dummy sound driver.
 * Both tests start from a reset engine, open the window, build a little content, then run one
 * engine frame followed by one render. The first judges the captured picture, the second the play
 * position of a sound. Without a display both are skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "SdlTestSupport.h"
#include "TestSupport.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/sdl/Gl.h"

using namespace platform;
using namespace sdl_test;

// The renderer keeps to OpenGL ES 3.0 so phones can use it: its shaders must build there too.
TEST(GlesContext, ShadersBuildAndDrawUnderOpenGlEs3) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    testing_support::resetEngine();
    sdl::SdlFrontEnd window;
    // Both switches are set before opening, since that is when the context and the sound device
    // are chosen.
    window.useGles = true;
    window.useAudio = false;
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    std::string error;
    if (!window.open(options, &error)) {
        // Only a failure that mentions the context counts as a display without ES; any other error
        // fails the test.
        if (error.find("context") != std::string::npos) GTEST_SKIP() << "this display offers no ES 3.0: " << error;
        FAIL() << error;
    }
    ASSERT_TRUE(sdl::contextIsEs()) << "asked for ES, got desktop GL";
    Engine::renderSettings.sky = true;
    addCamera({0, 1, -5}, {0, 0, 0});
    addLight(LightType::Point, {0, 2, 0}, {0, 0, 0}, {1, 1, 1}, 1);
    addMesh(MeshShape::Sphere, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.2f, 0.2f, 1});
    addText(addCanvas(), {0.5f, 0.5f}, {0, -60}, {300, 40}, "ES <color=#00FF00>3.0</color>", 30);
    Engine::frame(1.0f / 60);
    window.render();
    const sdl::Capture shot = window.capture();
    // A blank frame would have a single colour; the shaded sphere and the text's smooth edges give
    // many.
    EXPECT_GT(distinctColors(shot), 50);
    Engine::shutdown();
}

// With a sound card the mixer, not the clock, moves the play position.
TEST(AudioDevice, QueuesTheMixAndDrivesThePlayPosition) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    testing_support::resetEngine();
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may no longer hold the old value once setenv changes
    // the variable. Later the pointer only tells whether the variable was set at all.
    const std::string saved = oldDriver != nullptr ? oldDriver : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that exists on every machine
    {
        // The window lives in its own block so that it is destroyed, and its device closed, before
        // the check that mixing has stopped.
        sdl::SdlFrontEnd window;
        WindowOptions options;
        options.width = 320;
        options.height = 180;
        std::string error;
        ASSERT_TRUE(window.open(options, &error)) << error;
        ASSERT_TRUE(window.audioOpen());
        EXPECT_TRUE(AudioSource::deviceMixing);

        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 8000;
        // 8000 samples at 8000 a second last far longer than the mixer may queue here, so the
        // source must still be playing at the end.
        clip->samples.assign(8000, 0.25f);  // one second
        AudioSource* source = Engine::create("speaker")->addComponent<AudioSource>();
        source->clip = clip;
        source->play();
        // With a zero step the clock can't move the source, so progress seen after the render
        // comes from the mixer.
        Engine::frame(0);  // no engine time passes
        window.render();
        EXPECT_GT(source->time(), 0.01) << "the mixer queued sound ahead and moved the clip on";
        EXPECT_LT(source->time(), 0.2);
        EXPECT_TRUE(source->isPlaying());
    }
    EXPECT_FALSE(AudioSource::deviceMixing) << "closing the device gives the clock back";
    // An unset variable is removed again rather than left empty, so later tests find the
    // environment as it was.
    if (oldDriver != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    Engine::shutdown();
}
