#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/UI.h"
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

} // namespace
