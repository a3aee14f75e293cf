/*
 * Drives a ScrollList through a scene built in SetUp and checks its layout, scrolling, hit testing
 * and taps. The pointer tests set state on Input, run a frame so the engine acts on it, then read
 * the scroll offset or the taps that TapTarget recorded. Engine, Input, Device and Resources are
 * static and shared, so SetUp resets the engine before loading and TearDown shuts it down. Screen
 * y grows upwards, while the scroll offset grows towards the end of the content.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/ScrollList.h"
#include "platform/UI.h"

using namespace platform;

namespace {

/// Remembers which cell was tapped.
class TapTarget : public Component {
public:
    const char* typeName() const override { return "TapTarget"; }
    const Operations& operations() const override {
        // The scene's onClick entries reach this lambda by the name "tap"; the downcast holds
        // because the table is handed out by TapTarget itself.
        static const Operations ops{{"tap", [](Component& self, const std::string& arg) {
                                         static_cast<TapTarget&>(self).taps.push_back(arg);
                                     }}};
        return ops;
    }
    std::vector<std::string> taps;
};

// A 400x300 list at (100, 100) holding 84 cells of 100x100 with 10 between them and 10 around:
// three to a row, 28 rows, 2 and a bit showing.
class ScrollListTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        // The component type is registered and the scene file written before loadScene, which
        // needs both to build the Target object.
        ComponentRegistry::add<TapTarget>("TapTarget");
        Resources::setAssetsDir(assets.path());
        Device::setScreenSize(1280, 720);
        std::string cells;
        for (int i = 0; i < 84; ++i) {
            if (i > 0) cells += ",";
            // The raw string is closed and reopened around the index, so cell 4 gets the name "c4"
            // and the tap argument "4"; a recorded tap therefore tells which cell was hit.
            cells += R"({"name": "c)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "#t", "call": "tap", "argument": ")" + std::to_string(i) + R"("}]}]})";
        }
        assets.write("scenes/list.json", R"({"objects": [
          {"name": "Target", "id": "t", "components": [{"type": "TapTarget"}]},
          {"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
            {"name": "List", "components": [{"type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "position": [100, 100], "size": [400, 300]},
                                            {"type": "Image"},
                                            {"type": "ScrollList", "cellSize": [100, 100], "spacing": [10, 10], "padding": 10}],
             "children": [)" + cells + R"(]}
          ]}]})");
        Engine::loadScene("list");
        Engine::runFrames(1);
        list = Engine::find("List")->getComponent<ScrollList>();
        target = Engine::find("Target")->getComponent<TapTarget>();
    }
    void TearDown() override { Engine::shutdown(); }

    int drawnCells() const {
        int n = 0;
        // Each cell has one Image, and no other object in the scene has a name starting with a
        // lower-case c, so this counts cells.
        for (const DrawItem& d : UI::drawItems()) n += d.object->name[0] == 'c' ? 1 : 0;
        return n;
    }
    Rect cellRect(int i) const {
        return Engine::find("c" + std::to_string(i))->getComponent<RectTransform>()->screenRect();
    }
    void press(glm::vec2 at) {
        // Position and button change before the same frame runs, so the press is seen at its new
        // place.
        Input::setMousePosition(at);
        Input::setMouseButton(0, true);
        Engine::runFrames(1);
    }
    void moveTo(glm::vec2 at) {
        Input::setMousePosition(at);
        Engine::runFrames(1);
    }
    void release(glm::vec2 at) {
        Input::setMousePosition(at);
        Input::setMouseButton(0, false);
        Engine::runFrames(1);
    }

    testing_support::TempDir assets;
    // Both pointers are looked up in the loaded scene by SetUp and are not deleted here.
    ScrollList* list = nullptr;
    TapTarget* target = nullptr;
};

TEST_F(ScrollListTest, CellsFillRowsAndOnlyTheVisibleOnesAreDrawn) {
    UI::drawItems();
    EXPECT_EQ(list->cellsPerLine(), 3);
    // First cell at the top-left inside the padding, the fourth starts the second row.
    const Rect first = cellRect(0);
    // The list starts at x 100 and its top edge is at y 400, so padding of 10 puts the cell's left
    // at 110 and its top at 390. One row further down is 110 less: 280.
    EXPECT_FLOAT_EQ(first.x, 110);
    EXPECT_FLOAT_EQ(first.y + first.height, 390);
    const Rect fourth = cellRect(3);
    EXPECT_FLOAT_EQ(fourth.x, 110);
    EXPECT_FLOAT_EQ(fourth.y + fourth.height, 280);
    // 28 rows: 10 + 28 * 100 + 27 * 10 + 10 = 3090 long, 300 of it showing.
    EXPECT_FLOAT_EQ(list->maxScroll(), 2790);
    // The viewport shows 0 to 300 of the content. The third row covers 230 to 330 and is partly in
    // view; the fourth starts at 340 and is not drawn.
    EXPECT_EQ(drawnCells(), 9);  // rows one, two and the top of three
    list->setScroll(1e9f);
    UI::drawItems();
    EXPECT_FLOAT_EQ(list->scroll(), 2790);
    EXPECT_EQ(drawnCells(), 9);  // the last three rows (26 reaches in by 10)
    // At the end of the scroll the last row rests on the bottom padding: 100 + 10.
    EXPECT_EQ(cellRect(83).y, 110);
    list->setScroll(-5);
    EXPECT_FLOAT_EQ(list->scroll(), 0);
}

TEST_F(ScrollListTest, TheWheelScrollsTheListUnderThePointerOnly) {
    Input::setMousePosition({300, 250});
    Input::addMouseWheel(-2);  // two notches towards the bottom
    Engine::runFrames(1);
    // Two notches move 220, so one notch moves 110, the same as a cell plus its spacing here.
    EXPECT_FLOAT_EQ(list->scroll(), 220);
    Input::addMouseWheel(5);  // past the top stops there
    Engine::runFrames(1);
    EXPECT_FLOAT_EQ(list->scroll(), 0);
    // This point is outside the list, which covers 100 to 500 across and 100 to 400 up.
    Input::setMousePosition({900, 600});
    Input::addMouseWheel(-2);
    Engine::runFrames(1);
    EXPECT_FLOAT_EQ(list->scroll(), 0);
}

TEST_F(ScrollListTest, DraggingScrollsWithoutTappingATapStillTaps) {
    press({160, 340});  // on cell 0
    moveTo({160, 345});
    moveTo({160, 440});  // up by 100: the content follows
    release({160, 440});
    // The full distance from the press counts, 440 - 340 = 100, including the first small move of
    // 5. The pointer has left the list by then, and the drag still holds.
    EXPECT_FLOAT_EQ(list->scroll(), 100);
    EXPECT_TRUE(target->taps.empty());
    // A tap that wanders less than the slop is a tap, on the cell now under it.
    press({160, 340});
    moveTo({163, 342});
    release({163, 342});
    EXPECT_FLOAT_EQ(list->scroll(), 100);
    // With the scroll at 100, cell 3 covers y 280 to 380 and so lies under the pointer at 342. A
    // single entry also proves that the earlier drag added none.
    EXPECT_EQ(target->taps, std::vector<std::string>{"3"});
}

TEST_F(ScrollListTest, ThePartOfACellScrolledOutOfTheViewportIsNotHit) {
    list->setScroll(50);  // the first row sticks 40 out above the top
    UI::drawItems();
    const Rect cut = cellRect(0);
    EXPECT_GT(cut.y + cut.height, 400);
    // Cell 0 covers y 340 to 440 now, so this point is inside its rect but above the viewport's
    // edge at 400.
    EXPECT_TRUE(UI::raycastAll({160, 420}).empty());
    const std::vector<GameObject*> hits = UI::raycastAll({160, 380});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front()->name, "c0");
}

TEST_F(ScrollListTest, HiddenCellsCloseTheGapAndShowCellBringsOneIntoView) {
    std::vector<GameObject*> cells;
    for (int i = 0; i < 81; ++i) cells.push_back(Engine::find("c" + std::to_string(i)));
    for (GameObject* c : cells) c->setActive(false);
    UI::drawItems();
    EXPECT_FLOAT_EQ(list->maxScroll(), 0);  // one row left
    // Cells 81 to 83 make up one row of 10 + 100 + 10 = 120, less than the 300 in view, and cell
    // 81 moves to the first column.
    EXPECT_FLOAT_EQ(cellRect(81).x, 110);
    for (GameObject* c : cells) c->setActive(true);
    // Nothing is drawn between reactivating the cells and this call, so showCell must not rely on
    // the one-row layout measured before.
    list->showCell(40);  // row 13: 10 + 13 * 110 = 1440 .. 1540
    EXPECT_FLOAT_EQ(list->scroll(), 1540 + 10 - 300);
    list->showCell(0);
    EXPECT_FLOAT_EQ(list->scroll(), 0);
}

} // namespace
