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
#include "ui/UIManager.h"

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

/// The HUD's blocks: its widgets that draw something, a container without a look standing for
/// its children. Panels (modal, over everything), full-screen layers and the centre's reticle
/// pieces are left out, and the stick's knob, which sits on its base. A character's options and
/// the dialogue frame are modal layers too.
void collectBlocks(GameObject& o, std::vector<GameObject*>& out) {
    static const std::vector<std::string> skipped{"aidaMask", "TempLabels", "GunAim", "AimRing", "border", "JoyAim",
                                                  "NpcDialog", "StoryUI"};
    if (std::find(skipped.begin(), skipped.end(), o.name) != skipped.end()) return;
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

// Every widget of the HUD, hidden ones shown as in their busiest moment, stays on screen and
// clear of every other in each window shape.
TEST(HudLayout, NoHudWidgetOverlapsAnotherInAnyWindowShape) {
    testing_support::TempDir home;
    testing_support::bootGame(home.path());
    ASSERT_TRUE(Engine::runUntil([] { return UIManager::inst != nullptr && Root::actor; }, 600));
    UIManager* ui = UIManager::inst;
    StoreManager::actorInfo.fireModeAuto = false;
    ui->setFireMode();
    for (const char* hidden : {"btnExit", "btnFireVice", "PetHead", "PetRelive", "AimName", "AimDistance", "btnADS", "JoyBg"})
        if (GameObject* o = ui->gameObject().findDeep(hidden)) o->setActive(true);
    std::vector<GameObject*> blocks;
    for (const auto& child : ui->gameObject().children()) collectBlocks(*child, blocks);
    ASSERT_GT(blocks.size(), 20u);
    const struct {
        int width;
        int height;
    } shapes[] = {{1280, 720}, {1920, 1080}, {1280, 800}, {2560, 1080}, {1024, 768}, {1440, 1080}};
    for (const auto& s : shapes) {
        Device::setScreenSize(s.width, s.height);
        const std::string shape = std::to_string(s.width) + "x" + std::to_string(s.height);
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Rect a = blocks[i]->getComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(onScreen(a, s.width, s.height)) << blocks[i]->name << " at " << shape;
            for (size_t j = i + 1; j < blocks.size(); ++j) {
                const Rect b = blocks[j]->getComponent<RectTransform>()->screenRect();
                EXPECT_FALSE(overlap(a, b)) << blocks[i]->name << " and " << blocks[j]->name << " at " << shape;
            }
        }
    }
    testing_support::stopGame();
}

} // namespace
