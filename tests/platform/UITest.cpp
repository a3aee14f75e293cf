/*
 * Checks the UI layer from layout to clicks: rects and canvas scale, hit testing, buttons driven
 * by touch and mouse, rich text, and the frame-by-frame states of Input. The UITest fixture loads
 * a small scene whose button reports to ClickTarget, so a click is proved by the argument that
 * arrives there. The canvas, rich text and input tests need no scene and work on the classes
 * directly. Input, Device and Canvas::uiScale are static, so values set by one test stay until
 * something resets them.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/UI.h"

using namespace platform;

namespace {

/// Counts the clicks a button sends to its target by name.
class ClickTarget : public Component {
public:
    const char* typeName() const override { return "ClickTarget"; }
    const Operations& operations() const override {
        // The button's "call" value is matched with this name, and its "argument" arrives as arg.
        static const Operations ops{{"hit", [](Component& self, const std::string& arg) {
                                         static_cast<ClickTarget&>(self).calls.push_back(arg);
                                     }}};
        return ops;
    }
    std::vector<std::string> calls;
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        // ClickTarget is registered and the file written before loadScene, since the scene names
        // the type.
        ComponentRegistry::add<ClickTarget>("ClickTarget");
        Resources::setAssetsDir(assets.path());
        Device::setScreenSize(1280, 720);
        // A full-screen panel with a button in its lower-left quarter, and a fire button on top of it.
        assets.write("scenes/ui.json", R"({"objects": [
          {"name": "Target", "id": "t", "components": [{"type": "ClickTarget"}]},
          {"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
            {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                            {"type": "Image", "raycastTarget": false}]},
            {"name": "Btn", "components": [{"type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "position": [100, 100], "size": [200, 100]},
                                          {"type": "Image"},
                                          {"type": "Button", "onClick": [{"target": "#t", "call": "hit", "argument": "go"}]}],
             "children": [{"name": "btnFire", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "pivot": [0, 0], "size": [0, 0]},
                                                             {"type": "Image"}]}]}
          ]}]})");
        Engine::loadScene("ui");
        Engine::runFrames(1);
        target = Engine::find("Target")->getComponent<ClickTarget>();
    }
    void TearDown() override { Engine::shutdown(); }
    testing_support::TempDir assets;
    ClickTarget* target = nullptr;
};

TEST_F(UITest, RectsFollowAnchorsPivotAndCanvasScale) {
    const Rect r = Engine::find("Btn")->getComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(r.x, 100);
    EXPECT_FLOAT_EQ(r.y, 100);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 100);
    // No frame runs after the resize, so screenRect has to take the new screen size into account
    // by itself.
    Device::setScreenSize(2560, 1440);  // twice the layout: everything doubles
    const Rect big = Engine::find("Btn")->getComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(big.x, 200);
    EXPECT_FLOAT_EQ(big.width, 400);
}

// The player's UI scale enlarges a canvas only as far as the window still holds the area its
// layout needs; below 1 it always shrinks; a canvas that declares no room stays at its fit.
TEST(CanvasScale, TheUiScaleGrowsAsFarAsTheWindowHoldsTheLayout) {
    struct Case {
        int width, height;
        float uiScale;
        glm::vec2 minimumSize;
        float expected;
    };
    // With room declared, the result is the fit times uiScale, capped by what the window holds. At
    // 1920x1080 and scale 2 the fit is 1.5, giving 3, but 1080 / 600 = 1.8 is the tighter cap. At
    // 1024x768 the width is tighter: 1024 / 1000 = 1.024. Without declared room, 720x1280 stays at
    // its fit of 720 / 1280 = 0.5625.
    const Case cases[] = {
        {1280, 720, 1, {1000, 600}, 1},       {1280, 720, 1.1f, {1000, 600}, 1.1f},
        {1280, 720, 2, {1000, 600}, 1.2f},    {1920, 1080, 2, {1000, 600}, 1.8f},
        {2560, 1080, 2, {1000, 600}, 1.8f},   {1024, 768, 2, {1000, 600}, 1.024f},
        {1280, 720, 0.75f, {1000, 600}, 0.75f}, {1280, 720, 2, {0, 0}, 1},
        {1920, 1080, 1.5f, {0, 0}, 1.5f},     {720, 1280, 2, {0, 0}, 0.5625f},
    };
    for (const Case& c : cases) {
        Device::setScreenSize(c.width, c.height);
        // A new Canvas for each case keeps minimumSize from carrying over; uiScale belongs to the
        // class and is set every time.
        Canvas canvas;
        canvas.minimumSize = c.minimumSize;
        Canvas::uiScale = c.uiScale;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4) << c.width << "x" << c.height << " at " << c.uiScale
                                                            << " holding " << c.minimumSize.x << "x" << c.minimumSize.y;
    }
    // Both values are shared by the whole process, so later tests would be measured at the last
    // case's scale and size without this.
    Canvas::uiScale = 1;
    Device::setScreenSize(1280, 720);
}

TEST_F(UITest, HitTestListsTopmostFirstAndSkipsNonTargets) {
    // The fire button covers the left half of Btn, x 100 to 200, so the point lies in both. The
    // child is drawn over its parent and therefore comes first.
    const std::vector<GameObject*> hits = UI::raycastAll({150, 150});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->name, "btnFire");
    EXPECT_EQ(hits[1]->name, "Btn");
    EXPECT_TRUE(UI::raycastAll({900, 600}).empty());  // only the panel, which is no target
}

TEST_F(UITest, TouchDownAndUpOnAButtonClicksItOnce) {
    // x 250 is in the right half of Btn, clear of the fire button. The same finger id must be used
    // for the release, and the frame in between lets the button see the press first.
    Input::touchDown(3, {250, 150});
    Engine::runFrames(1);
    Input::touchUp(3, {255, 152});
    Engine::runFrames(1);
    // Comparing the whole list checks the argument and also that the click came only once.
    EXPECT_EQ(target->calls, std::vector<std::string>{"go"});
}

TEST_F(UITest, ReleasingOutsideTheButtonDoesNotClick) {
    Input::setMousePosition({250, 150});
    Input::setMouseButton(0, true);
    Engine::runFrames(1);
    // The pointer leaves and the button goes up in the same frame, so the release position alone
    // decides that there is no click.
    Input::setMousePosition({900, 600});
    Input::setMouseButton(0, false);
    Engine::runFrames(1);
    EXPECT_TRUE(target->calls.empty());
}

TEST_F(UITest, HiddenWidgetsAreNotHit) {
    Engine::find("Btn")->setActive(false);
    // Both Btn and its child were hit at this point before, so an empty result shows that hiding a
    // parent hides its children too.
    EXPECT_TRUE(UI::raycastAll({150, 150}).empty());
}

TEST(RichText, ColourTagsSplitTheText) {
    const glm::vec4 white{1, 1, 1, 1};
    // The tags vanish from the output, the spaces beside them stay, and the colour returns to the
    // base colour after the closing tag.
    const std::vector<TextSpan> spans = parseRichText("+ 5 <color=#FF0000>Iron</color> ok", white);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, "+ 5 ");
    EXPECT_EQ(spans[1].text, "Iron");
    EXPECT_FLOAT_EQ(spans[1].color.r, 1);
    EXPECT_FLOAT_EQ(spans[1].color.g, 0);
    EXPECT_EQ(spans[2].text, " ok");
    EXPECT_EQ(spans[2].color, white);
    // A malformed tag stays as text; a stray closing tag too.
    const std::vector<TextSpan> odd = parseRichText("<color=#XYZ>a</color>", white);
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].text, "<color=#XYZ>a</color>");
}

TEST(InputModel, TouchPhasesAdvanceFrameByFrame) {
    // This test has no fixture, so it clears whatever input an earlier test left behind.
    Input::reset();
    Input::touchDown(1, {10, 10});
    // getTouch takes a position in the list of current touches, not the finger id, which is 1
    // here.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    Input::endFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    Input::touchMove(1, {30, 10});
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(20, 0));
    Input::endFrame();
    Input::touchUp(1, {30, 10});
    // A lifted finger can still be read as Ended in this frame; the next endFrame removes it.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    Input::endFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::setKey(Key::W, true);
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    Input::endFrame();
    // getKeyDown holds only for the frame of the press, while getKey holds as long as the key is
    // down.
    EXPECT_FALSE(Input::getKeyDown(Key::W));
    EXPECT_TRUE(Input::getKey(Key::W));
}

} // namespace
