/*
 * Folds the state of the running game into one 64-bit number and, separately, into a line for
 * people. `now` feeds an `Fnv` with values read from the global game objects, in a fixed order,
 * and `describe` reads some of the same places. Both cope with a missing player or map. Adding,
 * dropping or reordering a value in `now` changes the result, so checks recorded before such a
 * change no longer match.
 */
#include "autoplay/StateHash.h"

#include <bit>
#include <cstdio>

#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "core/Root.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

namespace {

/// FNV-1a over the exact bits: a float that moved by one unit in the last place counts.
class Fnv {
public:
    // Takes the low byte first by shifting, so the result does not depend on the machine's byte
    // order.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xff;
            h_ *= 1099511628211ull;
        }
    }
    void add(float f) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void add(double d) { add(std::bit_cast<std::uint64_t>(d)); }
    // Widened with its sign, so -1 goes in as eight bytes of 0xff.
    void add(int i) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(i))); }
    void add(const glm::vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const std::string& s) {
        for (unsigned char c : s) {
            h_ ^= c;
            h_ *= 1099511628211ull;
        }
        // The length marks where a text ends: "ab" then "c" differs from "a" then "bc".
        add(static_cast<std::uint64_t>(s.size()));
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

} // namespace

std::uint64_t StateHash::now() {
    Fnv h;
    h.add(static_cast<std::uint64_t>(platform::Time::fixedStepCount));
    h.add(platform::Random::draws());
    h.add(platform::Engine::activeSceneName());
    if (GameActor* a = Root::actor.get()) {
        h.add(a->transform().position());
        h.add(a->hp);
        h.add(a->state);
    }
    // Where the player looks: a look that went otherwise shows here before the walk it steers.
    if (const platform::Camera* cam = Root::mainCamera.get()) h.add(cam->transform().forward());
    if (GamePet* p = Root::pet.get()) {
        h.add(p->transform().position());
        h.add(p->hp);
    }
    if (SceneMap* map = SceneMap::inst) {
        for (const auto& [key, ref] : map->enemyMap) {
            // The key goes in even when its enemy is gone, so a leftover entry still counts. The
            // order of the map's entries affects the result as well.
            h.add(key);
            if (const Enemy* e = ref.get()) {
                h.add(e->transform().position());
                h.add(e->tstate);
                h.add(e->hp);
            }
        }
    }
    const ActorInfo& info = StoreManager::actorInfo;
    h.add(info.level);
    h.add(info.exp);
    h.add(info.coin);
    h.add(info.diamond);
    h.add(info.chapterID);
    h.add(info.curDarkTombLevel);
    h.add(SceneManager::curLevel);
    h.add(SceneManager::deep);
    return h.value();
}

// Rounds and leaves things out: enemies are counted, not placed, so two states with different
// fingerprints can read the same here.
std::string StateHash::describe() {
    char line[256];
    const GameActor* a = Root::actor.get();
    const glm::vec3 at = a != nullptr ? a->transform().position() : glm::vec3(0);
    const size_t enemies = SceneMap::inst != nullptr ? SceneMap::inst->enemyMap.size() : 0;
    // `snprintf` cuts a line that is too long for the buffer, and a missing player shows as zeros.
    std::snprintf(line, sizeof line, "scene %s, player at %.2f %.2f %.2f hp %.1f, %zu enemies, coins %d, exp %.0f, %llu draws",
                  platform::Engine::activeSceneName().c_str(), at.x, at.y, at.z, a != nullptr ? a->hp : 0.0f, enemies,
                  StoreManager::actorInfo.coin, StoreManager::actorInfo.exp,
                  static_cast<unsigned long long>(platform::Random::draws()));
    return line;
}
