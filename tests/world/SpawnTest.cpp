// Fight maps spawning from their spawn points: counts by level, elites, death caves, chests, the
// turned spawn box and where the chapter's boss appears.
#include <cmath>
#include <map>

#include "FightFixture.h"
#include "world/BornPoint.h"

using namespace fight_test;
using platform::Engine;
using platform::GameObject;

namespace {

// Lays out spawn points in code, lets initFightMap fill them and then inspects the enemies, chests
// and effects that result. A test first narrows the enemy choice with onlyKind and sets the static
// SceneManager values, since initFightMap reads the level, floor and cave state from there. The
// points have to be attached to the map before that call as well. Enemies are traced back to their
// point through born, which keeps the point's position. Tests that spawn several times call
// clearFloor between rounds so that one round's enemies are not counted in the next.
class SpawnTest : public FightFixture {
protected:
    /// `n` spawn points spread over the floor; point `bossAt` gets a boss ratio of 1 (-1 none).
    GameObject* points(int n, int bossAt = -1) {
        GameObject* root = Engine::create("BornRoot");
        for (int i = 0; i < n; ++i) {
            GameObject* p = root->adoptChild(std::make_unique<GameObject>("Point" + std::to_string(i)));
            // Ten points to a row, 4 apart in x and 3 in z: point 37 stands at x = -18 + 28 = 10,
            // z = -15 + 9 = -6. Positions repeat from the 101st point on, and byPoint would then
            // merge two points into one group, so n should stay at 100 or below.
            p->transform().localPosition = {-18.0f + 4.0f * static_cast<float>(i % 10),
                                            0, -15.0f + 3.0f * static_cast<float>(i / 10 % 10)};
            p->transform().localScale = {2, 1, 2};
            p->addComponent<BornPoint>()->bossRatio = i == bossAt ? 1 : 0;
        }
        map->enemyBornRoot.reset(root);
        return root;
    }
    /// The map's enemies grouped by the spawn point they belong to.
    std::map<std::pair<long, long>, std::vector<Enemy*>> byPoint() const {
        std::map<std::pair<long, long>, std::vector<Enemy*>> out;
        // Keys are whole tenths of a unit, so float noise cannot split a group, and points at
        // least 3 apart never share a key.
        for (Enemy* e : map->enemies()) out[{std::lround(e->born.x * 10), std::lround(e->born.z * 10)}].push_back(e);
        return out;
    }
    static int chests() {
        int n = 0;
        for (GameObject* o : Engine::roots()) n += o->name == "chest_wood";
        return n;
    }
    // Leaves one kind to choose from and sets its dentisy to 1, the value for which the tests'
    // expected counts hold.
    static void onlyKind(int kind) {
        EnemyModelManager::levelDic[1] = {kind};
        DataTableManager::enemyTable.get(kind)->dentisy = 1;
    }
    void clearFloor(GameObject* root) {
        for (Enemy* e : map->enemies()) Engine::destroy(&e->gameObject());
        // Emptied along with the enemies, so that the next round finds no entries for destroyed
        // ones.
        map->enemyMap.clear();
        Engine::destroy(root);
        steps(1);
    }
};

TEST_F(SpawnTest, EnemyLevelOnePutsExactlyOneEnemyOnEveryPointAndNoElites) {
    onlyKind(3);
    SceneManager::curLevel = 1;
    points(30);
    map->initFightMap();
    const auto groups = byPoint();
    EXPECT_EQ(groups.size(), 30u);
    for (const auto& [where, enemies] : groups) {
        EXPECT_EQ(enemies.size(), 1u);
        EXPECT_FALSE(enemies[0]->isElite);
    }
    EXPECT_EQ(scene->sceneMap.get(), map);
    EXPECT_EQ(SceneManager::caveBornPoint.size(), 30u);
}

TEST_F(SpawnTest, CountsByLevelAndEliteGroupsHoldHalfAgainPlusTheElite) {
    onlyKind(3);
    // Level 2 always 2 (an elite point 3 + the elite); level 3 one to three (elite points 1, 3 or 4).
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        SceneManager::curLevel = level;
        GameObject* root = points(60);
        map->initFightMap();
        int elites = 0;
        for (const auto& [where, enemies] : byPoint()) {
            int plain = 0, elite = 0;
            for (Enemy* e : enemies) (e->isElite ? elite : plain) += 1;
            elites += elite;
            EXPECT_LE(elite, 1);
            if (level == 2) {
                EXPECT_EQ(plain, elite == 1 ? 3 : 2);
            } else if (elite == 1) {
                // Half again is rounded down: 1 becomes 1, 2 becomes 3 and 3 becomes 4. An elite
                // point with exactly 2 plain enemies is therefore an error.
                EXPECT_TRUE(plain == 1 || plain == 3 || plain == 4) << plain;
            } else {
                EXPECT_TRUE(plain >= 1 && plain <= 3) << plain;
            }
        }
        EXPECT_GT(elites, 0);  // about 10 % of 60 points
        EXPECT_LT(elites, 20);
        clearFloor(root);
    }
}

TEST_F(SpawnTest, OnADeathCaveLevelAboutFourPointsInFiveStayEmpty) {
    onlyKind(3);
    SceneManager::curLevel = 2;
    SceneManager::isDeathCave = 1;
    points(100);
    map->initFightMap();
    const size_t filled = byPoint().size();
    // One point in five filled means about 20 of 100; the bounds accept 9 to 34 to leave room for
    // chance.
    EXPECT_GT(filled, 8u);
    EXPECT_LT(filled, 35u);
}

TEST_F(SpawnTest, EachChestHalvesTheChanceOfTheNext) {
    onlyKind(3);
    SceneManager::curLevel = 1;
    points(100);
    map->initFightMap();
    // 5 %, then 2.5 %, 1.25 % ...: a hundred points hold a few chests, not the five a flat 5 % gives.
    EXPECT_GE(chests(), 1);
    // At these chances the first chest takes 20 points on average, the second 40 more and the
    // third 80 more, 140 in all, so a fifth among 100 points is very unlikely.
    EXPECT_LE(chests(), 4);
}

// Needs no fixture, as the box follows from scale and yaw alone. It holds half sizes, so a scale
// of 4 by 2 gives (2, 1), or (1, 2) when swapped. The yaws that keep it leave 0 or 5 after
// division by 180, and those that swap it leave 90 or 175.
TEST(SpawnBox, TurnsWithThePoint) {
    struct Case {
        float yaw;
        bool swapped;
    };
    for (const Case c : {Case{0, false}, Case{5, false}, Case{180, false}, Case{185, false}, Case{90, true},
                         Case{175, true}, Case{270, true}}) {
        const glm::vec2 box = SceneMap::spawnBox({4, 1, 2}, c.yaw);
        EXPECT_EQ(box, c.swapped ? glm::vec2(1, 2) : glm::vec2(2, 1)) << "yaw " << c.yaw;
    }
}

TEST_F(SpawnTest, TheBossComesOnTheChaptersLastFloorAtTheFirstPointThatAllowsIt) {
    onlyKind(3);
    SceneManager::curLevel = 1;
    struct Case {
        int chapterDeep, floor;
        bool boss;
    };
    for (const Case c : {Case{1, 1, true}, Case{2, 1, false}, Case{2, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "deep " << c.chapterDeep << " floor " << c.floor);
        DataTableManager::chapterTable.get(1)->deep = c.chapterDeep;
        SceneManager::deep = c.floor;
        // Reset each round, so that a boss from the first case cannot be the reason why the second
        // has none.
        SceneManager::hadBoss = false;
        GameObject* root = points(6, 2);
        root->child(4)->getComponent<BornPoint>()->bossRatio = 1;  // a second allowed point stays bossless
        map->initFightMap();
        int bosses = 0;
        for (Enemy* e : map->enemies()) {
            if (!e->isBoss) continue;
            ++bosses;
            EXPECT_EQ(e->bossId, 101);
            // Point 2 comes before point 4, which allows a boss too, so this checks the order as
            // well as the count.
            EXPECT_EQ(e->born, root->child(2)->transform().position());
        }
        EXPECT_EQ(bosses, c.boss ? 1 : 0);
        clearFloor(root);
    }
}

TEST_F(SpawnTest, TheHallNeverSpawnsAndTheSweepForgetsTheDeadAfterThreeSeconds) {
    onlyKind(3);
    SceneManager::curLevel = 0;
    points(5);
    map->initFightMap();
    EXPECT_TRUE(map->enemyMap.empty());
    SceneManager::curLevel = 1;
    // The same points that stayed empty at level 0 now give five enemies, which shows that the
    // level alone held them back.
    map->initFightMap();
    ASSERT_EQ(map->enemies().size(), 5u);
    Enemy* e = map->enemies().front();
    e->underAttack(actor, e->hp + 1);
    // Repeated sweeps must count the death once and keep the entry until its time is up.
    for (int i = 0; i < 5; ++i) map->updateDeadEnemy();
    EXPECT_EQ(map->dead, 1);  // handed to its death handling once
    EXPECT_EQ(map->enemyMap.size(), 5u);
    // At 0.02 s a step this is 3.2 s, just past the three seconds.
    steps(160);
    map->updateDeadEnemy();
    EXPECT_EQ(map->enemyMap.size(), 4u);
}

TEST_F(SpawnTest, DustRisesWhereEachEnemyIsBornForOneTurnOfTheEffect) {
    std::ifstream shipped(oldAssets + "/Prefabs/Effect/Born.json");
    ASSERT_TRUE(shipped.good());
    assets.write("Prefabs/Effect/Born.json", std::string(std::istreambuf_iterator<char>(shipped), {}));
    // Without this, a prefab loaded earlier could be served in place of the file just written.
    platform::Resources::clearCache();
    onlyKind(3);
    SceneManager::curLevel = 1;
    points(3);
    map->initFightMap();
    std::vector<GameObject*> dust;
    for (GameObject* o : Engine::roots())
        if (o->name == "Born") dust.push_back(o);
    ASSERT_EQ(dust.size(), map->enemies().size());
    for (Enemy* e : map->enemies()) {
        bool near = false;
        // No step has run since the spawn, so the enemies still stand where they were born and can
        // be compared with the dust directly.
        for (GameObject* d : dust) near = near || glm::distance(d->transform().position(), e->transform().position()) < 0.01f;
        EXPECT_TRUE(near) << e->gameObject().name;
    }
    steps(61);  // 1.2 s and a step
    for (GameObject* o : Engine::roots()) EXPECT_NE(o->name, "Born");
}

} // namespace
