/*
 * Reads the live scene afresh on each call to tell the autoplay player where it stands, what it
 * can see, where it can walk and what the screen shows. The feet and the eyes are the two origins:
 * lists, walks and retreats measure from the feet, while sight rays and aiming angles start at the
 * eyes. The list functions filter by cheap state and distance tests, cast a sight ray only for
 * loot and chests that pass, then sort by nearness. Nothing is cached between calls, and the lists
 * hold plain pointers to scene objects the caller does not own.
 */
#include "autoplay/AutoSight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>

#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "core/Root.h"
#include "input/MiniMap.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/UI.h"
#include "world/DropedItem.h"
#include "world/SceneEntry.h"
#include "world/SceneMap.h"
#include "world/TreasureBox.h"

namespace autosight {

namespace {

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Sorts by full 3D distance from the feet, read once so that the comparisons agree with each
// other. The stable sort leaves equally distant objects in the order they were found.
template <class T>
void nearestFirst(std::vector<T*>& list) {
    const glm::vec3 me = feet();
    std::stable_sort(list.begin(), list.end(), [&](const T* a, const T* b) {
        return glm::distance(a->transform().position(), me) < glm::distance(b->transform().position(), me);
    });
}

bool ownSide(const platform::GameObject* o) {
    return o != nullptr && (o->getComponentInParent<GameActor>() != nullptr || o->getComponentInParent<GamePet>() != nullptr);
}

// Climbs from `o` to the root, so a collider on a child object counts as its owner. A null `whole`
// matches nothing, which is how a sight test without a target works.
bool partOf(const platform::GameObject* o, const platform::GameObject* whole) {
    if (whole == nullptr) return false;
    for (; o != nullptr; o = o->parent())
        if (o == whole) return true;
    return false;
}

} // namespace

glm::vec3 feet() { return Root::actor ? Root::actor->transform().position() : glm::vec3(0); }

// Without a main camera the eyes are taken to be 1.6 above the feet.
glm::vec3 eye() {
    if (const platform::Camera* cam = Root::mainCamera.get()) return cam->transform().position();
    return feet() + glm::vec3(0, 1.6f, 0);
}

std::vector<Enemy*> radarEnemies() {
    std::vector<Enemy*> seen;
    if (SceneMap::inst == nullptr) return seen;
    const glm::vec3 me = feet();
    for (Enemy* e : SceneMap::inst->enemies()) {
        if (e->isDead || !e->gameObject().activeInHierarchy()) continue;
        const glm::vec3 p = e->transform().position();
        // The radius is measured flat and the height checked on its own, so an enemy straight
        // above on another floor is not listed.
        if (std::fabs(p.y - me.y) > MiniMap::FLOOR_HEIGHT || flatDistance(p, me) > MiniMap::WATCH_RADIO) continue;
        seen.push_back(e);
    }
    nearestFirst(seen);
    return seen;
}

int keyOf(const Enemy* e) {
    if (SceneMap::inst == nullptr) return -1;
    for (const auto& [key, ref] : SceneMap::inst->enemyMap)
        if (ref.get() == e) return key;
    return -1;
}

// The first hit that is not skipped settles the answer, so the hits have to come nearest first. A
// ray that meets only skipped bodies, or nothing, counts as clear.
bool inSight(const glm::vec3& point, const platform::GameObject* target) {
    const glm::vec3 from = eye();
    const glm::vec3 way = point - from;
    const float length = glm::length(way);
    if (length < 1e-3f) return true;
    for (const platform::RaycastHit& hit : platform::Physics::raycastAll(platform::Ray{from, way / length}, length)) {
        if (ownSide(hit.gameObject)) continue;
        // Tested before the enemy skip below, since a target that is itself an enemy would
        // otherwise be passed over and whatever lies behind it would decide.
        if (partOf(hit.gameObject, target)) return true;
        // Another enemy in the way still lets the player see past it.
        if (hit.gameObject != nullptr && hit.gameObject->getComponentInParent<Enemy>() != nullptr) continue;
        // A surface within 0.4 of the point counts as the point's own: for a point 10 away, a hit
        // at 9.7 still shows it and one at 9.5 hides it.
        return hit.distance >= length - 0.4f;
    }
    return true;
}

// Takes the first enabled collider tagged "head" that passes the sight test. The fallback point is
// returned without one, so a result does not prove that the enemy is visible.
glm::vec3 aimPoint(const Enemy& e) {
    std::vector<platform::Collider*> colliders;
    e.gameObject().getComponentsInChildren<platform::Collider>(colliders);
    for (const platform::Collider* c : colliders) {
        if (c->gameObject().tag != "head" || !c->isActiveAndEnabled()) continue;
        const glm::vec3 head = c->worldCenter();
        if (inSight(head, &e.gameObject())) return head;
    }
    return e.getLoseBloodPos();
}

std::vector<DropedItem*> lootInSight(float range) {
    std::vector<DropedItem*> seen;
    const glm::vec3 me = feet();
    for (DropedItem* d : platform::Engine::findComponents<DropedItem>()) {
        // Items not yet set up or being dragged are passed over, and the ray comes last because it
        // is the costliest test.
        if (!d->inited || d->isDrag || !d->gameObject().activeInHierarchy()) continue;
        const glm::vec3 p = d->transform().position();
        if (glm::distance(p, me) > range || std::fabs(p.y - me.y) > 2) continue;
        if (!inSight(p + glm::vec3(0, 0.3f, 0), &d->gameObject())) continue;
        seen.push_back(d);
    }
    nearestFirst(seen);
    return seen;
}

std::vector<TreasureBox*> chestsInSight(float range) {
    std::vector<TreasureBox*> seen;
    const glm::vec3 me = feet();
    for (TreasureBox* c : platform::Engine::findComponents<TreasureBox>()) {
        if (c->unlocked || !c->gameObject().activeInHierarchy()) continue;
        const glm::vec3 p = c->transform().position();
        if (glm::distance(p, me) > range || std::fabs(p.y - me.y) > 2) continue;
        if (!inSight(p + glm::vec3(0, 0.5f, 0), &c->gameObject())) continue;
        seen.push_back(c);
    }
    nearestFirst(seen);
    return seen;
}

// Entries without a trigger point and those with a positive `isDeathCave` are left out. The result
// is in the order found, not by distance.
std::vector<SceneEntry*> entries(int mode) {
    std::vector<SceneEntry*> found;
    for (SceneEntry* e : platform::Engine::findComponents<SceneEntry>()) {
        if (e->mode == mode && e->trigerPoint && e->isDeathCave <= 0 && e->gameObject().activeInHierarchy()) found.push_back(e);
    }
    return found;
}

// Unlike entries(), this counts death cave entries too, and leaves out only hall entries, inactive
// ones and `except`. `margin` widens each entry's own range.
bool nearATrigger(const glm::vec3& at, float margin, const SceneEntry* except) {
    for (const SceneEntry* e : platform::Engine::findComponents<SceneEntry>()) {
        if (e == except || !e->trigerPoint || !e->gameObject().activeInHierarchy() || e->mode == SceneEntry::MODE_HALL) continue;
        if (SceneEntry::inReach(at, e->trigerPoint->transform().position(), e->range + margin)) return true;
    }
    return false;
}

std::vector<glm::vec3> roomCentres() {
    std::vector<glm::vec3> centres;
    const glm::vec3 me = feet();
    for (platform::GameObject* top : platform::Engine::roots()) {
        if (top->name.rfind("Room_", 0) != 0) continue;
        const glm::vec3 c = top->transform().position();
        // The room's own height is replaced by the feet's, so the mesh is looked for at the
        // player's level. A room with no mesh within 3 of that spot is dropped.
        if (const auto p = platform::Navigation::samplePosition(glm::vec3(c.x, me.y, c.z), 3)) centres.push_back(*p);
    }
    if (!centres.empty()) return centres;
    // A cave has no rooms: the places of its mesh a walk reaches, eight metres apart, stand in.
    const auto from = platform::Navigation::samplePosition(me, 2);
    // The grid below is laid around the feet, so calls from different spots can give different
    // places, and feet off the mesh give none.
    if (!from) return centres;
    for (float x = me.x - 64; x <= me.x + 64; x += 8) {
        for (float z = me.z - 64; z <= me.z + 64; z += 8) {
            const auto p = platform::Navigation::samplePosition(glm::vec3(x, me.y, z), 3);
            if (!p || std::fabs(p->y - me.y) > 3) continue;
            // Neighbouring probes lie 8 apart but each may snap up to 3 toward the other, leaving
            // them 2 apart; anything closer than 5 to a kept place is dropped as a repeat.
            const bool near = std::any_of(centres.begin(), centres.end(), [&](const glm::vec3& c) { return flatDistance(c, *p) < 5; });
            if (near) continue;
            const std::vector<glm::vec3> path = platform::Navigation::calculatePath(*from, *p);
            // The path's last corner must come within 0.5 of the place, so a path that stops short
            // does not count as reaching it.
            if (!path.empty() && flatDistance(path.back(), *p) < 0.5f) centres.push_back(*p);
        }
    }
    return centres;
}

// Empty when the feet are more than 2, or the goal more than 2.5, from the mesh; callers must
// check before reading a corner.
std::vector<glm::vec3> pathTo(const glm::vec3& to) {
    const auto from = platform::Navigation::samplePosition(feet(), 2);
    const auto goal = platform::Navigation::samplePosition(to, 2.5f);
    if (!from || !goal) return {};
    return platform::Navigation::calculatePath(*from, *goal);
}

// Returns a flat unit direction, or zero when all sixteen ways fail, so test for zero before
// normalizing.
glm::vec3 retreatFrom(const glm::vec3& threat, const glm::vec3& blocked) {
    const glm::vec3 me = feet();
    const auto from = platform::Navigation::samplePosition(me, 2);
    glm::vec3 away = me - threat;
    away.y = 0;
    // Standing on the threat gives no direction to normalize, so +z stands in.
    if (glm::length(away) < 1e-3f) away = glm::vec3(0, 0, 1);
    away = glm::normalize(away);
    // Sixteen ways round, each tried three metres out on the mesh; the one that ends farthest
    // from the threat along a straight walk wins, ties going to the straighter way back.
    glm::vec3 best{0};
    float bestScore = -1e9f;
    for (int i = 0; i < 16; ++i) {
        const float r = glm::radians(22.5f * static_cast<float>(i));
        // Turns `away` about the vertical axis: with away (0, 0, 1), i = 4 is 90 degrees and gives
        // (1, 0, 0), and i = 8 points back at the threat.
        const glm::vec3 way{away.x * std::cos(r) + away.z * std::sin(r), 0, -away.x * std::sin(r) + away.z * std::cos(r)};
        const glm::vec3 to = me + way * 3.0f;
        const auto ground = platform::Navigation::samplePosition(to, 0.5f);
        if (!ground || std::fabs(ground->y - me.y) > 0.6f || nearATrigger(*ground, 1, nullptr)) continue;
        // Two corners mean start and end only, a straight walk; more would mean going round
        // something. The test is skipped when the feet are off the mesh.
        if (from && platform::Navigation::calculatePath(*from, *ground).size() != 2) continue;
        // For a unit `blocked` this rules out ways within about 45 degrees of it.
        if (glm::length(blocked) > 0 && glm::dot(way, blocked) > 0.7f) continue;
        // With the threat 2 away on open floor, straight back scores 5 + 0.5 = 5.5 and a quarter
        // turn about 3.6 + 0.
        const float score = flatDistance(*ground, threat) + 0.5f * glm::dot(way, away);
        if (score > bestScore) {
            bestScore = score;
            best = way;
        }
    }
    return best;
}

// Zero looks along +z and 90 along +x.
float yawTo(const glm::vec3& point) {
    const glm::vec3 d = point - eye();
    return glm::degrees(std::atan2(d.x, d.z));
}

// Positive is upward: a point 5 higher and 5 away on the flat gives 45.
float pitchTo(const glm::vec3& point) {
    const glm::vec3 d = point - eye();
    return glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
}

// Also false without a camera or outside the screen's edges. `screen` is filled in even for a
// point that fails the bounds test, but not when there is no camera.
bool onScreen(const glm::vec3& point, glm::vec3& screen) {
    const platform::Camera* cam = Root::mainCamera.get();
    if (cam == nullptr) return false;
    screen = cam->worldToScreenPoint(point);
    return screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(platform::Device::screenWidth()) &&
           screen.y < static_cast<float>(platform::Device::screenHeight());
}

platform::GameObject* widget(const std::string& name) {
    platform::GameObject* o = platform::Engine::find(name);
    return o != nullptr && o->activeInHierarchy() ? o : nullptr;
}

// Reads the leading number and ignores what follows, so "120/200" gives 120, while "x5" and "-3"
// give -1.
int numberShown(const platform::GameObject* label) {
    const auto* text = label != nullptr ? label->getComponent<platform::Text>() : nullptr;
    if (text == nullptr || text->text.empty()) return -1;
    char* end = nullptr;
    const long v = std::strtol(text->text.c_str(), &end, 10);
    return end != text->text.c_str() && v >= 0 ? static_cast<int>(v) : -1;
}

bool widgetCentre(const platform::GameObject* o, glm::vec2& at) {
    if (o == nullptr) return false;
    const auto* rect = o->getComponent<platform::RectTransform>();
    if (rect == nullptr) return false;
    at = rect->screenRect().center();
    return true;
}

bool tapWidget(AutoHands& hands, const std::string& name, const platform::GameObject* within) {
    platform::GameObject* button = within != nullptr ? within->findDeep(name) : widget(name);
    glm::vec2 at;
    if (button == nullptr || !button->activeInHierarchy() || !widgetCentre(button, at)) return false;
    return hands.tap(at);
}

// Stops when `within` is not shown: passing a null root on would make the other overload search
// the whole scene.
bool tapWidget(AutoHands& hands, const std::string& name, const char* within) {
    const platform::GameObject* root = widget(within);
    return root != nullptr && tapWidget(hands, name, root);
}

} // namespace autosight
