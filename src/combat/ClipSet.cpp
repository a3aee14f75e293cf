/*
 * Binds a creature's animation player and plays its clips: `take` must find the player first,
 * since `crossFade` does nothing without one.
 */
#include "combat/ClipSet.h"

#include "combat/AgentSteering.h"
#include "core/DEF.h"
#include "platform/Animation.h"

void ClipSet::take(platform::GameObject& holder) {
    platform::Animation* a = holder.getComponent<platform::Animation>();
    if (a == nullptr) a = holder.getComponentInChildren<platform::Animation>(true);
    ani.reset(a);
    if (a == nullptr) return;
    // Templates may lack some clips, so each is checked before its wrap mode is set.
    for (const char* clip : {ANI_IDLE, ANI_WALK, ANI_RUN_AWAY, ANI_ATTACK_1, ANI_ATTACK_2})
        if (a->hasClip(clip)) a->setWrapMode(clip, platform::WrapMode::Loop);
    if (a->hasClip(ANI_DIE)) a->setWrapMode(ANI_DIE, platform::WrapMode::ClampForever);
}

void ClipSet::crossFade(const char* clip, float fade, float speed) const {
    platform::Animation* a = ani.get();
    if (a == nullptr) return;
    a->setSpeed(clip, speed);
    a->crossFade(clip, fade);
}

int enterIdle(const ClipSet& clips, platform::NavAgent* agent) {
    // Counted in fixed steps, not seconds; the caller compares its own step counter with it.
    const int steps = DEF::randomInt(100, 400);
    steering::agentOff(agent);
    clips.fadeIdle();
    return steps;
}
