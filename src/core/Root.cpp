/*
 * Drives the game from the logo to play and steps it from then on. Start loads the tables and then
 * the profile; the logo's timeout or the start button leads to startGame, which makes this root
 * the shared one and asks for the first level. A level change goes through a loading scene:
 * changeLevel picks the target, showLoadingFinished loads it, and loadingSceneEntryFinish places
 * the player and the pet. Static references let other code reach the current player, pet and
 * camera, while RootPorts carries calls up to the screen.
 */
#include "core/Root.h"

#include <glm/geometric.hpp>

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "core/DEF.h"
#include "core/RootPorts.h"
#include "data/DataCheck.h"
#include "data/DataTableManager.h"
#include "input/MouseControl.h"
#include "platform/CharacterController.h"
#include "platform/CloudGames.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "world/EnemyModelManager.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

using platform::Engine;
using platform::GameObject;
using platform::Log;
using platform::Time;

Root* Root::inst = nullptr;
platform::Ref<GameActor> Root::actor;
platform::Ref<GamePet> Root::pet;
platform::Ref<platform::Camera> Root::mainCamera;
float Root::HALF_WIDTH = 512;
float Root::HALF_HEIGHT = 512;
// Holds the result of the last cloud sign-in; startGame reads it to mark the profile.
bool Root::inited = false;
bool Root::actorReady = false;
bool Root::UIReady = false;
std::string Root::startupError;

namespace {
constexpr float LOGO_SECONDS = 1.5f;
constexpr int TARGET_FRAME_RATE = 55;
constexpr float SHOP_TIMER_CAP = 1000;  // shopFreeTime at or above this stops counting
// Counted in fixed steps, not seconds. The test is "greater than", so the save comes on step 501
// and the count restarts at 0.
constexpr int SAVE_PERIOD_STEPS = 500;
constexpr float DAY_LENGTH = 1500;
constexpr float RAIN_LENGTH = 600;

// The tables and the profile are loaded once per run: the player's gun, the chapter being played
// and the profile's own records are referenced from everywhere, so a second logo scene (the
// console's `scene logo`) must not load them again underneath those references.
bool loadedOnce = false;
} // namespace

void Root::read(const platform::FieldReader& f) {
    f.componentRef("camera", camera);
    f.componentRef("player", player);
    f.objectRef("gameUI", gameUI);
    f.objectRef("gunCamera", gunCamera);
    f.objectRef("loadingRoot", loadingRoot);
    f.componentRef("progress", progress);
}

const platform::Operations& Root::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickStartBtn", Ops::call(&Root::clickStartBtn)}};
    return ops;
}

void Root::OnEnable() { mainCamera = camera; }

void Root::Start() { startUpSequence(); }

void Root::startUpSequence() {
    mainCamera = camera;
    // The tables come before the profile, and a failed table load returns early, so the profile is
    // neither read nor saved and loadedOnce stays false.
    if (!loadedOnce) {
        // No expansion-file downloader on the desktop: nothing to check.
        if (!loadGameData()) return;
        StoreManager::load();
        loadedOnce = true;
    }
    Time::targetFrameRate = TARGET_FRAME_RATE;
    // Taken after loading, so the time spent on the tables and the profile does not shorten the
    // logo.
    logoTime = static_cast<float>(Time::realtimeSinceStartup);
    platform::Device::orientation = platform::ScreenOrientation::AutoRotation;
    platform::Device::autorotateToPortrait = false;
    platform::Device::autorotateToPortraitUpsideDown = false;
    platform::Device::autorotateToLandscapeLeft = true;
    platform::Device::autorotateToLandscapeRight = true;
    AnalyticsManager::loginEvent();
}

bool Root::loadGameData() {
    DataLoadResult data = DataTableManager::init();
    if (data.ok) {
        // Tables that load but miss what the game cannot play without stop the start too,
        // before the profile is touched, so nothing is saved from a run that cannot play.
        data.errors = DataCheck::neededTableProblems();
        data.ok = data.errors.empty();
    }
    if (data.ok) return true;
    // A non-empty startupError is also the stop flag: FixedUpdate and clickStartBtn do nothing
    // while it is set, which keeps the game from starting between the quit request and the actual
    // end.
    startupError = "the game data cannot be loaded:";
    for (const std::string& e : data.errors) startupError += "\n  " + e;
    Log::error(startupError);
    Engine::quit();
    return false;
}

void Root::FixedUpdate() {
    if (!startupError.empty()) return;
    if (showLogo) {
        if (Time::realtimeSinceStartup - logoTime > LOGO_SECONDS) {
            showLogo = false;
            startGame();
        }
        // Nothing below runs while the logo shows, nor in the step that starts the game; normal
        // stepping begins with the next one.
        return;
    }
    // The level moves first, then the player, the pet and the popups, so each sees what the
    // earlier ones did in the same step. The profile timers come last.
    if (SceneManager::inst != nullptr) SceneManager::inst->update();
    if (GameActor* a = actor.get()) a->update();
    if (GamePet* p = pet.get()) p->update();
    send(RootPorts::get().popupsStep);
    stepProfileTimers();
}

void Root::stepProfileTimers() {
    ActorInfo& info = StoreManager::actorInfo;
    const float step = Time::deltaTime;
    // At the cap neither the timer nor the step count moves, so these periodic saves end. The step
    // that takes the timer past the cap saves once more, to keep the final value.
    if (info.shopFreeTime < SHOP_TIMER_CAP) {
        info.shopFreeTime += step;
        timeCount += 1;
        if (info.shopFreeTime > SHOP_TIMER_CAP || timeCount > SAVE_PERIOD_STEPS) {
            StoreManager::save();
            if (timeCount > SAVE_PERIOD_STEPS) timeCount = 0;
        }
    }
    info.dayTime += step;
    // The overshoot is dropped rather than carried over: the clock restarts at exactly 0. The rain
    // clock below works the same way.
    if (info.dayTime > DAY_LENGTH) info.dayTime = 0;
    info.rainTime += step;
    if (info.rainTime > RAIN_LENGTH) info.rainTime = 0;
}

void Root::clickStartBtn() {
    // The timeout in FixedUpdate clears showLogo as well, so whichever comes first starts the game
    // and the other is ignored.
    if (!showLogo || !startupError.empty()) return;
    showLogo = false;
    SoundManager::playButton();
    startGame();
}

void Root::startGame() {
    if (gameStarted_) return;
    gameStarted_ = true;
    // A second logo scene brings a second root: it takes over, and the first one goes with
    // everything under it, so one player and one set of routines drive the game.
    if (inst != nullptr && inst != this) Engine::destroy(&inst->gameObject());
    actor = player;
    // The root has to outlive the scene loads that follow, since it holds the player, the routines
    // and the name of the next scene.
    Engine::dontDestroyOnLoad(&gameObject());
    inst = this;
    EnemyModelManager::init();
    changeLevel();
    Engine::startRoutine(&gameObject(), "resetDailyData", [] {
        send(RootPorts::get().hudSecond, 1);
        return 1.0f;
    });
    Engine::startRoutine(&gameObject(), "delayUpdate", [] {
        if (const RootPorts& ports = RootPorts::get(); ports.hudTenth) {
            ports.hudTenth();
            // Targets are tested only while the HUD has filled its slot; dead enemies and sound
            // below are handled regardless.
            if (GameActor* a = actor.get()) a->testTarget();
        }
        if (SceneManager::inst != nullptr) SceneManager::inst->updateDeadEnemy();
        if (SoundManager::inst != nullptr) SoundManager::inst->update();
        return 0.1f;
    });
    Engine::startRoutine(&gameObject(), "saving", [] {
        // Polls for a due save, so code that only marks the profile as changed gets it written
        // from this one place.
        if (StoreManager::saveDue()) StoreManager::saveByRoot();
        return 0.1f;
    });
    // True only when a sign-in succeeded before the game started. The flag is set along with the
    // save, so later starts skip this.
    if (inited && !StoreManager::actorInfo.isGoogle) {
        StoreManager::actorInfo.isGoogle = true;
        StoreManager::save();
    }
}

std::string Root::chooseNextScene() const {
    return SceneManager::chooseScene(SceneManager::curLevel, SceneManager::mc, SceneManager::deep);
}

// Prepares for leaving the current scene. The fire button is released first so a held shot does
// not carry into the next level, and the profile is saved before the move. An empty scene name
// cancels only the scene change: the save, the removal of the loading object and the stopped music
// stand.
void Root::changeLevel() {
    if (GameActor* a = actor.get()) a->fireBtnUp();
    if (GameObject* l = loadingRoot.get()) {
        Engine::destroy(l);
        loadingRoot.reset();
    }
    StoreManager::save();
    if (SoundManager::inst != nullptr) {
        SoundManager::inst->stopBGMain();
        SoundManager::inst->stopBoss();
    }
    const std::string next = chooseNextScene();
    if (next.empty()) return;
    changeStateLoading(next);
}

void Root::changeStateLoading(const std::string& next) {
    // Lets go of the old scene's map before that scene is replaced.
    if (SceneManager::inst != nullptr) SceneManager::inst->sceneMap.reset();
    // The story scene takes the place of the loading scene once. Coming from changeLevel, the
    // profile was saved just before the flag is cleared, so the change is kept only by a later
    // save.
    if (StoreManager::actorInfo.ftu) {
        Engine::loadScene("story");
        StoreManager::actorInfo.ftu = false;
    } else {
        Engine::loadScene("loading1");
    }
    // Remembered across the intermediate scene until showLoadingFinished asks for it.
    nextScene = next;
}

void Root::showLoadingFinished() { Engine::loadScene(nextScene); }

void Root::loadingMapFinish() { showFightItem(); }

// Without a birth point the player and the camera keep their places, but the properties and the
// pet are still loaded.
void Root::loadingSceneEntryFinish(GameObject* bornPoint) {
    showFightItem();
    if (bornPoint != nullptr) {
        if (GameActor* a = actor.get()) {
            // Through the controller, so no fall speed from the loading screen carries over.
            if (platform::CharacterController* body = a->fs.get()) {
                body->teleport(bornPoint->transform().position());
            } else {
                a->transform().setPosition(bornPoint->transform().position());
            }
        }
        if (platform::Camera* c = mainCamera.get()) c->transform().setRotation(bornPoint->transform().rotation());
    }
    if (MouseControl::inst != nullptr) MouseControl::inst->Reset();
    if (GameActor* a = actor.get()) a->loadProperty();
    // Must follow the placing of the player, because the pet appears at the player's position.
    initPet();
}

void Root::showFightItem() {
    if (GameActor* a = player.get()) a->gameObject().setActive(true);
    if (GameObject* ui = gameUI.get()) ui->setActive(true);
    if (GameObject* g = gunCamera.get()) {
        // Switches the camera component, while showGunCamera and hideGunCamera switch the whole
        // object; the gun is drawn only when both are on. The `true` finds the component even
        // under an inactive object.
        if (auto* c = g->getComponentInChildren<platform::Camera>(true)) c->setEnabled(true);
    }
    if (platform::Camera* c = camera.get()) c->setEnabled(true);
}

// Unlike showFightItem this leaves the player's object alone, so the player stays active while the
// screen and the cameras are off.
void Root::hideFightItem() {
    if (GameObject* ui = gameUI.get()) ui->setActive(false);
    if (GameObject* g = gunCamera.get()) {
        if (auto* c = g->getComponentInChildren<platform::Camera>(true)) c->setEnabled(false);
    }
    if (platform::Camera* c = camera.get()) c->setEnabled(false);
}

void Root::showGunCamera() {
    if (GameObject* g = gunCamera.get()) g->setActive(true);
}

void Root::hideGunCamera() {
    if (GameObject* g = gunCamera.get()) g->setActive(false);
}

// Creates the body of the pet chosen to fight. With no such pet, a dead one, an unknown kind or a
// missing prefab it returns early and leaves the `pet` reference as it was.
void Root::initPet() {
    const std::shared_ptr<Pet> fighting = StoreManager::getFightPet();
    if (!fighting || fighting->dead) return;
    const ModelPet* model = DataTableManager::petTable.get(fighting->modelId);
    if (model == nullptr) {
        Log::error("pet kind " + std::to_string(fighting->modelId) + " is not in the pet table");
        return;
    }
    GameObject* made = initObj("Prefabs/Scenes/Pet/" + std::to_string(model->modelID));
    if (made == nullptr) return;
    GamePet* body = made->getComponentInChildren<GamePet>();
    if (body == nullptr) {
        Log::error("Prefabs/Scenes/Pet/" + std::to_string(model->modelID) + " has no GamePet");
        // The prefab was already instantiated, so it is removed again; otherwise an object nobody
        // steps would stay in the scene.
        Engine::destroy(made);
        return;
    }
    // From here on FixedUpdate steps this pet, until delPet or the end of its object empties the
    // reference.
    pet.reset(body);
    body->setPetInfo(fighting);
    if (GameActor* a = actor.get()) made->transform().setPosition(a->transform().position());
}

void Root::delPet() {
    if (GamePet* p = pet.get()) Engine::destroy(&p->gameObject());
    pet.reset();
}

// The screen and the player may report in either order; the second report sends actorOnline. Both
// flags stay set here, so a later report from either sends it again.
void Root::ready(int id) {
    if (id == READY_UI) UIReady = true;
    if (id == READY_ACTOR) actorReady = true;
    if (actorReady && UIReady) send(RootPorts::get().actorOnline);
}

void Root::initCloud(const std::string&) {
    tipOrLog(RootPorts::get().tip, DEF::getLLStr(1331));
    platform::CloudGames& cloud = platform::CloudGames::instance();
    std::string error;
    if (!cloud.activate(&error)) {
        Log::error("cloud client: " + error);
        // The prefix tells the two failures apart under the same message: E02 when the client does
        // not activate, E01 when the sign-in is refused.
        tipOrLog(RootPorts::get().redTip, "E02:" + DEF::getLLStr(1330));
        return;
    }
    // The callback captures nothing and touches only shared state, so an answer that comes after
    // this root was replaced still works.
    cloud.authenticate([](bool ok) {
        inited = ok;
        if (ok) send(RootPorts::get().cloudSignedIn);
        else tipOrLog(RootPorts::get().redTip, "E01:" + DEF::getLLStr(1330));
    });
}

void Root::delChilds(GameObject* obj) {
    if (obj == nullptr) return;
    for (const auto& child : obj->children()) Engine::destroy(child.get());
}

float Root::disFromActor(GameObject* obj) {
    GameActor* a = actor.get();
    // A missing object or player also gives 0, which a caller cannot tell from standing on the
    // very spot.
    if (obj == nullptr || a == nullptr) return 0;
    return glm::distance(obj->transform().position(), a->transform().position());
}

GameObject* Root::initObj(const std::string& path) { return platform::Resources::instantiate(path); }

// Through the engine clock: a recorded run reads the same time again when it is replayed.
double Root::GetTimeStamp() { return Time::wallClock(); }

void Root::OnDestroy() {
    // A null `inst` counts as an ordinary end too, as for a root that goes before its game
    // started.
    if (inst == this || inst == nullptr) {
        Log::info("game over");
    } else {
        Log::info("the root of an earlier start is replaced");
    }
    // A replaced root must not clear the pointer, which by then belongs to its successor.
    if (inst == this) inst = nullptr;
}

void Root::resetShared() {
    inst = nullptr;
    actor.reset();
    pet.reset();
    mainCamera.reset();
    HALF_WIDTH = 512;
    HALF_HEIGHT = 512;
    inited = false;
    actorReady = false;
    UIReady = false;
    startupError.clear();
    // Makes the next start read the tables and the profile again, as a new process would.
    loadedOnce = false;
}
