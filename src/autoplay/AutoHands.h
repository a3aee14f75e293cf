#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

/// The autoplay player's hands: everything it does goes through the input model as a person's
/// keys and fingers would. The movement keys push along the view; one finger drags the view
/// round, starting on the fire button when it fires (as on a phone) or on open screen when it
/// only looks; a second finger taps.
class AutoHands {
public:
    /// Holds the movement keys that best push the body along `direction` on the ground (zero: none),
    /// or pushes the left stick that way.
    void walk(const glm::vec3& direction);
    /// Walks with a game controller's left stick (plugged in from now on) instead of the keys.
    void walkWithStick(bool stick);
    /// Turns the view toward a heading (yaw, degrees) and pitch, firing meanwhile when `fire`.
    void look(float yaw, float pitch, bool fire);
    /// Lets the look finger go (nothing to look at, or a tap is coming).
    void release();
    /// A short touch at a screen point: down now, up a frame later. False while one is running.
    bool tap(glm::vec2 screenPoint);
    bool tapping() const { return tapStage_ != 0; }
    /// Called once per frame, before the look and the tap: ends what last frame began.
    void beginFrame();
    /// Everything let go (a level change, the end).
    void letGoAll();

    /// Camera heading and pitch as the player sees them.
    static float viewYaw();
    static float viewPitch();
    /// Degrees from `from` to `to`, in -180..180.
    static float turnBetween(float from, float to);

private:
    glm::vec2 freeSpot() const;
    glm::vec2 fireSpot() const;
    void press(glm::vec2 at, bool onFire);
    bool stick_ = false;
    bool held_ = false;
    bool onFire_ = false;
    bool liftedThisFrame_ = false;
    glm::vec2 finger_{0, 0};
    glm::vec2 start_{0, 0};
    int tapStage_ = 0;
    glm::vec2 tapAt_{0, 0};
};
