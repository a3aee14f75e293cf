// Keys by scancode and their names, rebinding, and the game controller's sticks and buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Input.h"
#include "platform/KeyNames.h"

using namespace platform;

namespace {

class InputActionsTest : public ::testing::Test {
protected:
    // Input is static state shared by the whole program, so it is reset before and after: a key
    // left held would otherwise reach the next test.
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    static int code(const char* name) { return KeyNames::scancode(name); }
};

TEST(KeyNamesTest, NamesAndScancodesGoBothWaysWhateverTheCaseOrSpaces) {
    for (int sc = 0; sc < KeyNames::SCANCODE_COUNT; ++sc) {
        const std::string name = KeyNames::name(sc);
        // Some scancodes have no name and are passed over; those that have one must lead back to
        // the same number.
        if (!name.empty()) {
            EXPECT_EQ(KeyNames::scancode(name), sc) << name;
        }
    }
    EXPECT_EQ(KeyNames::scancode("w"), 26);
    EXPECT_EQ(KeyNames::scancode("leftshift"), 225);
    EXPECT_EQ(KeyNames::scancode("LEFT SHIFT"), 225);
    EXPECT_EQ(KeyNames::scancode("Keypad 8"), 96);
    // Text that names no key gives -1, and a number outside the table gives an empty name, so
    // neither lookup needs a check first.
    EXPECT_EQ(KeyNames::scancode(""), -1);
    EXPECT_EQ(KeyNames::scancode("Hyper"), -1);
    EXPECT_EQ(KeyNames::name(-1), "");
    EXPECT_EQ(KeyNames::name(100000), "");
}

TEST_F(InputActionsTest, ARebindMovesTheActionToTheNewKeyAtOnce) {
    Input::setScancode(code("W"), true);
    EXPECT_TRUE(Input::getAction(Action::Forward));
    EXPECT_TRUE(Input::getActionDown(Action::Forward));
    Input::bind(Action::Forward, code("Up"));
    // W is still held down here. The action follows its binding, so it ends without the key being
    // let go.
    EXPECT_FALSE(Input::getAction(Action::Forward)) << "W no longer walks";
    Input::setScancode(code("Up"), true);
    EXPECT_TRUE(Input::getAction(Action::Forward));
    Input::endFrame();
    // The end of the frame clears the edge but not the held state: pressed is true for one frame,
    // held until the release.
    EXPECT_FALSE(Input::getActionDown(Action::Forward));
    Input::setScancode(code("Up"), false);
    EXPECT_TRUE(Input::getActionUp(Action::Forward));
    EXPECT_TRUE(Input::getKey(Key::W)) << "the fixed key model still sees W held";
}

TEST_F(InputActionsTest, TheWindowsOwnKeysAndNonsenseCannotBeBound) {
    for (const char* reserved : {"`", "F3", "F11", "F12"}) {
        Input::bind(Action::Fire, code(reserved));
        EXPECT_EQ(Input::binding(Action::Fire), -1) << reserved;
    }
    Input::bind(Action::Fire, 100000);
    EXPECT_EQ(Input::binding(Action::Fire), -1);
    // Count stands one past the last action and is also what a name that is not found turns into,
    // so bind can be handed it and has to ignore it.
    Input::bind(Action::Count, code("G"));  // no such action: nothing happens
    EXPECT_EQ(Input::actionFromName("jump"), Action::Count);
    EXPECT_EQ(Input::actionFromName("switchgun"), Action::SwitchGun);
}

TEST_F(InputActionsTest, TheKeypadEnterIsReturnAndTheFirstKeyPressedIsReported) {
    EXPECT_EQ(Input::scancodePressed(), -1);
    Input::setScancode(code("Keypad Enter"), true);
    EXPECT_TRUE(Input::getKeyDown(Key::Return));
    // Two keys mean Return, but the scancode still tells which was pressed, which a rebinding
    // screen needs.
    EXPECT_EQ(Input::scancodePressed(), code("Keypad Enter"));
    Input::endFrame();
    EXPECT_EQ(Input::scancodePressed(), -1) << "a held key is not pressed again";
}

TEST_F(InputActionsTest, PadSticksHaveADeadZoneAndReachFull) {
    Input::setPadConnected(true);
    struct Case {
        float raw;
        float seen;
    };
    // The dead zone ends at 0.2 and the rest is stretched to the full range: 0.6 becomes (0.6 -
    // 0.2) / 0.8 = 0.5. The sign is kept, and there is no jump at the edge.
    for (const Case& c : std::vector<Case>{{0.1f, 0}, {-0.19f, 0}, {0.2f, 0}, {0.6f, 0.5f}, {1, 1}, {-1, -1}}) {
        Input::setPadAxis(PadAxis::LeftX, c.raw);
        EXPECT_NEAR(Input::padStick(false).x, c.seen, 1e-5) << c.raw;
    }
    Input::setPadAxis(PadAxis::LeftY, -1);  // pushed away from the player
    EXPECT_FLOAT_EQ(Input::padStick(false).y, 1) << "up is positive in the game";
    // Not a number has to read as 0, since it would spread through any sum it enters.
    Input::setPadAxis(PadAxis::RightX, std::nanf(""));
    EXPECT_FLOAT_EQ(Input::padStick(true).x, 0);
}

TEST_F(InputActionsTest, TheTriggerFiresWithEdgesAndAPadPulledOutLetsGo) {
    Input::setPadAxis(PadAxis::TriggerRight, 1);
    EXPECT_FALSE(Input::getAction(Action::Fire)) << "no pad connected";
    Input::setPadConnected(true);
    Input::setPadAxis(PadAxis::TriggerRight, 0.4f);
    EXPECT_FALSE(Input::getAction(Action::Fire));
    // The trigger is analogue, but the action is on or off: 0.4 is too little and 0.9 is enough,
    // and crossing between them makes the pressed edge.
    Input::setPadAxis(PadAxis::TriggerRight, 0.9f);
    EXPECT_TRUE(Input::getActionDown(Action::Fire));
    Input::endFrame();
    EXPECT_TRUE(Input::getAction(Action::Fire));
    Input::setPadButton(PadButton::Y, true);
    EXPECT_TRUE(Input::getActionDown(Action::SwitchGun));
    // Neither the trigger nor the button was let go. Unplugging has to do it for them, or the game
    // would go on firing.
    Input::setPadConnected(false);
    EXPECT_FALSE(Input::getAction(Action::Fire));
    EXPECT_TRUE(Input::getActionUp(Action::Fire)) << "the game sees the fire let go";
    EXPECT_FALSE(Input::getPadButton(PadButton::Y));
}

} // namespace
