/*
 * Runs a small state machine, one step per fixed update: idle leads to a stroll or to lying down,
 * and the rest chain leads back to idle. Durations are counted in fixed steps, except the walk,
 * which is timed in seconds by moveTime. Idle and the rest chain share restTime, so each state
 * zeroes it before handing over to the next.
 */
#include "combat/HallPet.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/GameActorLinks.h"
#include "core/DEF.h"
#include "core/SoundNumbers.h"
#include "platform/Animation.h"
#include "platform/Resources.h"
#include "platform/Time.h"

void HallPet::read(const platform::FieldReader& f) {
    restMode = f.getBool("restMode", restMode);
    moveSpeed = f.getFloat("moveSpeed", moveSpeed);
}

void HallPet::Start() {
    platform::Animation* a = gameObject().getComponent<platform::Animation>();
    if (a == nullptr) a = gameObject().getComponentInChildren<platform::Animation>(true);
    ani.reset(a);
    born = transform().position();
    cryTime = DEF::randomInt(300, 4000);
}

void HallPet::play(const char* clip) {
    if (platform::Animation* a = ani.get(); a != nullptr && a->hasClip(clip)) a->crossFade(clip, 0.3f);
}

void HallPet::FixedUpdate() {
    if (restMode) {
        play("Rest");
        return;
    }
    switch (tstate) {
        case STATE_IDLE: stepIdle(); break;
        case STATE_LIE_DOWN:
            play("Start  Rest");
            hold(32, STATE_REST);
            break;
        case STATE_REST:
            play("Rest");
            hold(800, STATE_GET_UP);
            break;
        case STATE_GET_UP:
            play("End Rest");
            hold(32, STATE_IDLE);
            // hold has already switched the state on its last step, so the new idle length is
            // drawn once and not on all 32 steps.
            if (tstate == STATE_IDLE) idleTime = DEF::randomInt(20, 150);
            break;
        case STATE_WALK: stepWalk(); break;
        default: break;
    }
}

void HallPet::hold(int steps, int next) {
    restTime += 1;
    if (restTime < steps) return;
    restTime = 0;
    tstate = next;
}

void HallPet::stepIdle() {
    play("Idle");
    restTime += 1;
    if (restTime <= idleTime) return;
    restTime = 0;
    if (DEF::randomInt(0, 100) < 10) {
        tstate = STATE_LIE_DOWN;
        return;
    }
    tgtPos = born + glm::vec3(DEF::random(-1.1f, 1.1f), 0, DEF::random(-1.1f, 1.1f));
    const glm::vec3 d = tgtPos - transform().position();
    const float length = glm::length(d);
    // The walk ends by time, not by arrival: 1.1 units at speed 1.1 take one second.
    moveTime = length / moveSpeed;
    // A target on the spot has no direction, and dividing by a zero length would give NaN.
    forward = length > 1e-5f ? d / length : glm::vec3(0, 0, 1);
    tstate = STATE_WALK;
}

void HallPet::stepWalk() {
    play("Walk");
    const float dt = platform::Time::fixedDeltaTime;
    transform().setPosition(transform().position() + forward * moveSpeed * dt);
    // In GLM's default right-handed setup quatLookAt points -Z at its argument, so the negated
    // heading turns +Z to the walk.
    const glm::quat want = glm::quatLookAt(-forward, glm::vec3(0, 1, 0));
    transform().setRotation(glm::slerp(transform().rotation(), want, 0.1f));
    moveTime -= dt;
    if (moveTime < 0) {
        tstate = STATE_IDLE;
        idleTime = DEF::randomInt(20, 150);
    }
    // Only walking steps count towards the next cry.
    if (cryTime > 0) {
        cryTime -= 1;
        if (cryTime == 0) {
            links::playSound(SoundNumbers::SOUND_TIGER_CRY, &gameObject());
            cryTime = DEF::randomInt(700, 4000);
        }
    }
}
