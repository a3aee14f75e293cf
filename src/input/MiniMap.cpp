/*
 * Draws the radar from world positions measured against the player, who stays at its centre.
 * updateMap turns the arrow first, then places the treasure marker through showRangeItem, then
 * walks the scene's enemies and creates, moves or hides their icons. Both kinds of marker share
 * the range test in onFloorWithin and the scale M_TO_PIX, so a change to either affects them
 * alike.
 */
#include "input/MiniMap.h"

#include <cmath>
#include <memory>

#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "core/Root.h"
#include "platform/Camera.h"
#include "platform/Resources.h"
#include "world/SceneMap.h"

void MiniMap::read(const platform::FieldReader& f) {
    f.componentRef("actorIcon", actorIcon);
    f.componentRef("treasureIcon", treasureIcon);
    f.objectRef("mapRoot", mapRoot);
}

bool MiniMap::onFloorWithin(const glm::vec3& a, const glm::vec3& b, float r) {
    if (std::fabs(a.y - b.y) > FLOOR_HEIGHT) return false;
    // Height counts towards the distance too: 24.8 units apart on the level and 4 in height make
    // about 25.1, which is outside a radius of 25.
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) <= r;
}

void MiniMap::showRangeItem(platform::Image* img, platform::GameObject* e, float r) {
    if (img == nullptr) return;
    GameActor* actor = Root::actor.get();
    if (e == nullptr || actor == nullptr) {
        img->gameObject().setActive(false);
        return;
    }
    const glm::vec3 me = actor->gameObject().transform().position();
    const glm::vec3 it = e->transform().position();
    if (!onFloorWithin(me, it, r)) {
        img->gameObject().setActive(false);
        return;
    }
    dx = it.x - me.x;
    dy = it.z - me.z;
    // The offset is in world units until here; an object 25 units to the east lands 70 pixels
    // right of the centre.
    if (auto* rect = img->gameObject().getComponent<platform::RectTransform>())
        rect->anchoredPosition = {dx * M_TO_PIX, dy * M_TO_PIX};
    img->gameObject().setActive(true);
}

platform::GameObject* MiniMap::makeIcon(bool boss) {
    platform::GameObject* root = mapRoot.get();
    if (root == nullptr) return nullptr;
    auto icon = std::make_unique<platform::GameObject>(boss ? "bossIcon" : "enemyIcon");
    auto* rect = icon->addComponent<platform::RectTransform>();
    rect->sizeDelta = boss ? glm::vec2(24, 24) : glm::vec2(16, 16);  // the sprites' own sizes
    auto* image = icon->addComponent<platform::Image>();
    image->sprite = boss ? spriteBoss : sprite;
    image->raycastTarget = false;
    // The root takes over ownership of the icon, and callers get a plain pointer that they must
    // not delete.
    return root->adoptChild(std::move(icon));
}

void MiniMap::updateMap() {
    if (platform::Camera* cam = Root::mainCamera.get())
        actorIconAngle = -cam->gameObject().transform().eulerAngles().y;
    if (platform::Image* arrow = actorIcon.get()) arrow->rotation = actorIconAngle;
    if (treasurePoint) {
        showRangeItem(treasureIcon.get(), treasurePoint.get(), WATCH_RADIO);
    } else if (platform::Image* t = treasureIcon.get()) {
        t->gameObject().setActive(false);
    }
    SceneMap* map = SceneMap::inst;
    GameActor* actor = Root::actor.get();
    // The arrow and the treasure marker are already handled, so a scene without a map still
    // updates them.
    if (map == nullptr || actor == nullptr) return;
    const glm::vec3 me = actor->gameObject().transform().position();
    for (Enemy* e : map->enemies()) {
        if (e == nullptr || e->isDead) continue;
        const glm::vec3 at = e->gameObject().transform().position();
        if (!onFloorWithin(me, at, WATCH_RADIO)) {
            // The icon is hidden rather than removed, so an enemy that comes back into range gets
            // the same one again.
            if (platform::GameObject* icon = e->mapIcon.get()) icon->setActive(false);
            continue;
        }
        // Made the first time the enemy is in range; makeIcon gives null without a mapRoot, which
        // the check below skips.
        if (!e->mapIcon) e->mapIcon.reset(makeIcon(e->isBoss));
        platform::GameObject* icon = e->mapIcon.get();
        if (icon == nullptr) continue;
        icon->setActive(true);
        if (auto* rect = icon->getComponent<platform::RectTransform>())
            rect->anchoredPosition = {(at.x - me.x) * M_TO_PIX, (at.z - me.z) * M_TO_PIX};
    }
}

void MiniMap::reset() {
    platform::GameObject* root = mapRoot.get();
    if (root != nullptr) Root::delChilds(root);
}
