// The replay file on its own: what is written comes back bit for bit, and every kind of damage
// is refused with the file, the line and the step named.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "autoplay/ReplayFile.h"

namespace {

// A plain step with no key held, no console line and no check, only the given frame time, eight
// bindings and a 1280 by 720 screen. The tests start their steps from it and then change the
// fields they want to see survive the file. A `dt` of 0 is as good as any other here, which the
// paused frame below relies on.
ReplayStep stepWith(float dt) {
    ReplayStep s;
    s.dt = dt;
    s.controls.bindings = {26, 22, 4, 7, 9, 20, 8, 41};
    s.controls.width = 1280;
    s.controls.height = 720;
    return s;
}

// Four steps go through `ReplayWriter` into one file and come back through `ReplayReader`, in
// order. They are chosen so that each follows a different one: input appears, partly ends, then is
// gone, so a value wrongly carried from one step to the next shows up as a mismatch.
TEST(ReplayFile, StepsComeBackExactly) {
    testing_support::TempDir dir;
    ReplayStart start;
    start.build = "abc";
    start.seed = 77;
    start.edition = 11;
    start.exec = "wait 3; status";
    // Quotes, a space and a closing newline: the header holds one entry a line, so a newline
    // written raw would cut this entry in two.
    start.prefs = "{\"a\": \"b c\"}\n";
    start.settings = "{\"bind.forward\": \"I\"}";
    // Compared exactly further down. A stream's usual six significant digits would turn this into
    // 1.7e+09 and lose the fraction.
    start.epoch = 1.7e9 + 0.123;
    std::vector<ReplayStep> steps;
    steps.push_back(stepWith(1.0f / 60));
    // Neither 1/60 nor 1/55 is exact in binary, so the frame time has to return with the same
    // bits; 1/60 stands in a step line as 3c888889, the float's bits in hex.
    ReplayStep keys = stepWith(1.0f / 55);
    keys.input.keys[static_cast<int>(platform::Key::W)] = true;
    keys.input.keysDown[static_cast<int>(platform::Key::W)] = true;
    keys.input.mouse = {0.1f, 719.99f};
    keys.input.buttons[0] = keys.input.buttonsDown[0] = true;
    keys.input.touches.push_back({1, platform::TouchPhase::Began, {812.25f, 324.5f}, {0, 0}});
    // A negative finger id, and a movement so small that six fixed decimals would print it as
    // 0.000000.
    keys.input.touches.push_back({-3, platform::TouchPhase::Moved, {1.5f, 2}, {-0.25f, 3e-7f}});
    // A space parts the fields of a step line and a percent sign starts an escape, so both have to
    // be escaped; left raw, the `%c` at the end would read as an escape cut short.
    keys.input.text = "a b%c";
    keys.console = {"fire manual", "goto_chapter 1"};
    // A key no fixed key stands for (bound in the settings), the mouse's movement, a game
    // controller half way through a press, and the controls beside the input.
    keys.input.scancodes[12] = keys.input.scancodesDown[12] = true;
    // The last scancode that fits: the damage test below has 512 refused.
    keys.input.scancodes[511] = true;
    keys.input.scancodesUp[96] = true;
    keys.input.mouseDelta = {-3.5f, 1e-3f};
    keys.input.padConnected = true;
    keys.input.padAxes = {0.25f, -1, 0, 0.999f, 0, 0.75f};
    keys.input.padButtons[static_cast<int>(platform::PadButton::Y)] = true;
    keys.input.padButtonsUp[static_cast<int>(platform::PadButton::DpadRight)] = true;
    keys.input.triggers[1] = keys.input.triggersDown[1] = true;
    // The fifth entry is negative, so the list of bindings must carry a sign.
    keys.controls.bindings = {12, 22, 4, 7, -1, 20, 8, 41};
    keys.controls.captured = true;
    keys.controls.device = static_cast<int>(platform::InputDevice::Pad);
    keys.controls.width = 1000;
    keys.controls.height = 562;
    // The top bit is set, so the value is beyond a signed 64-bit integer and must be read as
    // unsigned.
    keys.hash = 0xfedcba9876543210ull;
    steps.push_back(keys);
    ReplayStep after = keys;  // held keys stay, edges go
    after.input.keysDown = {};
    after.input.buttonsDown = {};
    after.input.touches.pop_back();
    after.input.mousePresent = false;
    after.input.wheel = -1.5f;
    after.input.scancodesDown = {};
    after.input.padConnected = false;  // pulled out: the press ends
    after.input.padButtons = {};
    after.input.triggers = {};
    after.input.triggersUp[1] = true;
    after.controls.width = 640;
    after.console.clear();
    // A step may have no check at all, and the one from the step before must not show up here.
    after.hash.reset();
    steps.push_back(after);
    steps.push_back(stepWith(0));  // a paused frame

    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(dir.file("run.replay"), start, error)) << error;
    for (const ReplayStep& s : steps) writer.write(s);
    // Closed before the reader opens the same path, so that no step is still waiting in a buffer.
    ASSERT_TRUE(writer.close(error)) << error;

    ReplayReader reader;
    ReplayStart read;
    ASSERT_TRUE(reader.open(dir.file("run.replay"), read, error)) << error;
    EXPECT_EQ(read.build, "abc");
    EXPECT_EQ(read.seed, 77u);
    EXPECT_EQ(read.edition, 11);
    EXPECT_EQ(read.exec, start.exec);
    EXPECT_EQ(read.prefs, start.prefs);
    EXPECT_EQ(read.epoch, start.epoch);
    EXPECT_EQ(read.settings, start.settings);
    for (size_t i = 0; i < steps.size(); ++i) {
        // A fresh step each time round, so nothing left from the step before can make a comparison
        // pass.
        ReplayStep got;
        ASSERT_TRUE(reader.next(got, error)) << "step " << i << ": " << error;
        const ReplayStep& want = steps[i];
        EXPECT_EQ(got.dt, want.dt) << i;
        EXPECT_EQ(got.input.keys, want.input.keys) << i;
        EXPECT_EQ(got.input.keysDown, want.input.keysDown) << i;
        EXPECT_EQ(got.input.buttons, want.input.buttons) << i;
        EXPECT_EQ(got.input.buttonsDown, want.input.buttonsDown) << i;
        EXPECT_EQ(got.input.mouse, want.input.mouse) << i;
        EXPECT_EQ(got.input.wheel, want.input.wheel) << i;
        EXPECT_EQ(got.input.mousePresent, want.input.mousePresent) << i;
        EXPECT_EQ(got.input.text, want.input.text) << i;
        EXPECT_EQ(got.input.scancodes, want.input.scancodes) << i;
        EXPECT_EQ(got.input.scancodesDown, want.input.scancodesDown) << i;
        EXPECT_EQ(got.input.scancodesUp, want.input.scancodesUp) << i;
        EXPECT_EQ(got.input.mouseDelta, want.input.mouseDelta) << i;
        EXPECT_EQ(got.input.padConnected, want.input.padConnected) << i;
        EXPECT_EQ(got.input.padAxes, want.input.padAxes) << i;
        EXPECT_EQ(got.input.padButtons, want.input.padButtons) << i;
        EXPECT_EQ(got.input.padButtonsUp, want.input.padButtonsUp) << i;
        EXPECT_EQ(got.input.triggers, want.input.triggers) << i;
        EXPECT_EQ(got.input.triggersDown, want.input.triggersDown) << i;
        EXPECT_EQ(got.input.triggersUp, want.input.triggersUp) << i;
        EXPECT_EQ(got.controls, want.controls) << i;
        // Stops the test on a mismatch, because the loop below uses one list's size to index both.
        ASSERT_EQ(got.input.touches.size(), want.input.touches.size()) << i;
        for (size_t t = 0; t < got.input.touches.size(); ++t) {
            EXPECT_EQ(got.input.touches[t].fingerId, want.input.touches[t].fingerId);
            EXPECT_EQ(got.input.touches[t].phase, want.input.touches[t].phase);
            EXPECT_EQ(got.input.touches[t].position, want.input.touches[t].position);
            EXPECT_EQ(got.input.touches[t].deltaPosition, want.input.touches[t].deltaPosition);
        }
        EXPECT_EQ(got.console, want.console) << i;
        EXPECT_EQ(got.hash, want.hash) << i;
    }
    ReplayStep none;
    // `next` returns false both at the end and on damage; only the error text tells them apart.
    EXPECT_FALSE(reader.next(none, error));
    EXPECT_EQ(error, "") << "a clean end is no error";
}

/// A good two-step file, then each damage and the words its message must hold.
TEST(ReplayFile, DamageIsRefusedNamingTheLineAndStep) {
    testing_support::TempDir dir;
    const std::string good =
        "cryptwake-replay 2\nbuild b\nversion 0.1.0\nseed 1\nedition 10\nlang \nscreen 1280 720\nepoch 0\nexec \nprefs \nsteps\n"
        "s 3c888889 k=1\nh 12ab\ns 3c888889\nend 2\n";
    struct Case {
        std::string name;
        std::string from, to;   // replace `from` in the good file by `to`
        std::string expect;     // part of the message
    };
    // An empty `to` deletes the text. With "seed 1" gone the `steps` line moves up from 11 to 10,
    // and the missing seed is reported there, once the header is complete. The negative frame time
    // bf800000 is -1.0 as float bits.
    const std::vector<Case> cases = {
        {"not a replay", "cryptwake-replay 2", "hello", "not a replay of this game"},
        {"a later format", "cryptwake-replay 2", "cryptwake-replay 3", "not a replay of this game"},
        {"the first format", "cryptwake-replay 2", "cryptwake-replay 1", "recorded by an older build of the game"},
        {"no seed", "seed 1\n", "", "line 10 (step 1): the header has no seed"},
        {"bad edition", "edition 10", "edition 12", "line 5 (step 1): the edition is not 10 or 11"},
        {"unknown header", "lang \n", "colour red\n", "line 6 (step 1): unknown header line 'colour'"},
        {"bad frame time", "s 3c888889 k=1", "s zz k=1", "line 12 (step 1): the frame time"},
        {"negative frame time", "s 3c888889 k=1", "s bf800000 k=1", "line 12 (step 1): the frame time"},
        {"a key this build lacks", "k=1", "k=ffffffff", "line 12 (step 1): the field k has a bad value"},
        {"unknown field", "k=1", "q=1", "line 12 (step 1): unknown field 'q'"},
        {"broken touch", "k=1", "t=2;1:0:0:0:0:0", "line 12 (step 1): the field t"},
        {"broken escape", "k=1", "c=fire%2", "line 12 (step 1): the field c"},
        {"a scancode past the last", "k=1", "sc=4,512", "line 12 (step 1): the field sc has a bad value"},
        {"a key list that is no list", "k=1", "sd=4,,5", "line 12 (step 1): the field sd"},
        {"pad axes short of six", "k=1", "pa=0,0,0", "line 12 (step 1): the field pa"},
        {"a pad button this build lacks", "k=1", "pb=10000,0,0", "line 12 (step 1): the field pb"},
        {"bindings short of eight", "k=1", "bd=26,22", "line 12 (step 1): the field bd"},
        {"a device past the last", "k=1", "dv=3", "line 12 (step 1): the field dv"},
        {"a screen of no size", "k=1", "sz=0,720", "line 12 (step 1): the field sz"},
        {"bad check", "h 12ab", "h xyz", "line 13 (step 1): the check"},
        {"a stray line", "s 3c888889\nend", "hello\nend", "line 14 (step 2): expected a step line"},
        {"cut short", "end 2\n", "", "(step 3): the file ends without its end line"},
        {"wrong count", "end 2", "end 5", "the end line counts 5 steps, the file holds 2"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const size_t at = text.find(c.from);
        // A `from` that no longer occurs in the good file would leave nothing to damage, and
        // `replace` would throw at `npos`.
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, c.from.size(), c.to);
        dir.write("bad.replay", text);
        ReplayReader reader;
        ReplayStart start;
        std::string error;
        bool ok = reader.open(dir.file("bad.replay"), start, error);
        ReplayStep step;
        // Header damage fails in `open`, step damage in `next`, so reading goes on until either
        // one refuses. A damaged file read to a clean end leaves the error empty, and the expected
        // words are then not found.
        while (ok && reader.next(step, error)) {
        }
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(dir.file("bad.replay")), std::string::npos) << c.name << " names the file: " << error;
    }
}

TEST(ReplayFile, EscapesKeepEveryByte) {
    // The literal is split before the `f` because `\x01f` would be read as the single byte 0x1f.
    const std::string all = "a b\tc\nd%e\x7f\x01" "f";
    const std::string token = replayEscape(all);
    // An escaped token must stay whole inside a step line: a space would end the field and a
    // newline the line.
    EXPECT_EQ(token.find(' '), std::string::npos);
    EXPECT_EQ(token.find('\n'), std::string::npos);
    std::string back;
    ASSERT_TRUE(replayUnescape(token, back));
    EXPECT_EQ(back, all);
    // An escape needs two hex digits after the percent sign: the first of these has one, the
    // second has none.
    EXPECT_FALSE(replayUnescape("%4", back));
    EXPECT_FALSE(replayUnescape("%zz", back));
}

} // namespace
