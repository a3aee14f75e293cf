// The real game, headless, on the first chapter's floor: an enemy shot dead through the fire
// button pays its experience into the stored profile; the chapter's boss dies and opens the next
// chapter; an enemy led past its leash runs home healed and takes no harm on the way.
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
#include "input/PlayerCommands.h"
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
#include "world/DropedItem.h"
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
        registerPlayerCommands();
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
        // The exits are shut so the tests' walks and moves stay on this floor.
        for (SceneEntry* exit : Engine::findComponents<SceneEntry>()) exit->gameObject().setActive(false);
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
        // The fire button is the manual fire's: the automatic fire hides it.
        Console::execute("fire manual");
        Engine::runFrames(6);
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
    /// The walkable point of the floor's ground level farthest in a straight line from `from`
    /// that a walk from there reaches.
    static glm::vec3 farthestReachable(const glm::vec3& from) {
        glm::vec3 best = from;
        for (float x = -150; x <= 150; x += 3)
            for (float z = -150; z <= 150; z += 3) {
                const auto p = Navigation::samplePosition(glm::vec3(x, from.y, z), 1.5f);
                if (!p || std::abs(p->y - from.y) > 1 || glm::distance(*p, from) <= glm::distance(best, from)) continue;
                const std::vector<glm::vec3> path = Navigation::calculatePath(from, *p);
                if (path.size() >= 2 && glm::distance(path.back(), *p) < 0.5f) best = *p;
            }
        return best;
    }
    /// Walks the player along the mesh to `to` with the movement stick, steering a frame at a
    /// time; stops early when `stop` holds. False when it does not get there.
    static bool walkTo(const glm::vec3& to, const std::function<bool()>& stop, int frames) {
        const auto from = Navigation::samplePosition(Root::actor->transform().position(), 2);
        const std::vector<glm::vec3> path = from ? Navigation::calculatePath(*from, to) : std::vector<glm::vec3>{};
        if (path.size() < 2) return false;
        size_t corner = 1;
        glm::vec3 last = Root::actor->transform().position();
        int still = 0;
        bool ok = false;
        for (int i = 0; i < frames && corner < path.size(); ++i) {
            if (stop()) {
                ok = true;
                break;
            }
            const glm::vec3 me = Root::actor->transform().position();
            glm::vec3 way = path[corner] - me;
            way.y = 0;
            // A corner hugging a wall may be out of the body's reach: close enough, or pressed
            // against it for half a second, counts as passed.
            if (glm::length(way) < 0.6f || still >= 30) {
                ++corner;
                still = 0;
                continue;
            }
            way = glm::normalize(way);
            // The stick pushes along the view's level forward and its right.
            const Transform& view = Root::mainCamera->transform();
            glm::vec3 ahead = view.forward();
            ahead.y = 0;
            std::ostringstream cmd;
            cmd << "stick " << glm::dot(way, view.right()) << " " << glm::dot(way, glm::normalize(ahead));
            Console::execute(cmd.str());
            Engine::runFrames(1);
            still = glm::distance(me, last) < 0.01f ? still + 1 : 0;
            last = me;
        }
        Console::execute("stick off");
        Engine::runFrames(1);
        const glm::vec3 end = Root::actor->transform().position();
        return ok || glm::length(glm::vec2(end.x - to.x, end.z - to.z)) < 1.5f;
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
    // It may step while the aim settles: aim again until the centre is on it.
    ASSERT_TRUE(Engine::runUntil([&] {
        if (!centreOn(*e)) aimAt(*e);
        return centreOn(*e);
    }, 60)) << "enemy at " << e->transform().position().x << " " << e->transform().position().z;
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

TEST_F(FightTest, AnEnemyLedPastItsLeashRunsHomeHealedAndIgnoresShots) {
    Console::execute("fire manual");
    // A bloated walker, whose leash (42) is among the shortest; it stands where the floor's
    // longest straight walk begins, and the player a few steps along, facing it, so it notices.
    const std::vector<glm::vec3> span = Navigation::calculatePath(Root::actor->transform().position(), farthestReachable(Root::actor->transform().position()));
    ASSERT_GE(span.size(), 2u);
    const glm::vec3 start = farthestReachable(span.back());
    const std::vector<glm::vec3> first = Navigation::calculatePath(start, span.back());
    ASSERT_GE(first.size(), 2u);
    const glm::vec3 step = glm::normalize(first[1] - start);
    const glm::vec3 stand = start + step * std::min(4.0f, glm::distance(first[1], start));
    {
        std::ostringstream cmd;
        cmd << "pos " << stand.x << " " << stand.y + 0.1f << " " << stand.z << " " << glm::degrees(std::atan2(-step.x, -step.z));
        Console::execute(cmd.str());
        Engine::runFrames(2);
    }
    if (MouseControl* look = MouseControl::inst) look->Reset();
    // The floor's own enemies are put aside: they would crowd the corridors of the walk.
    for (Enemy* other : enemies()) other->gameObject().setActive(false);
    // The pet holds back: it would bite the enemy to death on the walk.
    StoreManager::actorInfo.fight = false;
    Console::execute("spawn 1");
    Engine::runFrames(1);
    Enemy* e = nullptr;
    for (Enemy* candidate : enemies())
        if (candidate->enemyId == 1 && !candidate->isDead && glm::distance(candidate->transform().position(), stand) < 6) e = candidate;
    ASSERT_NE(e, nullptr);
    const Ref<Enemy> alive(e);
    ASSERT_TRUE(Engine::runUntil([&] { return e->target() != nullptr; }, 100));

    // Wounded by a shot, then led away.
    aimAt(*e);
    ASSERT_TRUE(holdFire([&] {
        if (!centreOn(*e)) aimAt(*e);
        return e->hp < e->maxHp;
    }, 600)) << "centre on it " << centreOn(*e);
    ASSERT_FALSE(e->isDead);
    // The walk: to the point the enemy's own measure puts farthest from where it gave chase.
    const glm::vec3 home = e->atkPoint;
    const glm::vec3 goal = farthestReachable(home);
    ASSERT_GT(glm::distance(goal, home), e->outDis + e->atkDist + 2) << "the floor has no walk longer than the leash";
    const auto goneBack = [&] { return !alive || e->tstate == Enemy::STATE_GO_BACK; };
    const bool walked = walkTo(goal, goneBack, 6000);
    ASSERT_TRUE(alive) << "it died on the way";
    ASSERT_TRUE(walked) << "the walk ended short, at " << Root::actor->transform().position().x << " "
                                              << Root::actor->transform().position().z;
    ASSERT_TRUE(Engine::runUntil(goneBack, 6000)) << "state " << e->tstate << " at "
                                                  << glm::distance(e->transform().position(), home) << " from home";
    EXPECT_GT(glm::distance(e->transform().position(), home), e->outDis);
    EXPECT_FLOAT_EQ(e->hp, e->maxHp);
    EXPECT_EQ(e->target(), nullptr);

    // On its way home the fire button's shots meet it and do nothing.
    int shotsOnIt = 0;
    double lastShot = Root::actor->shotTime;
    holdFire([&] {
        if (e->tstate != Enemy::STATE_GO_BACK || glm::distance(e->transform().position(), home) < 5) return true;
        if (!centreOn(*e)) aimAt(*e);
        const double t = Root::actor->shotTime;
        if (t > lastShot && centreOn(*e)) ++shotsOnIt;
        lastShot = t;
        return false;
    }, 3000);
    EXPECT_GE(shotsOnIt, 3);
    EXPECT_FLOAT_EQ(e->hp, e->maxHp);
    ASSERT_EQ(e->tstate, Enemy::STATE_GO_BACK);
    // Home again, out of the player's sight, it stands where the pursuit began.
    std::ostringstream away;
    away << "pos " << goal.x << " " << goal.y + 0.1f << " " << goal.z << " 0";
    Console::execute(away.str());
    ASSERT_TRUE(Engine::runUntil([&] { return e->tstate != Enemy::STATE_GO_BACK; }, 3000));
    EXPECT_EQ(e->tstate, Enemy::STATE_IDLE);
    EXPECT_LT(glm::distance(e->transform().position(), home), 1.5f);
    EXPECT_FLOAT_EQ(e->hp, e->maxHp);
}

TEST_F(FightTest, ACoinPileIsTakenByWalkingOverItAndTheCoinsAreStored) {
    // The floor's enemies are put aside so nothing crowds the short walk.
    for (Enemy* other : enemies()) other->gameObject().setActive(false);
    const int before = StoreManager::actorInfo.coin;
    Console::execute("drop coin 25");
    Engine::runFrames(5);
    GameObject* pile = nullptr;
    for (DropedItem* d : Engine::findComponents<DropedItem>())
        if (d->mode == DropedItem::MODE_COIN && d->inited) pile = &d->gameObject();
    ASSERT_NE(pile, nullptr);
    const Ref<GameObject> lying(pile);
    EXPECT_EQ(StoreManager::actorInfo.coin, before) << "3.5 ahead is out of reach";
    const auto ground = Navigation::samplePosition(pile->transform().position(), 2);
    ASSERT_TRUE(ground.has_value());
    EXPECT_TRUE(walkTo(*ground, [&] { return !lying; }, 600));
    ASSERT_FALSE(lying) << "the pile is still there";
    const int added = StoreManager::actorInfo.coin - before;
    EXPECT_GE(added, 25);
    Engine::runFrames(10);  // the store writes within 0.1 s
    EXPECT_EQ(storedProfile().coin, before + added);
}

TEST_F(FightTest, TheTempleKeepersStandUntilStruckThenFightAndSinkAwayWithoutPay) {
    // Chapter 2's floor has the temple's mouth; walking into it leads down into the temple.
    // No shot leaves unasked (automatic fire would shoot what the aim meets) and the pet holds
    // back: the keeper is the player's to wake.
    Console::execute("fire manual");
    StoreManager::actorInfo.fight = false;
    Console::execute("goto_chapter 2");
    ASSERT_TRUE(Engine::runUntil([] {
        return Engine::activeSceneName() == "f2" && Engine::pendingSceneName().empty() && SceneMap::inst != nullptr;
    }, 900));
    Engine::runFrames(5);
    SceneEntry* mouth = nullptr;
    for (SceneEntry* e : Engine::findComponents<SceneEntry>())
        if (e->isDeathCave >= 3) mouth = e;
    ASSERT_NE(mouth, nullptr);
    const glm::vec3 at = mouth->trigerPoint->transform().position();
    std::ostringstream cmd;
    cmd << "pos " << at.x << " " << at.y + 0.1f << " " << at.z;
    Console::execute(cmd.str());
    ASSERT_TRUE(Engine::runUntil([] {
        return Engine::activeSceneName() == "temple" && Engine::pendingSceneName().empty() && SceneMap::inst != nullptr;
    }, 900));
    Engine::runFrames(5);
    const std::vector<Enemy*> keepers = enemies();
    ASSERT_GE(keepers.size(), 7u);
    for (Enemy* e : keepers) EXPECT_TRUE(e->isTemple) << e->gameObject().name;

    // A keeper does not notice the player standing by it.
    Enemy* guard = nullptr;
    for (Enemy* e : keepers)
        if (!e->isBoss && (guard == nullptr || e->transform().position().z < guard->transform().position().z)) guard = e;
    ASSERT_NE(guard, nullptr);
    const Ref<Enemy> alive(guard);
    standBefore(*guard, 2.5f);
    Engine::runFrames(100);
    EXPECT_EQ(guard->target(), nullptr);
    EXPECT_TRUE(guard->tstate == Enemy::STATE_IDLE || guard->tstate == Enemy::STATE_WALK_RANDOM);
    EXPECT_FALSE(SceneManager::isFightState());

    // Struck, it fights.
    aimAt(*guard);
    ASSERT_TRUE(holdFire([&] {
        if (!centreOn(*guard)) aimAt(*guard);
        return guard->hp < guard->maxHp;
    }, 600));
    ASSERT_TRUE(Engine::runUntil([&] {
        return guard->tstate == Enemy::STATE_CATCH_ENEMY || guard->tstate == Enemy::STATE_ATTACK_1 ||
               guard->tstate == Enemy::STATE_ATTACK_2;
    }, 100));
    EXPECT_EQ(guard->target(), Root::actor.get());
    EXPECT_TRUE(SceneManager::isFightState());

    // Killed, it sinks into the floor and is gone after 3 s; the temple pays nothing for it.
    const double exp = StoreManager::actorInfo.exp;
    const int coins = StoreManager::actorInfo.coin;
    const float y = guard->transform().position().y;
    Console::execute("kill " + std::to_string(keyOf(guard)));
    ASSERT_TRUE(guard->isDead);
    Engine::runFrames(60);
    EXPECT_LT(guard->transform().position().y, y - 0.2f);
    ASSERT_TRUE(Engine::runUntil([&] { return !alive; }, 400));
    EXPECT_EQ(StoreManager::actorInfo.exp, exp);
    EXPECT_EQ(StoreManager::actorInfo.coin, coins);
}

} // namespace
