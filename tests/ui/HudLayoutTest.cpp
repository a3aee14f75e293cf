#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "core/PanelIds.h"
#include "core/Root.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

using namespace platform;

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool onScreen(const Rect& r, int width, int height) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f && r.y + r.height <= height + 0.5f;
}

Rect rectOf(const std::string& name) {
    GameObject* o = Engine::find(name);
    EXPECT_NE(o, nullptr) << name;
    RectTransform* rt = o != nullptr ? o->getComponent<RectTransform>() : nullptr;
    return rt != nullptr ? rt->screenRect() : Rect{};
}

// The stick's area sits bottom left and the fire button bottom right; a window narrower than the
// layout must not push one onto the other or off the screen.
TEST(HudLayout, StickAndFireButtonStayApartAndOnScreenInEveryWindowShape) {
    testing_support::TempDir home;
    testing_support::bootGame(home.path());
    ASSERT_TRUE(Engine::runUntil([] { return UIManager::inst != nullptr; }, 400));
    StoreManager::actorInfo.fireModeAuto = false;  // the fire button is the manual fire's
    UIManager::inst->setFireMode();
    const struct {
        int width;
        int height;
    } shapes[] = {{1280, 720}, {2560, 1080}, {1024, 768}, {720, 1280}, {360, 640}, {360, 360}};
    for (const auto& s : shapes) {
        Device::setScreenSize(s.width, s.height);
        const Rect stick = rectOf("JoyStick");
        const Rect fire = rectOf("btnFire");
        const std::string shape = std::to_string(s.width) + "x" + std::to_string(s.height);
        EXPECT_FALSE(overlap(stick, fire)) << shape;
        EXPECT_TRUE(onScreen(stick, s.width, s.height)) << shape;
        EXPECT_TRUE(onScreen(fire, s.width, s.height)) << shape;
    }
    testing_support::stopGame();
}

/// The HUD's shown blocks: its widgets that draw something, a container without a look standing for
/// its children. Panels (modal, over everything), full-screen layers and the centre's reticle
/// pieces are left out, and the stick's knob, which sits on its base. A character's options and
/// the dialogue frame are modal layers too.
void collectBlocks(GameObject& o, std::vector<GameObject*>& out) {
    static const std::vector<std::string> skipped{"aidaMask", "TempLabels", "GunAim", "AimRing", "border", "JoyAim",
                                                  "NpcDialog", "StoryUI"};
    if (!o.activeSelf() || std::find(skipped.begin(), skipped.end(), o.name) != skipped.end()) return;
    for (int id = 0; id < PanelIds::PANEL_COUNT; ++id)
        if (UIManager::inst->panels.panel(id) == &o) return;
    const Image* look = o.getComponent<Image>();
    const bool draws = o.getComponent<Text>() != nullptr || (look != nullptr && look->color.a > 0.01f);
    if (draws) {
        out.push_back(&o);
        return;
    }
    for (const auto& child : o.children()) collectBlocks(*child, out);
}

struct Shape {
    int width;
    int height;
};
// 16:9, 16:10, 21:9 and 4:3 at two sizes each, and an odd 4:3 window.
const Shape kShapes[] = {{1280, 720}, {1920, 1080}, {1280, 800}, {1920, 1200}, {1680, 720},
                         {2560, 1080}, {960, 720}, {1440, 1080}, {1024, 768}};
const float kUiScales[] = {1, 1.5f, 2};

std::string describe(const Shape& s, float scale) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + " at UI scale " + std::to_string(scale).substr(0, 3);
}

/// Every pair of blocks apart and every block on screen, in every window shape and UI scale.
void expectApartAndOnScreen(const std::vector<GameObject*>& blocks, const std::string& state) {
    for (float scale : kUiScales) {
        Canvas::uiScale = scale;
        for (const Shape& s : kShapes) {
            Device::setScreenSize(s.width, s.height);
            const std::string where = state + ", " + describe(s, scale);
            for (size_t i = 0; i < blocks.size(); ++i) {
                const Rect a = blocks[i]->getComponent<RectTransform>()->screenRect();
                EXPECT_TRUE(onScreen(a, s.width, s.height)) << blocks[i]->name << " in " << where;
                for (size_t j = i + 1; j < blocks.size(); ++j) {
                    const Rect b = blocks[j]->getComponent<RectTransform>()->screenRect();
                    EXPECT_FALSE(overlap(a, b)) << blocks[i]->name << " and " << blocks[j]->name << " in " << where;
                }
            }
        }
    }
    Canvas::uiScale = 1;
    Device::setScreenSize(1280, 720);
}

std::vector<GameObject*> hudBlocks(UIManager& ui) {
    std::vector<GameObject*> blocks;
    for (const auto& child : ui.gameObject().children()) collectBlocks(*child, blocks);
    return blocks;
}

void setShown(UIManager& ui, std::initializer_list<const char*> names, bool shown) {
    for (const char* name : names)
        if (GameObject* o = ui.gameObject().findDeep(name)) o->setActive(shown);
}

// Every widget of the HUD, hidden ones shown as in their busiest moment, stays on screen and
// clear of every other in each window shape and UI scale: in the hall with its bag and shop
// buttons, and on a tomb floor with the way back, the aim read-out and the second fire button.
TEST(HudLayout, NoHudWidgetOverlapsAnotherInAnyWindowShapeOrUiScale) {
    testing_support::TempDir home;
    testing_support::bootGame(home.path());
    ASSERT_TRUE(Engine::runUntil([] { return UIManager::inst != nullptr && Root::actor; }, 600));
    UIManager& ui = *UIManager::inst;
    StoreManager::actorInfo.fireModeAuto = false;
    ui.setFireMode();
    setShown(ui, {"btnFireVice", "PetHead", "PetRelive", "btnADS", "JoyBg"}, true);

    ui.sceneChange("The Lantern Hall", 0);
    std::vector<GameObject*> hall = hudBlocks(ui);
    ASSERT_GT(hall.size(), 20u);
    EXPECT_NE(std::find(hall.begin(), hall.end(), ui.gameObject().findDeep("btnWheel")), hall.end());
    expectApartAndOnScreen(hall, "hall");

    SceneManager::curLevel = 3;
    ui.sceneChange("The Barrow Fields", 2);
    setShown(ui, {"AimName", "AimDistance", "ExitPoint"}, true);
    std::vector<GameObject*> floor = hudBlocks(ui);
    EXPECT_EQ(std::find(floor.begin(), floor.end(), ui.gameObject().findDeep("btnWheel")), floor.end());
    EXPECT_NE(std::find(floor.begin(), floor.end(), ui.btnExit.get()), floor.end());
    expectApartAndOnScreen(floor, "tomb floor");
    SceneManager::curLevel = 0;
    testing_support::stopGame();
}

// The death screen's panel and every popup box stay whole on screen however large the player
// makes them; the HUD does grow with the setting where the window has room.
TEST(HudLayout, TheDeathScreenAndPopupsStayOnScreenAndTheHudGrowsWithTheUiScale) {
    testing_support::TempDir home;
    testing_support::bootGame(home.path());
    ASSERT_TRUE(Engine::runUntil([] { return UIManager::inst != nullptr && PopupManager::inst != nullptr; }, 600));
    std::vector<GameObject*> boxes;
    GameObject* death = UIManager::inst->deadMask.get();
    ASSERT_NE(death, nullptr);
    boxes.push_back(death->find("Panel"));
    GameObject& popups = PopupManager::inst->gameObject();
    for (const char* path : {"AdLoading/Panel", "TipsTop", "StageClear", "LevelUp", "RankUp", "SkillInfo", "SaleItem",
                             "Prograss", "MsgBox/Panel", "ConfirmBox/Panel", "DCDesc/Panel", "Rating/Panel", "Exit/Panel"})
        boxes.push_back(popups.find(path));
    for (float scale : kUiScales) {
        Canvas::uiScale = scale;
        for (const Shape& s : kShapes) {
            Device::setScreenSize(s.width, s.height);
            for (GameObject* box : boxes) {
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(onScreen(box->getComponent<RectTransform>()->screenRect(), s.width, s.height))
                    << box->parent()->name << "/" << box->name << " at " << describe(s, scale);
            }
        }
    }
    Canvas::uiScale = 1;
    Device::setScreenSize(1920, 1080);
    const Rect radar = rectOf("MiniMap");
    Canvas::uiScale = 2;
    EXPECT_GT(rectOf("MiniMap").width, radar.width * 1.15f) << "the HUD grows where the window has room";
    Canvas::uiScale = 1;
    Device::setScreenSize(1280, 720);
    testing_support::stopGame();
}

} // namespace
