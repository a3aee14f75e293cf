// The real game, headless, on the first chapter's floor: an enemy shot dead through the fire
// button pays its experience into the stored profile; the chapter's boss dies and opens the next
// chapter.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>

#include "TestSupport.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Root.h"
#include "input/MouseControl.h"
#include "platform/Camera.h"
#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Preferences.h"
#include "platform/UI.h"
#include "profile/ProfileJson.h"
#include "profile/StoreManager.h"
#include "world/SceneEntry.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"
#include "world/WorldCommands.h"

using namespace platform;

namespace {

class FightTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::startCapture();
        testing_support::bootGame(home.path());
        registerWorldCommands();
        Input::reset();
        Input::setMousePresent(true);
        ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Root::actor; }, 900));
        Console::execute("goto_chapter 1");
        ASSERT_TRUE(Engine::runUntil([] {
            return Engine::activeSceneName() == "1-1" && Engine::pendingSceneName().empty() && SceneMap::inst != nullptr;
        }, 900));
        Engine::runFrames(5);
        Console::execute("god on");
    }
    void TearDown() override {
        Input::reset();
        testing_support::stopGame();
        Log::stopCapture();
    }

    static std::vector<Enemy*> enemies() { return SceneMap::inst != nullptr ? SceneMap::inst->enemies() : std::vector<Enemy*>{}; }
    static Enemy* firstEnemy(bool boss) {
        for (Enemy* e : enemies())
            if (e->isBoss == boss && !e->isDead) return e;
        return nullptr;
    }
    static int keyOf(const Enemy* e) {
        for (const auto& [key, ref] : SceneMap::inst->enemyMap)
            if (ref.get() == e) return key;
        return -1;
    }
    /// Puts the player `distance` in front of the enemy, facing it, through the console's `pos`.
    static void standBefore(const Enemy& e, float distance) {
        const glm::vec3 p = e.transform().position();
        const glm::vec3 away = glm::normalize(glm::vec3(0.3f, 0, -1));
        const glm::vec3 at = p + away * distance + glm::vec3(0, 0.1f, 0);
        const float yaw = glm::degrees(std::atan2(p.x - at.x, p.z - at.z));
        std::ostringstream cmd;
        cmd << "pos " << at.x << " " << at.y << " " << at.z << " " << yaw;
        Console::execute(cmd.str());
        Engine::runFrames(2);
    }
    /// Whether the screen centre's ray meets this enemy now.
    static bool centreOn(const Enemy& e) {
        const Camera* cam = Root::mainCamera.get();
        const auto hit = Physics::raycast(cam->screenPointToRay({Root::HALF_WIDTH, Root::HALF_HEIGHT}), 12);
        return hit && hit->gameObject != nullptr && hit->gameObject->getComponentInParent<Enemy>() == &e;
    }
    /// Whether standing at `feet` would fire one of the floor's entries (stairs, caves) and leave
    /// the floor, with a step of margin.
    static bool nearAnEntry(const glm::vec3& feet) {
        for (const SceneEntry* entry : Engine::findComponents<SceneEntry>()) {
            if (!entry->trigerPoint) continue;
            if (SceneEntry::inReach(feet, entry->trigerPoint->transform().position(), entry->range + 1.5f)) return true;
        }
        return false;
    }
    /// Stands 3 from the enemy on a side with a clear line to its body and away from the floor's
    /// entries, and looks down through the touch look, a little at a time, until the screen
    /// centre is on it.
    static void aimAt(const Enemy& e) {
        const glm::vec3 body = e.getLoseBloodPos();
        for (int side = 0; side < 8; ++side) {
            const float a = glm::radians(45.0f * static_cast<float>(side));
            const glm::vec3 eye = body + glm::vec3(std::sin(a) * 3, 0.7f, std::cos(a) * 3);
            const auto hit = Physics::raycast(Ray{eye, glm::normalize(body - eye)}, 4);
            if (!hit || hit->gameObject == nullptr || hit->gameObject->getComponentInParent<Enemy>() != &e) continue;
            const glm::vec3 feet = e.transform().position() + glm::vec3(std::sin(a) * 3, 0.1f, std::cos(a) * 3);
            if (nearAnEntry(feet)) continue;
            const float yaw = glm::degrees(std::atan2(-std::sin(a), -std::cos(a)));
            std::ostringstream cmd;
            cmd << "pos " << feet.x << " " << feet.y << " " << feet.z << " " << yaw;
            Console::execute(cmd.str());
            Engine::runFrames(2);
            break;
        }
        if (MouseControl* look = MouseControl::inst) look->Reset();  // the look takes the new facing
        for (int i = 0; i < 40 && !centreOn(e); ++i) {
            Console::execute("look 0 -3");
            Engine::runFrames(1);
        }
    }
    /// Holds the left button on the fire button, a frame at a time, until `done` or `frames` pass.
    static bool holdFire(const std::function<bool()>& done, int frames) {
        GameObject* button = Engine::find("btnFire");
        if (button == nullptr) return false;
        const glm::vec2 centre = button->getComponent<RectTransform>()->screenRect().center();
        Input::setMousePosition(centre);
        Input::setMouseButton(0, true);
        const bool ok = Engine::runUntil(done, frames);
        Input::setMouseButton(0, false);
        Engine::runFrames(1);
        return ok;
    }
    static ActorInfo storedProfile() {
        const std::string value = Preferences::getString(StoreManager::STORE_KEY_ACTOR);
        return ProfileJson::parseActorInfo(StoreManager::DecryptDES(value, StoreManager::MD5_KEY));
    }
    std::string analytics() const {
        std::ifstream in(home.file("analytics.jsonl"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testing_support::TempDir home;
};

TEST_F(FightTest, TheFirstFloorHasEnemiesAndABossThatStandOnTheMesh) {
    const std::vector<Enemy*> all = enemies();
    ASSERT_FALSE(all.empty());
    EXPECT_NE(firstEnemy(true), nullptr) << "chapter 1 has one floor: its boss is here";
    Engine::runFrames(100);
    for (Enemy* e : all) {
        EXPECT_TRUE(e->agent() == nullptr || !e->agent()->enabled() || e->agent()->isOnNavMesh()) << e->gameObject().name;
        EXPECT_LT(std::abs(e->transform().position().y - e->getBornPoint().y), 1.5f) << e->gameObject().name;
    }
}

TEST_F(FightTest, AnEnemyShotThroughTheFireButtonPaysExperienceIntoTheStoredProfile) {
    Console::execute("fire manual");
    Enemy* e = nullptr;
    // A bride: tall enough for the aim at eye height. The floor's draw may hold none; then one comes.
    auto bride = [&] {
        for (Enemy* candidate : enemies())
            if (!candidate->isBoss && !candidate->isDead && candidate->enemyId == 3) return candidate;
        return static_cast<Enemy*>(nullptr);
    };
    e = bride();
    if (e == nullptr) {
        Console::execute("spawn 3");
        Engine::runFrames(2);
        e = bride();
    }
    ASSERT_NE(e, nullptr);
    const platform::Ref<Enemy> alive(e);
    const double expBefore = StoreManager::actorInfo.exp;
    const int levelBefore = StoreManager::actorInfo.level;
    aimAt(*e);
    ASSERT_TRUE(centreOn(*e)) << "enemy at " << e->transform().position().x << " " << e->transform().position().z;
    ASSERT_TRUE(holdFire([&] {
        if (!e->isDead && !centreOn(*e)) aimAt(*e);
        return e->isDead;
    }, 3000));
    ASSERT_TRUE(Engine::runUntil([&] { return e->hadeDrop; }, 50));
    Engine::runFrames(20);  // the store writes within 0.1 s
    const ActorInfo stored = storedProfile();
    EXPECT_TRUE(stored.level > levelBefore || stored.exp > expBefore) << "exp " << stored.exp;
    // The body falls and leaves the floor 3 s later.
    const int key = keyOf(e);
    ASSERT_TRUE(Engine::runUntil([&] { return SceneMap::inst->enemyMap.count(key) == 0; }, 400));
}

TEST_F(FightTest, KillingTheChapterBossOpensTheNextChapter) {
    Enemy* boss = firstEnemy(true);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(StoreManager::actorInfo.chapterID, 1);
    Console::execute("kill " + std::to_string(keyOf(boss)));
    ASSERT_TRUE(boss->isDead);
    ASSERT_TRUE(Engine::runUntil([&] { return boss->hadeDrop; }, 50));
    Engine::runFrames(20);
    EXPECT_EQ(StoreManager::actorInfo.chapterID, 2);
    EXPECT_EQ(storedProfile().chapterID, 2);
    EXPECT_NE(analytics().find("passTomb_1"), std::string::npos);
    EXPECT_NE(analytics().find("killBoss_101"), std::string::npos);
}

} // namespace
