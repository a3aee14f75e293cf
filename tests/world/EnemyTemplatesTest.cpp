// The shipped creature and effect templates: every enemy a chapter can spawn and every chapter
// boss has a body that loads, can be shot in the body and in the head where the head is drawn,
// and plays the clips the enemy code asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TestSupport.h"
#include "data/DataFixture.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "world/EnemyModelManager.h"

using namespace platform;

namespace {

class EnemyTemplatesTest : public data_fixture::ShippedTablesSuite {
protected:
    static void SetUpTestSuite() {
        ShippedTablesSuite::SetUpTestSuite();
        EnemyModelManager::init();
    }
    void SetUp() override {
        testing_support::resetEngine();
        testing_support::registerBelowScreen();
    }
    void TearDown() override { Engine::shutdown(); }

    /// Every template the fight maps load: one per enemy id of any chapter list, one per boss model.
    static std::vector<std::string> spawnedTemplates() {
        std::set<int> ids;
        for (const auto& [chapter, list] : EnemyModelManager::levelDic) ids.insert(list.begin(), list.end());
        std::set<int> bossModels;
        for (const ModelChapter& c : DataTableManager::chapterTable) {
            const ModelEnemy* boss = DataTableManager::enemyTable.get(c.boss);
            EXPECT_NE(boss, nullptr) << "chapter " << c.id << " names boss " << c.boss;
            if (boss != nullptr) bossModels.insert(boss->model);
        }
        std::vector<std::string> out;
        for (int id : ids) out.push_back("Prefabs/Scenes/Enemy/" + std::to_string(id));
        for (int m : bossModels) out.push_back("Prefabs/Scenes/Enemy/boss/" + std::to_string(m));
        return out;
    }

    static std::vector<GameObject*> tagged(GameObject* root, const std::string& tag) {
        std::vector<Collider*> colliders;
        root->getComponentsInChildren<Collider>(colliders, true);
        std::vector<GameObject*> out;
        for (Collider* c : colliders) {
            if (c->gameObject().tag == tag) out.push_back(&c->gameObject());
        }
        return out;
    }
};

float volume(const ColliderExtent& e) { return 8 * e.halfExtents.x * e.halfExtents.y * e.halfExtents.z; }

} // namespace

TEST_F(EnemyTemplatesTest, EverySpawnedKindHasABodyAHeadAndTheSixClips) {
    const std::vector<std::string> paths = spawnedTemplates();
    ASSERT_GE(paths.size(), 14u + 8u);
    const std::set<std::string> loops = {"idle", "walk", "run", "attack1", "attack2"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Log::startCapture();
        GameObject* enemy = Resources::instantiate(path);
        Log::stopCapture();
        ASSERT_NE(enemy, nullptr);
        for (const std::string& line : Log::captured()) ADD_FAILURE() << line;

        // The body: a box on the root tagged "enemy", standing on the floor.
        EXPECT_EQ(enemy->tag, "enemy");
        auto* body = enemy->getComponent<BoxCollider>();
        ASSERT_NE(body, nullptr);
        const ColliderExtent box = body->extent();
        EXPECT_NEAR(body->worldCenter().y, box.halfExtents.y, 1e-3f);

        // The head: one sphere tagged "head", inside the body's height and near its footprint.
        const std::vector<GameObject*> heads = tagged(enemy, "head");
        ASSERT_EQ(heads.size(), 1u);
        auto* head = heads.front()->getComponent<SphereCollider>();
        ASSERT_NE(head, nullptr);
        const glm::vec3 h = head->worldCenter();
        EXPECT_GT(h.y, 0.05f);
        EXPECT_LE(h.y, 2 * box.halfExtents.y);
        EXPECT_LE(std::abs(h.x), box.halfExtents.x + 0.1f);
        EXPECT_LE(std::abs(h.z), box.halfExtents.z + 0.1f);

        auto* ani = enemy->getComponent<Animation>();
        ASSERT_NE(ani, nullptr);
        Log::startCapture();
        for (const char* clip : {"idle", "walk", "run", "attack1", "attack2", "fallBack"}) {
            const AnimationState* s = ani->state(clip);
            ASSERT_NE(s, nullptr) << clip;
            EXPECT_FALSE(s->tracks.empty()) << clip << " moves nothing";
            EXPECT_EQ(s->wrapMode, loops.count(clip) ? WrapMode::Loop : WrapMode::Once) << clip;
            ani->play(clip);
            ani->advance(0.3f);
        }
        Log::stopCapture();
        for (const std::string& line : Log::captured()) ADD_FAILURE() << line;  // e.g. a joint path that is not there
        ani->stop();

        // The head collider rides the animated joints: when the body has fallen, it is down too.
        ani->play("fallBack");
        ani->advance(ani->clipLength("fallBack") + 0.1f);
        EXPECT_LT(head->worldCenter().y, h.y - 0.08f) << "the head stays up when the body falls";
        Engine::destroy(enemy);
        Engine::runFrames(1);
    }
}

TEST_F(EnemyTemplatesTest, EveryBossIsBiggerThanAnyOrdinaryEnemy) {
    float largestOrdinary = 0;
    float smallestBoss = 1e9f;
    for (const std::string& path : spawnedTemplates()) {
        GameObject* enemy = Resources::instantiate(path);
        ASSERT_NE(enemy, nullptr) << path;
        const float v = volume(enemy->getComponent<BoxCollider>()->extent());
        if (path.find("/boss/") != std::string::npos) {
            smallestBoss = std::min(smallestBoss, v);
        } else {
            largestOrdinary = std::max(largestOrdinary, v);
        }
    }
    EXPECT_GT(smallestBoss, 1.5f * largestOrdinary);
}

TEST_F(EnemyTemplatesTest, EffectTemplatesPlayForTheirTimeOrLoop) {
    const struct {
        const char* path;
        WrapMode wrap;
        float seconds;  // how long a once-effect plays
    } effects[] = {
        {"Prefabs/Effect/BloodHit", WrapMode::Once, 0.6f},  {"Prefabs/Effect/BloodHead", WrapMode::Once, 0.8f},
        {"Prefabs/Effect/BlastFire", WrapMode::Once, 2.0f}, {"Prefabs/Effect/Cure", WrapMode::Once, 2.0f},
        {"Prefabs/Effect/Ice", WrapMode::Loop, 0},          {"Prefabs/Effect/Burning", WrapMode::Loop, 0},
        {"Prefabs/Effect/Wudi", WrapMode::Loop, 0},         {"Prefabs/Effect/SpiderBullet", WrapMode::Loop, 0},
        {"Prefabs/Effect/SpiderBulletSuper", WrapMode::Loop, 0}, {"Prefabs/Effect/LightningBullet", WrapMode::Loop, 0},
        {"Prefabs/Effect/Born", WrapMode::Loop, 0},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.path);
        GameObject* effect = Resources::instantiate(e.path);
        ASSERT_NE(effect, nullptr);
        auto* ani = effect->getComponent<Animation>();
        ASSERT_NE(ani, nullptr);
        Log::startCapture();
        Engine::runFrames(1);
        ani->advance(0.25f);
        Log::stopCapture();
        for (const std::string& line : Log::captured()) ADD_FAILURE() << line;
        ASSERT_TRUE(ani->isPlaying()) << "the effect starts by itself";
        const AnimationState& clip = ani->clips().front();
        EXPECT_EQ(clip.wrapMode, e.wrap);
        if (e.wrap == WrapMode::Once) {
            EXPECT_FLOAT_EQ(clip.length, e.seconds);
        }
        // It changes size while it plays, so it is seen to burst, swell or pulse.
        bool grows = false;
        for (const AnimationTrack& t : clip.tracks) {
            for (const AnimationKey& k : t.keys) grows = grows || k.scale != glm::vec3(1);
        }
        EXPECT_TRUE(grows);
    }
}

TEST_F(EnemyTemplatesTest, TheHealthBarEmptiesTowardsItsLeftEnd) {
    GameObject* bar = Resources::instantiate("Prefabs/UI/bossBloodBar");
    ASSERT_NE(bar, nullptr);
    GameObject* fill = bar->find("Fill");
    GameObject* strip = bar->find("Fill/Bar");
    ASSERT_TRUE(fill != nullptr && strip != nullptr && bar->find("Frame") != nullptr && bar->find("Name") != nullptr);
    const float left = strip->transform().position().x - 0.5f * strip->transform().lossyScale().x;
    // The health left is Fill's x scale: at a quarter the strip keeps its left end and a quarter of its width.
    fill->transform().localScale.x = 0.25f;
    EXPECT_NEAR(strip->transform().position().x - 0.5f * strip->transform().lossyScale().x, left, 1e-4f);
    EXPECT_NEAR(strip->transform().lossyScale().x, 0.25f, 1e-4f);
    EXPECT_NEAR(left, -0.5f, 1e-4f);  // the bar is 1 wide about the point it hangs from
}
