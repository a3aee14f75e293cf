/*
 * Runs the objects lying in a level, either pick-ups or catch-up markers, from the fixed step. A
 * pick-up must first get its content from one of the setters, which also choose the mode; it then
 * spins until the player is in reach, and `give` hands the content to the profile. A marker needs
 * no content: it waits for the player to reach its height, acts once and is destroyed. A pick-up
 * is destroyed only when `give` succeeds, so a refused one stays and is tried again on the next
 * step.
 */
#include "world/DropedItem.h"

#include <cmath>

#include "combat/GameActor.h"
#include "combat/GameActorLinks.h"
#include "combat/GamePet.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "core/SoundNumbers.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "profile/ProfileNotices.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"

// `inited` is not read from the data, so a pick-up placed with only these fields cannot be taken
// until a setter has run.
void DropedItem::read(const platform::FieldReader& f) {
    mode = f.getInt("mode", mode);
    coin = f.getInt("coin", coin);
    isDrag = f.getBool("isDrag", isDrag);
    pickRange = f.getFloat("pickRange", pickRange);
}

void DropedItem::setGun(const std::shared_ptr<Gun>& gun) {
    g = gun;
    mode = MODE_GUN;
    inited = true;
}

void DropedItem::setItem(const Item& item) {
    itm = item;
    mode = MODE_ITEM;
    inited = true;
}

void DropedItem::setEquip(const std::shared_ptr<Equip>& e) {
    eqp = e;
    mode = MODE_EQUIP;
    inited = true;
}

void DropedItem::setCoin(int count) {
    coin = count;
    mode = MODE_COIN;
    inited = true;
}

bool DropedItem::withinReach(const glm::vec3& at, const glm::vec3& player, float range) {
    // Height is tested apart from the flat distance, so a drop on the floor above is not taken
    // from below. Both limits are exclusive: a difference of exactly 2 is out of reach.
    if (std::abs(at.y - player.y) >= 2) return false;
    return std::hypot(at.x - player.x, at.z - player.z) < range;
}

void DropedItem::FixedUpdate() {
    const GameActor* actor = Root::actor.get();
    // Tested before `inited`, because a marker has no content and would otherwise never act.
    if (isDrag) {
        if (actor != nullptr) catchUp(actor->transform().position());
        return;
    }
    spin();
    if (!inited || actor == nullptr) return;
    if (!withinReach(transform().position(), actor->transform().position(), pickRange)) return;
    if (give()) platform::Engine::destroy(&gameObject());
}

// Each fixed step aims at a yaw 1 further on and goes 0.8 of the way there, so the turning speed
// follows the fixed step rate, not the frame rate.
void DropedItem::spin() {
    const glm::quat now = transform().rotation();
    const glm::vec3 e = transform().eulerAngles();
    const glm::quat next = platform::Transform::fromEuler({e.x, e.y + 1, e.z});
    transform().setRotation(glm::slerp(now, next, 0.8f));
}

bool DropedItem::onFloorOf(const glm::vec3& marker, const glm::vec3& body) {
    return std::abs(body.y - marker.y) < 1.3f;
}

// Only the height is compared, so the marker acts wherever on its floor the player stands.
// Destroying it at the end makes this happen once.
void DropedItem::catchUp(const glm::vec3& player) {
    const glm::vec3 at = transform().position();
    if (!onFloorOf(at, player)) return;
    if (SceneManager::inst != nullptr) SceneManager::inst->clearHightHate(5);
    // Only a pet left on another floor is brought over; one that arrived with the player stays by
    // its side instead of jumping to this stair.
    GamePet* pet = Root::pet.get();
    if (pet != nullptr && !pet->isDead && !onFloorOf(at, pet->transform().position())) pet->catchUpTo(at);
    platform::Engine::destroy(&gameObject());
}

bool DropedItem::give() {
    switch (mode) {
        case MODE_GUN:
            // Checked before adding, so a full bag refuses the gun and the drop stays on the
            // ground.
            if (static_cast<int>(StoreManager::actorInfo.gunList.size()) >= DEF::MAX_GUN_BAG_SIZE) {
                ProfileNotices::showTip(DEF::getLLStr(1128));
                return false;
            }
            if (g) StoreManager::addGun(g);
            links::playSound(SoundNumbers::SOUND_PICK_UP, &gameObject());
            return true;
        case MODE_ITEM:
            StoreManager::addItem(itm.id, itm.num);
            links::playSound(SoundNumbers::SOUND_PICK_UP, &gameObject());
            return true;
        case MODE_COIN: {
            StoreManager::addCoin(coin);
            const GameActor* actor = Root::actor.get();
            // The actor's bonus is added once per pile, whatever its size: a pile of 20 with a
            // bonus of 5 pays 25.
            if (actor != nullptr && actor->m_add_coins > 0) StoreManager::addCoin(actor->m_add_coins);
            links::playSound(SoundNumbers::SOUND_SUCCESS, nullptr);
            return true;
        }
        case MODE_EQUIP:
            // Despite its name, the check returns true when the piece may be taken; false leaves
            // it lying.
            if (!StoreManager::checkEquipBagFull()) return false;
            if (eqp) StoreManager::addEquip(eqp);
            links::playSound(SoundNumbers::SOUND_SUCCESS, nullptr);
            return true;
        // A mode without a case, such as 2, gives nothing and the object stays.
        default:
            return false;
    }
}
