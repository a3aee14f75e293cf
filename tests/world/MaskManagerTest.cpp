// The hint overlay: the dark panels frame the element and one hand points at it from the centre side.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/DEF.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "world/MaskManager.h"

using namespace platform;

namespace {

// Builds a small HUD by hand, with an overlay, four panels, a frame, four hands and a button, and
// checks where MaskManager puts them when it is told to mask the button. The fixture wires the
// references before it runs the first frame, after which the overlay is expected to be hidden.
// Tests then call maskItem, run a frame where the layout matters, and read positions and sizes
// from the RectTransforms. The numbers depend on the 1280 by 720 screen set in SetUp.
class MaskManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        Device::setScreenSize(1280, 720);
        Time::targetFrameRate = 50;  // one fixed step per frame
        GameObject* hud = Engine::create("HUD");
        hud->addComponent<Canvas>();
        overlay = widget("Mask", hud);
        stretch(overlay);
        mask = overlay->addComponent<MaskManager>();
        mask->top.reset(image("Top"));
        mask->bot.reset(image("Bot"));
        mask->left.reset(image("Left"));
        mask->right.reset(image("Right"));
        mask->imgFrame.reset(image("Frame"));
        mask->handLT.reset(widget("HandLT", overlay));
        mask->handRT.reset(widget("HandRT", overlay));
        mask->handLB.reset(widget("HandLB", overlay));
        mask->handRB.reset(widget("HandRB", overlay));
        button = widget("Button", hud);
        button->addComponent<Image>();
        // The first frame runs only once the references are set, so the component finds them when
        // it starts. The first test relies on this frame having hidden the overlay.
        Engine::runFrames(1);
    }
    void TearDown() override { Engine::shutdown(); }

    static GameObject* widget(const std::string& name, GameObject* parent) {
        GameObject* o = Engine::create(name);
        o->setParent(parent, false);
        o->addComponent<RectTransform>();
        return o;
    }
    // Anchors in opposite corners with no extra size make the rect exactly as large as its parent.
    // The panel sums of 720 and 1280 hold only because the overlay fills the HUD this way.
    static void stretch(GameObject* o) {
        auto* rt = o->getComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    Image* image(const std::string& name) { return widget(name, overlay)->addComponent<Image>(); }
    static RectTransform& rect(GameObject* o) { return *o->getComponent<RectTransform>(); }
    // Gives the one hand that is switched on, or null when none is. A second active hand is
    // reported with EXPECT, because ASSERT cannot be used in a function that returns a value; the
    // last active one is then returned.
    GameObject* shownHand() const {
        GameObject* shown = nullptr;
        for (GameObject* h : {mask->handLT.get(), mask->handRT.get(), mask->handLB.get(), mask->handRB.get()}) {
            if (h->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "two hands";
                shown = h;
            }
        }
        return shown;
    }

    GameObject* overlay = nullptr;
    MaskManager* mask = nullptr;
    GameObject* button = nullptr;
};

TEST_F(MaskManagerTest, StartsHiddenAndClearResetsTheIntroFlags) {
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(MaskManager::onHint);
    EXPECT_EQ(MaskManager::inst, mask);
    // Both flags are raised by hand first, so the checks after clear() prove that it lowered them.
    DEF::ON_TREASURE_INTRO = true;
    DEF::ON_FORGOT_TEMPLE_INTRO = true;
    mask->maskItem(button, "unused");
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(MaskManager::onHint);
    mask->clear();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(MaskManager::onHint);
    EXPECT_FALSE(mask->item);
    EXPECT_FALSE(DEF::ON_TREASURE_INTRO);
    EXPECT_FALSE(DEF::ON_FORGOT_TEMPLE_INTRO);
}

TEST_F(MaskManagerTest, PanelsFrameTheElementAndTheHandPointsFromTheCentreSide) {
    // The hand lies towards the HUD's centre by half the element's size plus 45 on each axis. For
    // a 100 by 60 element that is 95 and 75, so at (300, 200) the hand is at (205, 125), and at
    // (-300, 200) it is at (-205, 125).
    struct Case {
        glm::vec2 position;  // of the element's centre from the HUD's centre
        const char* hand;
        glm::vec2 handAt;
    };
    const glm::vec2 size{100, 60};
    const std::vector<Case> cases = {
        {{0, 0}, "HandRT", {-95, -75}},      // exactly at the centre: upper right
        {{300, 200}, "HandRT", {205, 125}},  {{300, -200}, "HandRB", {205, -125}},
        {{-300, 200}, "HandLT", {-205, 125}}, {{-300, -200}, "HandLB", {-205, -125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        rect(button).anchoredPosition = c.position;
        rect(button).sizeDelta = size;
        mask->maskItem(button, "");
        Engine::runFrames(1);
        GameObject* hand = shownHand();
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->name, c.hand);
        EXPECT_NEAR(rect(hand).anchoredPosition.x, c.handAt.x, 0.01f);
        EXPECT_NEAR(rect(hand).anchoredPosition.y, c.handAt.y, 0.01f);
        // The frame sits on the element and the four panels cover the rest of the HUD.
        EXPECT_NEAR(rect(&mask->imgFrame->gameObject()).anchoredPosition.x, c.position.x, 0.01f);
        EXPECT_NEAR(rect(&mask->imgFrame->gameObject()).sizeDelta.y, size.y, 0.01f);
        const RectTransform& top = rect(&mask->top->gameObject());
        const RectTransform& bot = rect(&mask->bot->gameObject());
        const RectTransform& left = rect(&mask->left->gameObject());
        const RectTransform& right = rect(&mask->right->gameObject());
        // With the element at height 200 its edges are at 170 and 230. The top panel is then 360 -
        // 230 = 130 high and the bottom one 360 + 170 = 530, and 130 + 60 + 530 = 720.
        EXPECT_NEAR(top.sizeDelta.y + size.y + bot.sizeDelta.y, 720, 0.01f);
        EXPECT_NEAR(left.sizeDelta.x + size.x + right.sizeDelta.x, 1280, 0.01f);
        // Sizes that add up could still be misplaced, so the inner edges are checked too: the
        // lower edge of the top panel must meet the element's upper edge, and the left edge of the
        // right panel its right edge.
        EXPECT_NEAR(top.anchoredPosition.y - top.sizeDelta.y / 2, c.position.y + size.y / 2, 0.01f);
        EXPECT_NEAR(right.anchoredPosition.x - right.sizeDelta.x / 2, c.position.x + size.x / 2, 0.01f);
        EXPECT_TRUE(mask->top->gameObject().activeSelf());
    }
}

TEST_F(MaskManagerTest, HidePanelsHidesTheChildrenOfBothRoots) {
    GameObject* ui = Engine::create("UIItems");
    GameObject* pop = Engine::create("PopItems");
    GameObject* a = Engine::create("A");
    GameObject* b = Engine::create("B");
    a->setParent(ui);
    b->setParent(pop);
    mask->uiItemRoot.reset(ui);
    mask->popItemRoot.reset(pop);
    MaskManager::hidePanels();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The root itself must stay active; otherwise a child switched on again later would still not
    // be visible.
    EXPECT_TRUE(ui->activeSelf());
}

} // namespace
