#pragma once
#include <glm/vec3.hpp>

#include "platform/GameObject.h"

namespace platform {
class Animation;
}

/// The decorative animal of the hall: it stands, strolls a little round its spot, now and then
/// lies down for a long rest and gets up again, and cries once in a while.
class HallPet : public platform::Component {
public:
    const char* typeName() const override { return "HallPet"; }
    void read(const platform::FieldReader& f) override;
    void Start() override;
    void FixedUpdate() override;

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_LIE_DOWN = 1;
    static constexpr int STATE_REST = 2;
    static constexpr int STATE_GET_UP = 3;
    static constexpr int STATE_WALK = 4;

    bool restMode = false;  // set on the template: always resting
    glm::vec3 born{0, 0, 0};
    int tstate = STATE_IDLE;
    int restTime = 0;
    int idleTime = 100;
    float moveSpeed = 1.1f;
    float moveTime = 0;
    glm::vec3 tgtPos{0, 0, 0};
    glm::vec3 forward{0, 0, 1};
    int cryTime = 200;

private:
    void play(const char* clip);
    void stepIdle();
    void stepWalk();
    /// Counts `restTime` up; past `steps` it moves on to `next`.
    void hold(int steps, int next);

    platform::Ref<platform::Animation> ani;
};
