#pragma once
#include "platform/GameObject.h"

namespace platform {
class Animation;
class NavAgent;
}

/// The clips an enemy and the pet play (every template names them alike), their playback speeds,
/// and the animation player that plays them. The moving, standing and attack clips play at their
/// speed times `pct`.
struct ClipSet {
    static constexpr const char* ANI_IDLE = "idle";
    static constexpr const char* ANI_WALK = "walk";
    static constexpr const char* ANI_CATCH = "walk";  // chasing uses the walk clip, faster
    static constexpr const char* ANI_RUN_AWAY = "run";
    static constexpr const char* ANI_ATTACK_1 = "attack1";
    static constexpr const char* ANI_ATTACK_2 = "attack2";
    static constexpr const char* ANI_DIE = "fallBack";

    float ani_idle_speed = 0.5f;
    float ani_walk_speed = 0.5f;
    float ani_catch_speed = 0.7f;
    float ani_run_speed = 1;
    float ani_attack_speed = 0.7f;
    float ani_die_speed = 0.7f;
    float pct = 1;  // clip and speed factor; 1.2 for elites

    platform::Ref<platform::Animation> ani;

    /// Takes the animation player of `holder` (its own, else the first below it), loops the idle,
    /// moving and attack clips and holds the death clip on its last pose.
    void take(platform::GameObject& holder);
    /// Sets the clip's speed and fades it in over `fade` seconds; nothing before the player exists.
    void crossFade(const char* clip, float fade, float speed) const;

    void fadeIdle() const { crossFade(ANI_IDLE, 0.3f, ani_idle_speed * pct); }
    void fadeWalk() const { crossFade(ANI_WALK, 0.3f, ani_walk_speed * pct); }
    void fadeCatch() const { crossFade(ANI_CATCH, 0.3f, ani_catch_speed * pct); }
    void fadeRun() const { crossFade(ANI_RUN_AWAY, 0.3f, ani_run_speed * pct); }
    /// The first or the `second` attack clip.
    void fadeAttack(bool second, float fade) const {
        crossFade(second ? ANI_ATTACK_2 : ANI_ATTACK_1, fade, ani_attack_speed * pct);
    }
};

/// The idle entry an enemy and the pet share: the agent stops and "idle" fades in. Returns the
/// fixed steps to stand before the next stroll, 100 to 400.
int enterIdle(const ClipSet& clips, platform::NavAgent* agent);
