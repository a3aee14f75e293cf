/*
 * Drives the player in a fight: walking, holding and changing guns, firing, slow healing, poison
 * and death. Each update moves the player, applies recovery and poison, and then advances one
 * state, where the timed states wait for the length of their clip. Button handlers mostly just
 * change the state, and the shots themselves come from later updates. A gun change puts the old
 * gun away, writes the new index to the profile, rebuilds everything through initGun and draws.
 * initGun sets gunMode, curGun_, gm and the model references that animation and firing share, so
 * it has to run before the first shot. Health is changed through StoreManager, and hp is tested
 * right after.
 */
#include "combat/GameActor.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/GameActorLinks.h"
#include "combat/GunFire.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "core/EventManager.h"
#include "core/Root.h"
#include "core/SoundNumbers.h"
#include "data/DataTableManager.h"
#include "input/UIJoyStick.h"
#include "platform/Animation.h"
#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "world/SceneManager.h"

namespace {

double now() { return platform::Time::time; }

ActorInfo& profile() { return StoreManager::actorInfo; }

} // namespace

// ---- scene set-up ----

void GameActor::read(const platform::FieldReader& r) {
    r.objectRef("gunPlayer", gunPlayer);
    r.objectRef("riflePlayer", riflePlayer);
    r.objectRef("shotPlayer", shotPlayer);
    r.objectRef("genPlayer", genPlayer);
    r.objectRef("playerRoot", playerRoot);
    r.objectRef("gunRoot", gunRoot);
    r.objectRef("rifleRoot", rifleRoot);
    r.objectRef("shotRoot", shotRoot);
    r.objectRef("gunAim", gunAim);
    // The present value is passed as the default, so a scene without this field keeps the built-in
    // smoke path.
    smoke = r.getString("smoke", smoke);
    r.objectRefs("handRender", handRender);
    r.objectRef("flasLight", flasLight);
    r.componentRef("fs", fs);
    // Footstep lists are replaced only when the scene names them; otherwise the member's own lists
    // stay.
    if (r.has("maleFootsteps")) maleFootsteps = r.getStrings("maleFootsteps");
    if (r.has("femaleFootsteps")) femaleFootsteps = r.getStrings("femaleFootsteps");
}

const platform::Operations& GameActor::operations() const {
    using Ops = platform::Operations;
    // Built once and shared by all instances. The keys are the names under which the methods can
    // be called from data, so renaming a key breaks whatever refers to it.
    static const Ops ops{
        {"shotBtnDown", Ops::call(&GameActor::shotBtnDown)},
        {"shotBtnUp", Ops::call(&GameActor::shotBtnUp)},
        {"shotBtnDownVice", Ops::call(&GameActor::shotBtnDownVice)},
        {"shotBtnUpVice", Ops::call(&GameActor::shotBtnUpVice)},
        {"fireBtnUp", Ops::call(&GameActor::fireBtnUp)},
        {"changeGun1", Ops::call(&GameActor::changeGun1)},
        {"changeGun2", Ops::call(&GameActor::changeGun2)},
        {"changeGun3", Ops::call(&GameActor::changeGun3)},
        {"ChangeStateGen", Ops::call(&GameActor::ChangeStateGen)},
        {"openFlash", [](platform::Component& self, const std::string& argument) {
             // Only "false" and "0" switch the light off; any other argument switches it on.
             static_cast<GameActor&>(self).openFlash(argument != "false" && argument != "0");
         }},
    };
    return ops;
}

namespace {
platform::Animation* animationOf(const platform::Ref<platform::GameObject>& rig) {
    return rig ? rig->getComponentInChildren<platform::Animation>(true) : nullptr;
}
} // namespace

void GameActor::Start() {
    // The resting place of the view, from which updateWalk measures its offset.
    if (playerRoot) playerRootPos = playerRoot->transform().localPosition;
    isActor = true;
    gunAni.reset(animationOf(gunPlayer));
    rifleAni.reset(animationOf(riflePlayer));
    shotAni.reset(animationOf(shotPlayer));
    genAni.reset(animationOf(genPlayer));
    // Stops whatever the rigs may be playing from the start; clips then run only when a state
    // starts them.
    for (platform::Animation* a : {gunAni.get(), rifleAni.get(), shotAni.get(), genAni.get()}) {
        if (a != nullptr) a->stop();
    }
    // The scene's reference comes first; the controller on the actor's own object is the fallback.
    if (!fs) fs.reset(gameObject().getComponent<platform::CharacterController>());
    if (platform::CharacterController* c = fs.get()) {
        // The actor runs the controller's step itself, after its own checks.
        c->stepInFixedUpdate = false;
        baseMoveSpeed = c->walkSpeed;
        m_walk_speed = c->walkSpeed;
    } else {
        platform::Log::error("GameActor on " + gameObject().name + ": no CharacterController (field 'fs'); the player cannot walk");
    }
    // Arms listed in the scene are kept as they are; the search by tag runs only when none were
    // given.
    if (handRender.empty()) collectArms();
    // Announced last, so that whoever waits for the actor finds animations, controller and arms in
    // place.
    Root::ready(Root::READY_ACTOR);
}

void GameActor::collectArms() {
    // All four rigs are searched, including the one of ChangeStateGen1, so hiding and tinting
    // reach each mesh tagged "arm".
    for (const auto* rig : {&gunPlayer, &riflePlayer, &shotPlayer, &genPlayer}) {
        if (!*rig) continue;
        std::vector<platform::MeshRenderer*> meshes;
        (*rig)->getComponentsInChildren<platform::MeshRenderer>(meshes, true);
        for (platform::MeshRenderer* m : meshes) {
            if (m->gameObject().tag == "arm") handRender.emplace_back(&m->gameObject());
        }
    }
}

std::shared_ptr<Gun> GameActor::curGun() const { return curGun_; }

// ---- the per-step update ----

void GameActor::update() {
    if (GunFire* flash = gunFire.get()) {
        // The flash stays visible for 0.04 seconds and is taken down here, whatever state the
        // player is in by then.
        if (flash->shown() && now() - flash->lastTime > 0.04) flash->hide();
    }
    stepMovement();
    recHp();
    checkPosion();
    const float dt = platform::Time::deltaTime;
    switch (state) {
        case STATE_IDLE:
            // Time spent walking is left out but doesn't reset the count: 20 seconds standing, a
            // walk and 20 more seconds make 40.
            if (!UIJoyStick::onMove) {
                idleTime += dt;
                if (idleTime > maxIdle) {
                    idleTime = 0;
                    // The next breath comes after a new random wait of 35 seconds or more, so the
                    // sound doesn't fall into a rhythm.
                    maxIdle = static_cast<float>(DEF::randomInt(35, 60));
                    if (SceneManager::curLevel != 0) {
                        links::playSound(profile().gender == 1 ? SoundNumbers::SOUND_BREATH_MAN : SoundNumbers::SOUND_BREATH_WOMAN,
                                         &gameObject());
                    }
                }
            }
            break;
        case STATE_HOLSTER:
            aniTime += dt;
            if (aniTime >= maxAniTime) {
                // Putting the gun away has two sequels. After ChangeStateGen the other rig plays
                // and the same gun comes back; otherwise the gun at nextGunId is taken.
                if (nextGet) {
                    nextGet = false;
                    ChangeStateGen1();
                } else {
                    // The index is written only now, with the old gun out of sight, because
                    // initGun reads it from the profile and swaps the models at once.
                    profile().curentGunId = nextGunId;
                    StoreManager::save();
                    initGun();
                    links::playSound(SoundNumbers::SOUND_PICK_UP, &gameObject());
                    ChangeStateDraw();
                }
            }
            break;
        case STATE_DRAW:
            setHideArm();
            aniTime += dt;
            if (aniTime >= maxAniTime) ChangeStateIdle();
            break;
        case STATE_FIRE:
            // While the button is held this runs each update, and the delay test inside the two
            // methods sets the rate of fire. Without a gun neither is called.
            if (gunMode == GUN_MODE_ONE_HAND || gunMode == GUN_MODE_SHOTGUN) shotOne();
            else if (gunMode == GUN_MODE_RIFLE) shot();
            break;
        case STATE_GEN:
            aniTime += dt;
            if (aniTime >= maxAniTime) {
                // The rig has to go before the gun is drawn, or both would show at once.
                if (genPlayer) genPlayer->setActive(false);
                links::playSound(SoundNumbers::SOUND_PICK_UP, &gameObject());
                ChangeStateDraw();
            }
            break;
        default:
            platform::Log::error("GameActor: unknown state " + std::to_string(state) + "; back to idle");
            // Any value without a case ends in idle, so the player isn't stuck in a state that
            // nothing leaves.
            ChangeStateIdle();
            break;
    }
}

void GameActor::stepMovement() {
    platform::CharacterController* c = fs.get();
    if (c == nullptr) return;
    // The controller is told of death but still stepped, so it decides itself what a dead body may
    // do.
    c->dead = isDead;
    platform::MoveInput input;
    const UIJoyStick* stick = UIJoyStick::inst;
    if (UIJoyStick::onMove && stick != nullptr) {
        input.stickHeld = true;
        glm::vec2 dir{stick->moveDis.x, stick->moveDis.y};
        // Only directions longer than 1 are cut: (3, 4) becomes (0.6, 0.8), while a half-pushed
        // stick keeps its smaller value.
        if (glm::length(dir) > 1) dir = glm::normalize(dir);
        input.stick = dir;
        input.speedPct = stick->speedPct;
        // A held stick replaces the keys, so the two never add up.
        input.readKeys = false;
    }
    // An open panel blocks the keys only; a held stick still moves the player.
    if (links::panelOpen()) input.readKeys = false;
    c->step(platform::Time::fixedDeltaTime, input);
}

void GameActor::testTarget() { links::aimTest(); }

void GameActor::recHp() {
    if (isDead || ml == nullptr) return;
    if (now() - lastRecTime <= 3) return;
    // Stamped even at full health, so the first healing after a wound can take up to three seconds
    // to come.
    lastRecTime = now();
    if (hp >= maxHp) return;
    // With maxHp 200, m_rec_pct 1 and m_rec_point 2 the player regains 6 + 2 = 8, and 2.4 during a
    // fight. The minimum of 1 applies before that cut.
    float amount = std::max(1.0f, maxHp * 0.03f * m_rec_pct + m_rec_point);
    if (links::fightInProgress()) amount *= 0.3f;
    StoreManager::addHp(amount);
}

void GameActor::checkPosion() {
    // A story conversation holds back the ticks, but the poison is timed by the clock and runs out
    // meanwhile.
    if (links::storyConversation() || !onPosion) return;
    if (now() - startPosionTime > posionDealy) {
        onPosion = false;
        links::hud::onPosionEnd();
    }
    // The last tick still lands in the step in which the poison ends.
    if (now() - lastPosionHurtTime > 1) {
        lastPosionHurtTime = now();
        // Each tick takes 1.5 % of maxHp, 3 points out of 200, whatever poisoned the player.
        undePosion(maxHp * 0.015f);
    }
}

// ---- the gun in hand ----

void GameActor::hideRigs() {
    // The rig of ChangeStateGen1 isn't among these; update hides it when its clip ends.
    for (const auto* rig : {&gunPlayer, &riflePlayer, &shotPlayer}) {
        if (*rig) (*rig)->setActive(false);
    }
}

// Rebuilds everything about the held gun from the profile. The old state is cleared first, so that
// each early return leaves a consistent empty hand, and each path ends in loadProperty to bring
// the statistics in line with the result.
void GameActor::initGun() {
    ActorInfo& info = profile();
    ml = DataTableManager::levelTable.get(info.level);
    if (ml == nullptr) {
        platform::Log::error("GameActor: the player's level " + std::to_string(info.level) +
                             " is not in data table \"level\"; the statistics stay as they are");
    }
    gm = nullptr;
    gunMode = GUN_MODE_NONE;
    hideRigs();
    for (const auto* root : {&gunRoot, &rifleRoot, &shotRoot}) {
        if (*root) Root::delChilds(root->get());
    }
    // These refer to the model whose root was just emptied, so they are dropped along with it.
    gunObj.reset();
    gunFire.reset();
    curGun_.reset();

    const std::vector<std::shared_ptr<Gun>>& guns = info.gunList;
    const int count = static_cast<int>(guns.size());
    const int wanted = info.curentGunId;
    // The stored index may be stale, so it counts only when it is in range and names a gun that is
    // still equipped.
    if (wanted >= 0 && wanted < count && guns[wanted] && guns[wanted]->isEquip) {
        curGun_ = guns[wanted];
    } else {
        int found = -1;
        for (int i = 0; i < count; ++i) {
            if (guns[i] && guns[i]->isEquip) {
                found = i;
                break;
            }
        }
        if (found >= 0) curGun_ = guns[found];
        // The fallback is written back, as -1 when nothing is equipped, and the profile is saved
        // only if the index changed.
        if (info.curentGunId != found) {
            info.curentGunId = found;
            StoreManager::save();
        }
    }
    if (!curGun_) {
        // The first owned gun lends its data row to the statistics although the hand is empty. So
        // gm can be set while curGun_ is not, and code about the held gun has to test curGun_ too.
        if (count > 0 && guns[0]) gm = DataTableManager::gunTable.get(guns[0]->modelId);
        loadProperty();
        return;
    }
    gm = DataTableManager::gunTable.get(curGun_->modelId);
    if (gm == nullptr) {
        platform::Log::error("GameActor: the held gun's kind " + std::to_string(curGun_->modelId) +
                             " is not in data table \"gun\"; holding no gun");
        curGun_.reset();
        loadProperty();
        return;
    }
    GunManager::getCurGunProp(*curGun_);
    setHideArm();

    platform::GameObject* rig = nullptr;
    platform::GameObject* root = nullptr;
    // A hand value of 1 means one-handed and 2 a rifle; all others use the shotgun rig.
    if (gm->hand == 1) {
        gunMode = GUN_MODE_ONE_HAND;
        rig = gunPlayer.get();
        root = gunRoot.get();
    } else if (gm->hand == 2) {
        gunMode = GUN_MODE_RIFLE;
        rig = riflePlayer.get();
        root = rifleRoot.get();
    } else {
        gunMode = GUN_MODE_SHOTGUN;
        rig = shotPlayer.get();
        root = shotRoot.get();
    }
    if (rig != nullptr) rig->setActive(true);

    // A gun of type 2 with modelId 7 loads "Prefabs/Gun/2/7".
    const std::string path = "Prefabs/Gun/" + std::to_string(gm->type) + "/" + std::to_string(gm->modelId);
    if (root != nullptr) {
        if (std::unique_ptr<platform::GameObject> model = platform::Resources::build(path)) {
            // The template's own placement is its place in the hand.
            const glm::vec3 position = model->transform().localPosition;
            const glm::quat rotation = model->transform().localRotation;
            if (GunFire* flash = model->getComponentInChildren<GunFire>(true)) {
                // Hidden at once, so a newly built gun doesn't appear with its muzzle flash on.
                flash->hide();
                gunFire.reset(flash);
            }
            // Ownership of the model passes to the root. The local placement is set again
            // afterwards, so the gun sits as in its template whatever adoption did to it.
            platform::GameObject* placed = root->adoptChild(std::move(model));
            placed->transform().localPosition = position;
            placed->transform().localRotation = rotation;
            gunObj.reset(placed);
        }
    }
    loadProperty();
}

void GameActor::setHideArm() {
    if (gm == nullptr) return;
    const bool show = gm->hideArm != 1;
    for (const platform::Ref<platform::GameObject>& arm : handRender) {
        // Called each update while a gun is drawn, so arms already in the right state are left
        // alone.
        if (arm && arm->activeSelf() != show) arm->setActive(show);
    }
}

void GameActor::loadGender() {
    // The female arms are drawn in a lighter tone.
    const glm::vec4 tint = profile().gender == 1 ? glm::vec4(1, 1, 1, 1) : glm::vec4(1.06f, 0.93f, 0.92f, 1);
    for (const platform::Ref<platform::GameObject>& arm : handRender) {
        if (!arm) continue;
        if (auto* mesh = arm->getComponent<platform::MeshRenderer>()) mesh->tint = tint;
    }
}

void GameActor::onLevelUp() {
    ml = DataTableManager::levelTable.get(profile().level);
    loadProperty();
    // Filled after loadProperty, so that any change it made to maxHp counts.
    hp = maxHp;
    EventManager::getInstance().dispatchEvent(EventManager::EVENT_REF_USER_INFO);
    AnalyticsManager::levelUp(profile().level);
    links::hud::checkRedPoint();
    links::popup::showLevelUp();
}

// ---- state entries ----

platform::Animation* GameActor::curAni() const {
    switch (gunMode) {
        case GUN_MODE_ONE_HAND: return gunAni.get();
        case GUN_MODE_RIFLE: return rifleAni.get();
        case GUN_MODE_SHOTGUN: return shotAni.get();
        default: return nullptr;
    }
}

// Plays a clip from its beginning and returns its length, which the timed states use as their
// duration. With no animation or clip it returns 0, so such a state ends at the next update and
// doesn't hang.
float GameActor::playFromStart(platform::Animation* ani, const std::string& name) {
    if (ani == nullptr || !ani->hasClip(name)) return 0;
    // Rewound first, because a clip that is still running would otherwise carry on from where it
    // is, as when shots follow quickly.
    ani->setTime(name, 0);
    ani->play(name);
    return ani->clipLength(name);
}

void GameActor::ChangeStateIdle() {
    state = STATE_IDLE;
    playFromStart(curAni(), "idle");
}

void GameActor::ChangeStateHolster() {
    state = STATE_HOLSTER;
    // The one-handed rig's clips run the other way round: "draw" puts its gun away.
    maxAniTime = playFromStart(curAni(), gunMode == GUN_MODE_ONE_HAND ? "draw" : "holster");
    aniTime = 0;
}

void GameActor::ChangeStateDraw() {
    state = STATE_DRAW;
    // The mirror of ChangeStateHolster: the one-handed rig's swapped clip names apply here too.
    maxAniTime = playFromStart(curAni(), gunMode == GUN_MODE_ONE_HAND ? "holster" : "draw");
    aniTime = 0;
}

// The second half of ChangeStateGen, entered from update once the gun is away.
void GameActor::ChangeStateGen1() {
    state = STATE_GEN;
    if (genPlayer) genPlayer->setActive(true);
    maxAniTime = playFromStart(genAni.get(), "fullanim");
    aniTime = 0;
}

void GameActor::startFire() {
    // Leaves the state untouched with an empty hand.
    if (gunMode == GUN_MODE_NONE) return;
    state = STATE_FIRE;
    platform::Animation* ani = curAni();
    if (ani == nullptr) return;
    if (gunMode == GUN_MODE_ONE_HAND) {
        playFromStart(ani, "fire2");
        ani->playQueued("idle");
    } else if (gunMode == GUN_MODE_RIFLE) {
        ani->play("shotBurst");  // keeps running from shot to shot
    } else {
        playFromStart(ani, "fire");
        ani->playQueued("idle");
    }
}

// ---- firing ----

void GameActor::flashMuzzle() {
    GunFire* flash = gunFire.get();
    if (flash == nullptr) return;
    flash->show();
    // Guns with a flash start their bullets at its bindPos; without one the last start point
    // stays.
    if (flash->bindPos) bulletStartPos = flash->bindPos->transform().position();
}

void GameActor::resolveShot() {
    SceneManager* scene = SceneManager::inst;
    if (scene != nullptr) {
        // Automatic mode passes on the target and point last given to autoShotEnemy. Otherwise the
        // scene gets no target and has to find the hit itself.
        if (profile().fireModeAuto) scene->shotTarget(autoHitObj.get(), autoHitPoint, 1);
        else scene->shotTarget(nullptr, glm::vec3(0), 1);
    }
    links::hud::setAimCD(m_shot_delay);
}

void GameActor::shotOne() {
    // With m_shot_delay at 0.5 a held button fires at most twice a second, and not at all during a
    // story conversation.
    if (links::storyConversation() || now() - shotTime < m_shot_delay) return;
    shotTime = now();
    if (!curGun_ || gm == nullptr) return;
    startFire();
    // The sound belongs to the single shot here; a rifle's starts once in fireBtnDown and runs
    // until the button is released.
    links::playGun(gunMode - 1, gm->id);
    // Guns of type 1 show the muzzle flash of their model; other types make a smoke puff from the
    // prefab.
    if (gm->type != 1) {
        platform::GameObject* model = gunObj.get();
        if (model != nullptr && !smoke.empty()) {
            if (platform::GameObject* puff = platform::Resources::instantiate(smoke, model)) {
                // The data row gives this point in the gun's own space. The puff is then moved
                // under the player, so it doesn't follow the gun's recoil or vanish with the
                // model.
                puff->transform().localPosition = {gm->bornx, gm->borny, gm->bornz};
                puff->transform().localRotation = glm::quat(1, 0, 0, 0);
                puff->setParent(&gameObject(), true);
                bulletStartPos = puff->transform().position();
                platform::Engine::destroy(puff, 1);
            }
        }
    } else {
        flashMuzzle();
    }
    resolveShot();
}

void GameActor::shot() {
    if (now() - shotTime < m_shot_delay || links::storyConversation()) return;
    shotTime = now();
    if (!curGun_) return;
    state = STATE_FIRE;
    flashMuzzle();
    startFire();
    resolveShot();
}

void GameActor::shotBtnDown() {
    // Two fire buttons exist and the first one pressed wins: it hides the other, whose press is
    // ignored until release.
    if (onVice) return;
    onMain = true;
    links::hud::setViceFireBtnActive(false);
    fireBtnDown();
}

void GameActor::shotBtnDownVice() {
    if (onMain) return;
    onVice = true;
    links::hud::setFireBtnActive(false);
    fireBtnDown();
}

void GameActor::shotBtnUp() {
    links::hud::setViceFireBtnActive(true);
    fireBtnUp();
}

void GameActor::shotBtnUpVice() {
    links::hud::setFireBtnActive(true);
    fireBtnUp();
}

void GameActor::fireBtnDown() {
    // Firing starts only from idle, so a press while a gun is being put away or drawn has no
    // effect.
    if (state != STATE_IDLE) return;
    if (gunMode == GUN_MODE_RIFLE) {
        startFire();
        if (gm != nullptr) links::playGun(gunMode - 1, gm->id);
    } else {
        // The press itself fires nothing; the next update calls shotOne, which plays clip and
        // sound once the delay has passed.
        state = STATE_FIRE;
    }
}

void GameActor::fireBtnUp() {
    // Cleared before the state test, so that a release in the middle of a gun change still frees
    // both buttons.
    onMain = false;
    onVice = false;
    if (state != STATE_FIRE) return;
    if (gunMode == GUN_MODE_RIFLE) {
        ChangeStateIdle();
        links::stopGun();
    } else {
        state = STATE_IDLE;  // the queued "idle" clip plays on
    }
}

void GameActor::autoShotEnemy(platform::GameObject* target, glm::vec3 point) {
    // Only remembered here; resolveShot uses it at the next shot in automatic mode.
    autoHitObj.reset(target);
    autoHitPoint = point;
}

void GameActor::endFire() { ChangeStateIdle(); }

// ---- gun switching ----

void GameActor::changeGun(int type) {
    links::playSound(SoundNumbers::SOUND_BUTTON, nullptr);
    // Asking for the type already in hand changes nothing beyond the button sound.
    if (curGun_ && gm != nullptr && gm->type == type) return;
    const std::vector<std::shared_ptr<Gun>>& guns = profile().gunList;
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) {
        const std::shared_ptr<Gun>& g = guns[i];
        if (!g || !g->isEquip || g == curGun_) continue;
        const ModelGun* m = DataTableManager::gunTable.get(g->modelId);
        if (m == nullptr || m->type != type) continue;
        // The place in gunList is kept, not the gun, because update writes it to the profile as
        // the current index.
        nextGunId = i;
        ChangeStateHolster();
        return;
    }
    links::popup::showRedTip(DEF::getLLStr(1164));
}

void GameActor::changeNewGun(int modelId) {
    const std::vector<std::shared_ptr<Gun>>& guns = profile().gunList;
    // Searches only behind the held gun in the list. With no gun held the index is -1 and the
    // search starts at 0.
    for (int i = std::max(0, profile().curentGunId + 1); i < static_cast<int>(guns.size()); ++i) {
        if (!guns[i] || guns[i]->modelId != modelId) continue;
        guns[i]->isEquip = true;
        nextGunId = i;
        ChangeStateHolster();
        break;
    }
    // Stores the equipped mark at once; the new current index follows when the old gun is away.
    StoreManager::save();
}

void GameActor::ChangeStateGen() {
    // Tells the end of the holster state to play the other rig and not to take the gun at
    // nextGunId.
    nextGet = true;
    ChangeStateHolster();
    links::playSound(SoundNumbers::SOUND_PICK_UP, &gameObject());
}

// ---- view ----

void GameActor::updateWalk(float off) {
    platform::GameObject* root = playerRoot.get();
    if (root == nullptr) return;
    platform::Transform& t = root->transform();
    // Each call covers a quarter of the remaining way: towards an offset of 0.08 the view goes to
    // 0.02, then 0.035. The speed therefore depends on how often this is called.
    t.localPosition = glm::mix(t.localPosition, playerRootPos + glm::vec3(0, off, 0), 0.25f);
}

void GameActor::updateRot(float off) {
    platform::GameObject* root = playerRoot.get();
    if (root == nullptr) return;
    platform::Transform& t = root->transform();
    glm::quat target = glm::angleAxis(glm::radians(off), glm::vec3(0, 1, 0));
    // A quaternion and its negative mean the same rotation. Turning the sign keeps the blend on
    // the short way round, and normalizing restores the unit length that mix loses.
    if (glm::dot(t.localRotation, target) < 0) target = -target;
    t.localRotation = glm::normalize(glm::mix(t.localRotation, target, 0.25f));
}

void GameActor::setBlackWhite(bool show) {
    if (platform::Camera* cam = Root::mainCamera.get()) cam->grayscale = show;
    if (!show && fs) platform::Engine::stopRoutines(&fs->gameObject());
}

void GameActor::openFlash(bool on) {
    if (flasLight) flasLight->setActive(on);
}

void GameActor::playFootStepAudio() {
    const platform::CharacterController* c = fs.get();
    // No steps are heard in the air or without a controller.
    if (c == nullptr || !c->isGrounded) return;
    const std::vector<std::string>& clips = profile().gender == 1 ? maleFootsteps : femaleFootsteps;
    if (clips.empty()) return;
    links::playFoot(&gameObject(), clips[DEF::randomInt(0, static_cast<float>(clips.size()))]);
}

// ---- damage ----

bool GameActor::god = false;

void GameActor::underAttack(GameObj* attacker, float atk) {
    if (links::storyConversation() || isDead || god) return;
    links::hud::onHit();
    // Evasion is drawn after the HUD was told, so an evaded hit still shows, but it costs no
    // health and can't poison.
    if (DEF::random(0, 1) < m_evd) return;
    m_dmg_deduce = std::min(m_dmg_deduce, 0.5f);
    // A fifth of the attack ignores defence. With atk 100, m_def 40 and a reduction of 0.1 the
    // damage is (20 + 48) * 0.9 = 61.2. The reduction was capped at one half above.
    const float damage = (atk * 0.2f + (atk - m_def) * 0.8f) * (1 - m_dmg_deduce);
    StoreManager::remHp(damage);
    if (hp <= 0) {
        // The hurt sound plays at most every half second, so a crowd of attackers doesn't stack
        // it.
        dead();
    } else if (now() - lastHurtTime > 0.5) {
        lastHurtTime = now();
        links::playSound(DEF::randomInt(0, 100) > 59 ? SoundNumbers::SOUND_HURT_1 : SoundNumbers::SOUND_HURT_0, &gameObject());
    }
    if (attacker != nullptr) {
        int posionAtk = 0;
        float rate = 0;
        // Any hit that wasn't evaded may poison, if the attacker has poison to give. After a
        // killing hit setPosion turns it away.
        if (links::enemyPoison(*attacker, posionAtk, rate)) setPosion(posionAtk, rate);
    }
}

void GameActor::setPosion(int posiAtk, float ratio) {
    if (posiAtk == 0 || isDead) return;
    if (ratio < static_cast<float>(DEF::randomInt(0, 100))) return;
    onPosion = true;
    startPosionTime = now();
    // The strength is the length in seconds, and a new dose restarts the time without adding to
    // what was left.
    posionDealy = static_cast<float>(posiAtk);
    links::hud::onPosion();
}

// Poison damage skips evasion, defence and the hurt sound, but it can kill.
void GameActor::undePosion(float amount) {
    if (isDead || god) return;
    links::hud::onHit();
    StoreManager::remHp(amount);
    if (hp <= 0) dead();
}

void GameActor::dead() {
    isDead = true;
    links::hud::onDead();
    // Ends firing as a release would: both buttons are freed and a rifle's sound stops. Without it
    // the dead player would go on shooting.
    fireBtnUp();
    links::playSound(profile().gender == 1 ? SoundNumbers::SOUND_ACTOR_DEAD : SoundNumbers::SOUND_ACTOR_DEAD_FEMALE, &gameObject());
    if (const ModelChapter* chapter = SceneManager::mc) AnalyticsManager::log("Dead_" + std::to_string(chapter->id));
}
