#pragma once
#include "combat/GameObj.h"

/// The player's body. This is its first part: the body, the ready report and the calls the game
/// root makes on every step and level change. The rigs, the gun state machine, the stat block and
/// damage arrive with the player actor's own work; until then `update`, `testTarget` and
/// `loadProperty` have nothing to compute and say so in their comments.
class GameActor : public GameObj {
public:
    const char* typeName() const override { return "GameActor"; }
    void Start() override;

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_HOLSTER = 1;
    static constexpr int STATE_DRAW = 2;
    static constexpr int STATE_FIRE = 3;
    static constexpr int STATE_GEN = 4;

    int state = STATE_IDLE;
    bool onMain = false;  // the main fire button is held
    bool onVice = false;  // the second fire button is held

    /// Called every fixed step by the game root, after the scene manager and before the pet.
    /// No gun state machine yet: nothing to advance.
    void update();
    /// Every 0.1 s from the game root: forwards to the scene manager's aim test (none yet).
    void testTarget();
    /// Recomputes the stat block from the profile; without the stat rules yet, only health.
    void loadProperty();
    /// Releases both fire buttons.
    void fireBtnUp();
    void initGun();
    void changeStateIdle();
};
