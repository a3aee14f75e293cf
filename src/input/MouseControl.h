#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <functional>

#include "platform/Camera.h"
#include "platform/GameObject.h"

class GameActor;

/// Sits on the main camera: a look drag (finger, or the mouse off touch devices) turns the view,
/// a short touch is a tap that selects a hall character or a chest, and while the player walks
/// the view sways from side to side in step with the footsteps.
class MouseControl : public platform::Component {
public:
    const char* typeName() const override { return "MouseControl"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    static MouseControl* inst;

    // Desktop controls.
    /// The pointer is captured for mouse look while playing (off: drag to look, as on touch).
    static bool captureLook;
    static bool invertY;
    /// Filled by the HUD: a panel, a popup or the death screen needs the pointer now.
    static std::function<bool()> pointerNeeded;
    /// Degrees of turn per pixel of captured mouse movement, at sensitivity 0.5.
    static constexpr float MOUSE_DEGREES_PER_PIXEL = 0.15f;
    /// Degrees per second of a pad's right stick pushed fully, at sensitivity 0.5.
    static constexpr float PAD_DEGREES_PER_SECOND = 160;

    platform::Ref<platform::Camera> camera;  // the camera on this object
    float maxTurnSpd = 0;                    // degrees of turn per pixel of drag: 360 / screen width
    bool drag = false;                       // a look drag is in progress
    int fingerId = -1;                       // the touch that owns the look drag, -1 none
    glm::vec2 startPosition{0, 0};           // screen pixels where the drag began
    glm::vec2 oldPosition{0, 0};             // ... was last seen
    glm::vec2 endPosition{0, 0};             // ... ended
    double startTime = 0;                    // seconds since start when the drag began
    int startStep = 0;                       // look steps handled in this drag
    float sens = 1;                          // the profile's sensitivity + 0.7
    float spd = 0;                           // horizontal speed factor of the current step
    float spd1 = 0;                          // vertical speed factor of the current step
    float cc = 1;                            // horizontal damping: 1, or 0.5 while firing
    float cc1 = 1;                           // vertical damping
    float xang = 0;                          // camera yaw, degrees
    float yangle = 0;                        // camera pitch, degrees, positive up, -55..50
    glm::quat q{1, 0, 0, 0};                 // the target camera rotation

    // Walking sway.
    float bangle = 0;           // sway offset, -range..range
    int bstate = 2;             // phase 0..4, 2 at rest
    float rspeed = 0.007f;      // current sway speed
    float range = 0.1f;         // amplitude
    float spdinc = 0.01f;       // speed step
    float startrspeed = 0.01f;  // speed cap and restart value
    float spdpct = 1;           // speed factor from the stick, 0.5..1
    bool moveMode = true;       // sway style: true walking slowly, false running

    // Viewer rotation.
    glm::vec3 lockObj{0, 0, 0};  // pivot of the viewer rotation; zero until found
    float ySpeed = 3;            // degrees per drag event

    static constexpr float MAX_PITCH = 50;
    static constexpr float MIN_PITCH = -55;
    static constexpr float TAP_SECONDS = 0.3f;
    static constexpr float TAP_REACH = 5;

    /// Levels the pitch and takes the yaw and rotation from the main camera.
    void Reset();
    /// The look step: turns the view by a movement of (dx, dy) pixels.
    void OnTouchMove(float dx, float dy);
    /// A short touch ended: select what lies under both its start and its end.
    void OnTouchUp();
    /// Captured mouse look: turns at once by a movement of `delta` pixels (y up).
    void mouseLook(glm::vec2 delta);
    /// The pad's right stick turns the view for `dt` seconds.
    void padLook(float dt);
    /// Fire, gun switch and throw from the bound keys, the captured left button and the pad.
    void followActions();
    /// The walking sway, one fixed step.
    void updateSway();
    /// A drag event of the control the viewer rotation is bound to (a `UIPointerBinding` passes
    /// the event's horizontal movement): turns the camera about `lockObj` by one `ySpeed` step,
    /// left for a negative `deltaX`.
    void RotatieViewerPC(float deltaX);

    /// Factor applied to the size of the movement of step `n` of a drag (n from 1).
    static float startRamp(int n);
    /// The speed factor of a movement of `size` pixels (after the ramp).
    static float speedStep(float size);

private:
    void trackTouches();
    /// Turns by degrees at once (mouse and pad look: no drag smoothing).
    void turnBy(float yawDegrees, float pitchDegrees);
    void switchGun();
    bool firingByMouse_ = false;  // the captured left button holds the fire
    void trackMouse();
    void beginDrag(glm::vec2 position, int finger);
    void endDrag(glm::vec2 position);
    GameActor* actor() const;
    bool storyPlaying() const;
    float profileSens() const;
    /// The object a ray from the camera through a screen point hits within the tap reach.
    platform::GameObject* tapTarget(glm::vec2 screenPoint) const;
    void selectCharacter(const std::string& name);
    /// Takes the stick's (or the keyboard's) sway style, as the rest and the turning phases do.
    void takeMoveMode(bool controllerMoving);
    void playFootstep();
    bool mouseDrag_ = false;  // the drag belongs to the mouse, not to a touch
    int widthForTurn_ = 0;    // screen width `maxTurnSpd` was computed for
};
