/*
 * Turns mouse, touch and gamepad input into camera turns, shots and taps, and steps the walking
 * sway. Update picks one pointer source per frame, then adds the pad's look and the action buttons
 * unless an interface needs the pointer. Drags run from beginDrag through OnTouchMove to endDrag,
 * and a short one goes on to OnTouchUp, which looks for a character or chest. The look paths share
 * xang, yangle and q, so a change of device carries on from the same heading and pitch.
 * FixedUpdate works apart from this and passes the sway on to the actor.
 */
#include "input/MouseControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "combat/GameActor.h"
#include "combat/GameActorLinks.h"
#include "core/DEF.h"
#include "core/NpcIds.h"
#include "core/Ports.h"
#include "core/Root.h"
#include "core/SoundNumbers.h"
#include "data/DataTableManager.h"
#include "input/UIJoyStick.h"
#include "platform/CharacterController.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "world/WorldPorts.h"

MouseControl* MouseControl::inst = nullptr;

namespace {
// Factors for the first ten moves of a drag. They shrink the size that picks the speed step, not
// the movement itself.
constexpr float kStartRamp[10] = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.5f, 0.7f, 0.9f};
}

void MouseControl::read(const platform::FieldReader& f) {
    ySpeed = f.getFloat("ySpeed", ySpeed);
    range = f.getFloat("range", range);
}

const platform::Operations& MouseControl::operations() const {
    using Ops = platform::Operations;
    // Operations that can be called by name with a text argument. Text that holds no number
    // becomes 0, which RotatieViewerPC takes as the positive direction.
    static const Ops ops{
        {"Reset", Ops::call(&MouseControl::Reset)},
        {"RotatieViewerPC", [](platform::Component& self, const std::string& argument) {
             static_cast<MouseControl&>(self).RotatieViewerPC(std::strtof(argument.c_str(), nullptr));
         }},
    };
    return ops;
}

void MouseControl::Awake() {
    camera.reset(gameObject().getComponent<platform::Camera>());
    widthForTurn_ = platform::Device::screenWidth();
    // Degrees per pixel, so that a drag across the whole screen at factor 1 makes a full turn:
    // 1280 pixels give about 0.28. The lower bound of 1 prevents a division by zero before the
    // screen has a width.
    maxTurnSpd = 360.0f / static_cast<float>(std::max(1, widthForTurn_));
    inst = this;
    Reset();
}

void MouseControl::OnEnable() {
    inst = this;
    Reset();
}

void MouseControl::OnDisable() {
    // Another instance may have taken over inst in the meantime, and that one must stay.
    if (inst == this) inst = nullptr;
}

void MouseControl::Reset() {
    drag = false;
    mouseDrag_ = false;
    fingerId = -1;
    yangle = 0;
    // The heading is taken from the main camera when there is one, while the look steps turn the
    // camera on this object. Reset itself turns neither of them.
    platform::Camera* main = Root::mainCamera ? Root::mainCamera.get() : camera.get();
    if (main == nullptr) return;
    xang = main->transform().eulerAngles().y;
    q = main->transform().rotation();
}

GameActor* MouseControl::actor() const {
    if (Root::actor) return Root::actor.get();
    return gameObject().getComponentInParent<GameActor>();
}

bool MouseControl::captureLook = false;
bool MouseControl::invertY = false;
std::function<bool()> MouseControl::pointerNeeded;

// A running dialogue holds the look, the taps and the sway, so a tap cannot open a second
// character's panel over it.
bool MouseControl::storyPlaying() const { return links::storyConversation(); }

float MouseControl::profileSens() const { return static_cast<float>(StoreManager::actorInfo.sens); }

// ---- per-frame tracking ----

void MouseControl::Update() {
    if (storyPlaying()) return;
    if (links::panelOpen()) {
        // The panel takes the pointer: a look drag under way ends without a tap, the mouse look
        // lets the pointer go and a fire held by the mouse ends.
        drag = false;
        mouseDrag_ = false;
        fingerId = -1;
        platform::Input::wantPointerCaptured(false);
        if (firingByMouse_) {
            firingByMouse_ = false;
            if (GameActor* a = actor()) a->fireBtnUp();
        }
        return;
    }
    // A resized window changes how many pixels make a full turn.
    if (platform::Device::screenWidth() != widthForTurn_ && platform::Device::screenWidth() > 0) {
        widthForTurn_ = platform::Device::screenWidth();
        maxTurnSpd = 360.0f / static_cast<float>(widthForTurn_);
    }
    // An unset pointerNeeded counts as no interface needing the pointer.
    const bool uiWantsPointer = pointerNeeded && pointerNeeded();
    platform::Input::wantPointerCaptured(captureLook && platform::Input::mousePresent() && !uiWantsPointer);
    if (!mouseDrag_ && (platform::Input::touchCount() > 0 || (drag && fingerId >= 0))) {
        // Touches when there are any (or a touch drag is running), even with the mouse captured;
        // then the captured mouse; the mouse's drag otherwise.
        trackTouches();
    } else if (platform::Input::pointerCaptured() && !uiWantsPointer) {
        mouseLook(platform::Input::mouseDelta());
    } else if (platform::Input::mousePresent()) {
        trackMouse();
    }
    if (!uiWantsPointer) {
        padLook(platform::Time::unscaledDeltaTime);
        followActions();
    } else if (firingByMouse_) {
        // The flag is cleared along with the release, so the actor gets one fireBtnUp and not one
        // per frame while the interface is open.
        firingByMouse_ = false;
        if (GameActor* a = actor()) a->fireBtnUp();
    }
}

void MouseControl::turnBy(float yawDegrees, float pitchDegrees) {
    // A NaN or infinity let through here would stay in xang and spoil every later turn.
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    // fmod keeps the sign, so the heading stays between -360 and 360: 350 plus 20 gives 10, and
    // -350 minus 20 gives -10.
    xang = std::fmod(xang + yawDegrees, 360.0f);
    yangle = std::clamp(yangle + (invertY ? -pitchDegrees : pitchDegrees), MIN_PITCH, MAX_PITCH);
    q = platform::Transform::fromEuler({-yangle, xang, 0});
    if (platform::Camera* cam = camera.get()) cam->transform().setRotation(q);
}

void MouseControl::mouseLook(glm::vec2 delta) {
    if (delta.x == 0 && delta.y == 0) return;
    // Sensitivity 0 .. 1 scales the turn 0.4 .. 1.6 times.
    const float scale = MOUSE_DEGREES_PER_PIXEL * (0.4f + 1.2f * std::clamp(profileSens(), 0.0f, 1.0f));
    turnBy(delta.x * scale, delta.y * scale);
}

void MouseControl::padLook(float dt) {
    const glm::vec2 stick = platform::Input::padStick(true);
    // Written as a negation so that a NaN time step is turned away as well as zero and negative
    // ones.
    if ((stick.x == 0 && stick.y == 0) || !(dt > 0)) return;
    // Scaled by sensitivity as in mouseLook, where 0.5 gives a factor of 1. Multiplying by dt
    // below makes the turn independent of the frame rate.
    const float rate = PAD_DEGREES_PER_SECOND * (0.4f + 1.2f * std::clamp(profileSens(), 0.0f, 1.0f));
    turnBy(stick.x * rate * dt, stick.y * rate * dt);
}

void MouseControl::switchGun() {
    GameActor* a = actor();
    if (a == nullptr) return;
    const auto& guns = StoreManager::actorInfo.gunList;
    const int count = static_cast<int>(guns.size());
    const int current = StoreManager::actorInfo.curentGunId;
    // The next equipped gun after the one in hand, round the list.
    for (int step = 1; step < count; ++step) {
        // With three guns and the last in hand, step 1 gives index 0. Adding count before the
        // second remainder keeps the index valid even for a negative current id.
        const int i = ((current + step) % count + count) % count;
        if (!guns[i] || !guns[i]->isEquip) continue;
        const ModelGun* m = DataTableManager::gunTable.get(guns[i]->modelId);
        // changeGun is given a type and not a slot, so a gun of the type already in hand is passed
        // over.
        if (m == nullptr || (a->gm != nullptr && m->type == a->gm->type)) continue;
        a->changeGun(m->type);
        return;
    }
}

void MouseControl::followActions() {
    using platform::Action;
    using platform::Input;
    GameActor* a = actor();
    if (a == nullptr) return;
    const bool mouseFire = Input::pointerCaptured() && Input::getMouseButtonDown(0);
    if (mouseFire) {
        // What lies under the crosshair answers a click as it would a tap (hall characters, chests).
        startPosition = endPosition = {platform::Device::screenWidth() * 0.5f, platform::Device::screenHeight() * 0.5f};
        OnTouchUp();
    }
    if (Input::getActionDown(Action::Fire) || mouseFire) {
        firingByMouse_ = firingByMouse_ || mouseFire;
        a->fireBtnDown();
    }
    // Asks whether the button is still held instead of waiting for its release event, so the fire
    // also ends when the release fell in a frame that never reached this point.
    const bool mouseRelease = firingByMouse_ && !Input::getMouseButton(0);
    if (Input::getActionUp(Action::Fire) || mouseRelease) {
        if (mouseRelease) firingByMouse_ = false;
        // Mouse and Fire action can hold the trigger together; the actor is told to stop only once
        // neither does. Letting go of the mouse with the action still held keeps the fire going.
        if (!firingByMouse_ && !Input::getAction(Action::Fire)) a->fireBtnUp();
    }
    if (Input::getActionDown(Action::SwitchGun)) switchGun();
    if (Input::getActionDown(Action::Throw)) a->ChangeStateGen();
}

void MouseControl::beginDrag(glm::vec2 position, int finger) {
    drag = true;
    startStep = 0;
    fingerId = finger;
    // oldPosition starts at the press, so the first move is measured from there and the view
    // doesn't jump.
    oldPosition = startPosition = position;
    startTime = platform::Time::time;
}

void MouseControl::endDrag(glm::vec2 position) {
    endPosition = position;
    drag = false;
    mouseDrag_ = false;
    fingerId = -1;
    if (platform::Time::time - startTime < TAP_SECONDS) OnTouchUp();
}

void MouseControl::trackTouches() {
    const std::vector<platform::Touch>& touches = platform::Input::touches();
    // An empty list during a drag means the finger vanished without an end phase; the drag has to
    // be closed here, or no new touch could start one.
    if (touches.empty()) {
        if (drag) {
            drag = false;
            fingerId = -1;
            if (platform::Time::time - startTime < TAP_SECONDS) OnTouchUp();
        }
        return;
    }
    for (const platform::Touch& t : touches) {
        if (drag) {
            // Only the finger that began the drag steers it, and other fingers are ignored until
            // it ends.
            if (t.fingerId != fingerId) continue;
            if (t.phase == platform::TouchPhase::Moved) {
                OnTouchMove(t.position.x - oldPosition.x, t.position.y - oldPosition.y);
                oldPosition = endPosition = t.position;
            } else if (t.phase == platform::TouchPhase::Ended || t.phase == platform::TouchPhase::Canceled) {
                endDrag(t.position);
            }
            continue;
        }
        if (t.phase != platform::TouchPhase::Began) continue;
        const bool overUI = DEF::IsPointerOverUI(t.position.x, t.position.y);
        // The fire button is the one interface element a look drag may start on, so the finger
        // that holds it can also turn the view.
        if (!overUI || DEF::IsPointerFireBtn(t.position.x, t.position.y)) {
            beginDrag(t.position, t.fingerId);
            return;
        }
    }
}

void MouseControl::trackMouse() {
    const glm::vec2 pointer = platform::Input::mousePosition();
    if (platform::Input::getMouseButtonDown(0) && !drag) {
        const bool overUI = DEF::IsPointerOverUI(pointer.x, pointer.y);
        GameActor* a = actor();
        const bool firing = a != nullptr && a->state == GameActor::STATE_FIRE;
        // Unlike a touch, the mouse can start a drag on the fire button only while the actor is
        // already firing.
        if (!overUI || (DEF::IsPointerFireBtn(pointer.x, pointer.y) && firing)) {
            beginDrag(pointer, -1);
            mouseDrag_ = true;
        }
    }
    if (!mouseDrag_) return;
    if (platform::Input::getMouseButton(0)) {
        // Runs on each frame the button is held, moved or not. For the mouse the start ramp
        // therefore counts frames, while for touches it counts moves, and a resting mouse still
        // lets the camera close in on q.
        OnTouchMove(pointer.x - oldPosition.x, pointer.y - oldPosition.y);
        oldPosition = pointer;
    } else {
        endDrag(pointer);
    }
}

// ---- the look step ----

float MouseControl::startRamp(int n) {
    if (n < 1) return kStartRamp[0];
    if (n > 10) return 1;
    return kStartRamp[n - 1];
}

// Small movements turn less per pixel than large ones, which gives finer aim at low speed.
float MouseControl::speedStep(float size) {
    if (size < 3) return 0.4f;
    if (size < 5) return 0.55f;
    if (size < 8) return 0.7f;
    if (size < 12) return 0.85f;
    return 1;
}

void MouseControl::OnTouchMove(float dx, float dy) {
    startStep += 1;
    // A stored sensitivity of 0.5 gives 1.2 here, a different scale from the one mouseLook and
    // padLook use.
    sens = profileSens() + 1 - 0.3f;
    const GameActor* a = actor();
    const bool mainFiring = a != nullptr && a->state == GameActor::STATE_FIRE && !a->onVice;
    if (mainFiring) {
        // While the main gun fires, the turn per pixel is fixed at half, with no ramp and no speed
        // steps, so aim responds evenly.
        cc = cc1 = 0.5f;
        spd = spd1 = 1;
    } else {
        cc = cc1 = 1;
        float horizontal = std::fabs(dx);
        float vertical = std::fabs(dy);
        if (startStep <= 10) {
            horizontal *= startRamp(startStep);
            vertical *= startRamp(startStep);
        }
        // On the third move a dx of 20 counts as 4 and picks 0.55, yet the heading below still
        // advances by the full 20 pixels times the speed.
        spd = speedStep(horizontal);
        spd1 = speedStep(vertical);
        // A fast sideways move holds back the pitch: a horizontal step of 1 leaves at most 0.2 for
        // the vertical, a step of 0.4 leaves up to 0.8.
        spd1 = std::min(spd1, 1.2f - spd);
    }
    spd = spd * maxTurnSpd * sens * cc;
    xang = std::fmod(xang + dx * spd, 360.0f);
    spd1 = spd1 * maxTurnSpd * sens * cc1;
    yangle = std::clamp(yangle + (invertY ? -dy : dy) * spd1, MIN_PITCH, MAX_PITCH);

    q = platform::Transform::fromEuler({-yangle, xang, 0});
    platform::Camera* cam = camera.get();
    if (cam == nullptr) return;
    glm::quat current = cam->transform().rotation();
    // The short way round: q and -q are the same rotation.
    const glm::quat target = glm::dot(current, q) < 0 ? -q : q;
    // Each call covers half of the remaining angle, so a camera 8 degrees off is 4 off after one
    // call and 2 after the next if q stays put. turnBy applies q at once instead.
    cam->transform().setRotation(glm::normalize(current * 0.5f + target * 0.5f));
}

// ---- taps ----

platform::GameObject* MouseControl::tapTarget(glm::vec2 screenPoint) const {
    const platform::Camera* cam = camera.get();
    if (cam == nullptr) return nullptr;
    const auto hit = platform::Physics::raycast(cam->screenPointToRay(screenPoint), TAP_REACH);
    return hit ? hit->gameObject : nullptr;
}

void MouseControl::OnTouchUp() {
    if (storyPlaying()) return;
    platform::GameObject* first = tapTarget(startPosition);
    // Press and release must hit the same object, so sliding from one thing to another selects
    // neither.
    if (first == nullptr || tapTarget(endPosition) != first) return;
    if (first->name == "Trader" || first->name == "Hunter" || first->name == "Isabella") {
        selectCharacter(first->name);
        return;
    }
    if (first->tag == "chest") {
        // The chest's own component opens it; it may sit on the collider's object or above it.
        for (platform::GameObject* o = first; o != nullptr; o = o->parent()) {
            if (o->invoke("unlock")) return;
        }
    }
}

void MouseControl::selectCharacter(const std::string& name) {
    // These starting values serve Isabella, and also any name the branches below don't list, so a
    // new character needs its own branch here as well as its name in OnTouchUp.
    int greeting = SoundNumbers::SOUND_HELLO_F_1;
    int shop = NpcIds::FUNC_EQUIP_SHOP;
    int npc = NpcIds::NPC_THIEF;
    if (name == "Trader") {
        greeting = SoundNumbers::SOUND_HELLO_M_1;
        shop = NpcIds::FUNC_SHOP_GUN;
        npc = NpcIds::NPC_TRADER;
    } else if (name == "Hunter") {
        greeting = SoundNumbers::SOUND_HELLO_M_2;
        shop = NpcIds::FUNC_SHOP_PET;
        npc = NpcIds::NPC_HUNTER;
    }
    send(WorldPorts::get().showNpcDialog, npc, shop);
    GameActor* a = actor();
    links::playSound(greeting, a != nullptr ? &a->gameObject() : nullptr);
}

// ---- walking sway ----

void MouseControl::FixedUpdate() {
    if (storyPlaying()) return;
    // Read before updateSway, which may change moveMode on this very step; the new mode then takes
    // effect from the next step.
    const bool walkingSlowly = moveMode;
    updateSway();
    GameActor* a = actor();
    if (a == nullptr) return;
    if (walkingSlowly) {
        // The absolute value makes both sides of the sway count alike: a bangle of 2 or -2 passes
        // -0.3.
        a->updateWalk(-std::fabs(bangle * 0.15f));
    } else {
        a->updateWalk(-std::fabs(bangle * 0.25f));
        a->updateRot(bangle * 20);
    }
}

void MouseControl::takeMoveMode(bool controllerMoving) {
    // Called only when a sway starts or comes back through the centre, so the mode doesn't change
    // in the middle of a swing. A moving controller overrides the stick's mode with false.
    moveMode = controllerMoving ? false : UIJoyStick::moveMode;
}

void MouseControl::updateSway() {
    const UIJoyStick* stick = UIJoyStick::inst;
    if (stick == nullptr) return;
    const GameActor* a = actor();
    const platform::CharacterController* fs = a != nullptr ? a->fs.get() : nullptr;
    const bool controllerMoving = fs != nullptr && fs->moving;
    // With no movement from either source the sway drops straight to the centre, and state 2 makes
    // the next walk start afresh.
    if (!UIJoyStick::onMove && !controllerMoving) {
        rspeed = 0;
        bangle = 0;
        bstate = 2;
        return;
    }
    if (UIJoyStick::onMove) {
        // A stick that is held but gives no speed freezes the sway where it is rather than
        // resetting it.
        if (stick->speedPct == 0) return;
        spdpct = std::max(stick->speedPct, 0.5f);
    } else {
        spdpct = 1;
    }
    // State 2 starts a walk, 1 swings to -range, 0 returns from there, 3 swings to +range and 4
    // returns. After the start the states repeat as 1, 0, 3, 4, with a footstep at each outer end.
    switch (bstate) {
        case 2:
            bangle = 0;
            rspeed = startrspeed;
            takeMoveMode(controllerMoving);
            // Starts towards either side with about equal chance.
            bstate = DEF::randomInt(0, 100) < 50 ? 1 : 3;
            break;
        case 1:
            // The swing slows on its way out, but spdinc is its lowest speed; at zero speed it
            // would never reach the end and the cycle would stall.
            rspeed = std::max(rspeed - spdinc, spdinc);
            bangle -= rspeed * spdpct;
            if (bangle <= -range) {
                playFootstep();
                bstate = 0;
            }
            break;
        case 0:
            rspeed = std::min(rspeed + spdinc, startrspeed);
            bangle += rspeed * spdpct;
            if (bangle >= 0) {
                takeMoveMode(controllerMoving);
                bstate = 3;
            }
            break;
        case 3:
            rspeed = std::max(rspeed - spdinc, spdinc);
            bangle += rspeed * spdpct;
            if (bangle >= range) {
                playFootstep();
                bstate = 4;
            }
            break;
        case 4:
            rspeed = std::min(rspeed + spdinc, startrspeed);
            bangle -= rspeed * spdpct;
            if (bangle <= 0) {
                takeMoveMode(controllerMoving);
                bstate = 1;
            }
            break;
        default:
            bstate = 2;
            break;
    }
}

void MouseControl::playFootstep() {
    if (GameActor* a = actor()) a->playFootStepAudio();
}

// ---- viewer rotation ----

void MouseControl::RotatieViewerPC(float deltaX) {
    platform::Camera* cam = camera.get();
    if (cam == nullptr) return;
    // A zero vector stands for no pivot chosen yet. Once the ray through the screen centre has
    // found a ConfLayer point, later calls go on turning about that same point.
    if (lockObj == glm::vec3(0)) {
        const glm::vec2 centre{Root::HALF_WIDTH, Root::HALF_HEIGHT};
        for (const platform::RaycastHit& hit : platform::Physics::raycastAll(cam->screenPointToRay(centre))) {
            if (hit.gameObject != nullptr && hit.gameObject->name == "ConfLayer") {
                lockObj = hit.point;
                break;
            }
        }
        if (lockObj == glm::vec3(0)) return;
    }
    // Turn about the vertical axis through the pivot, carrying the camera's position along.
    const float degrees = deltaX < 0 ? -ySpeed : ySpeed;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    platform::Transform& t = cam->transform();
    // The offset from the pivot is turned and added back, so the distance is kept: from a pivot at
    // (5, 0, 0), a camera at (5, 0, 10) moves to (15, 0, 0) on a 90 degree turn.
    t.setPosition(lockObj + turn * (t.position() - lockObj));
    t.setRotation(turn * t.rotation());
}
