// Text hung in the world: where the camera puts each line on the screen, how big, in what order,
// and which lines are left out.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/TextBillboard.h"

using namespace platform;

namespace {

class TextBillboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        Device::setScreenSize(1280, 720);
        GameObject* eye = Engine::create("Eye");
        camera = eye->addComponent<Camera>();
        camera->fieldOfView = 60;
    }
    void TearDown() override { Engine::shutdown(); }

    TextBillboard* label(const std::string& text, glm::vec3 at) {
        GameObject* o = Engine::create("Label " + text);
        o->transform().setPosition(at);
        auto* b = o->addComponent<TextBillboard>();
        b->text = text;
        b->height = 0.2f;
        return b;
    }
    std::vector<BillboardLabel> seen() const { return billboardLabels(*camera, 1280, 720); }
    Camera* camera = nullptr;
};

TEST_F(TextBillboardTest, ALineAheadSitsWhereItsPointFallsAndShrinksWithDistance) {
    label("near", {0, 0, 4});
    label("far", {1, 0.5f, 12});
    Engine::runFrames(1);
    const std::vector<BillboardLabel> all = seen();
    ASSERT_EQ(all.size(), 2u);
    // Farthest first, so the nearer line is drawn over it.
    EXPECT_EQ(all[0].spans.at(0).text, "far");
    EXPECT_EQ(all[1].spans.at(0).text, "near");
    EXPECT_NEAR(all[1].centre.x, 640, 0.5f);
    EXPECT_NEAR(all[1].centre.y, 360, 0.5f);
    EXPECT_GT(all[0].centre.x, 640);
    EXPECT_GT(all[0].centre.y, 360);
    // 0.2 tall at 4: 0.2 * 720 / (2 * 4 * tan 30) pixels; three times as far, a third.
    EXPECT_EQ(all[1].pixelSize, 31);
    EXPECT_EQ(all[0].pixelSize, 10);
}

TEST_F(TextBillboardTest, LinesBehindTooFarTooSmallOffScreenHiddenOrEmptyAreLeftOut) {
    label("behind", {0, 0, -3});
    label("past its distance", {0, 0, 40});
    label("", {0, 0, 5});
    label("off to the side", {60, 0, 5});
    TextBillboard* small = label("tiny", {0, 0, 6});
    small->height = 0.02f;
    TextBillboard* hidden = label("hidden", {0, 0, 6});
    Engine::runFrames(1);
    hidden->setEnabled(false);
    EXPECT_TRUE(seen().empty());
    hidden->setEnabled(true);
    EXPECT_EQ(seen().size(), 1u);
    hidden->gameObject().setActive(false);
    EXPECT_TRUE(seen().empty());
}

TEST_F(TextBillboardTest, ColourTagsKeepTheirColourAndTheSizeHasACeiling) {
    label("<color=#FF5858>Giant</color> walker", {0, 0, 0.6f});
    Engine::runFrames(1);
    const std::vector<BillboardLabel> all = seen();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].spans.size(), 2u);
    EXPECT_EQ(all[0].spans[0].text, "Giant");
    EXPECT_NEAR(all[0].spans[0].color.r, 1, 1e-3f);
    EXPECT_NEAR(all[0].spans[0].color.g, 0x58 / 255.0f, 1e-3f);
    EXPECT_EQ(all[0].pixelSize, kBillboardMaxPixels);
    // Above a close head, where the top edge would cut it, the line is left out.
    label("overhead", {0, 0.719f, 1.3f});  // its centre some 15 pixels below the top
    Engine::runFrames(1);
    for (const BillboardLabel& l : seen()) EXPECT_NE(l.spans.back().text, "overhead");
}

} // namespace
