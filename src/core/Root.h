#pragma once
#include <string>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class GameActor;
class GamePet;

/// The one controller that lives for the whole run: start-up, the logo phase, the fixed-step
/// driver and the timed routines, every level change, the arrival in a scene, the pet spawn,
/// the ready handshake and the cloud sign-in.
class Root : public platform::Component {
public:
    const char* typeName() const override { return "Root"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Set in the scene.
    platform::Ref<platform::Camera> camera;
    platform::Ref<GameActor> player;
    platform::Ref<platform::GameObject> gameUI;
    platform::Ref<platform::GameObject> gunCamera;
    platform::Ref<platform::GameObject> loadingRoot;
    platform::Ref<platform::Text> progress;

    bool showLogo = true;
    float logoTime = 3;  // seconds since start at the end of the start-up sequence
    int timeCount = 0;   // fixed steps counted for the periodic save
    std::string nextScene;

    static Root* inst;
    static platform::Ref<GameActor> actor;
    static platform::Ref<GamePet> pet;
    static platform::Ref<platform::Camera> mainCamera;
    static float HALF_WIDTH;
    static float HALF_HEIGHT;
    static bool inited;  // the cloud sign-in has completed
    static bool actorReady;
    static bool UIReady;

    /// Set when the start-up could not go on (fatal data errors); the program exits with it.
    static std::string startupError;

    void changeLevel();
    void changeStateLoading(const std::string& next);
    void showLoadingFinished();
    void loadingMapFinish();
    void loadingSceneEntryFinish(platform::GameObject* bornPoint);
    void showFightItem();
    void hideFightItem();
    void showGunCamera();
    void hideGunCamera();
    void initPet();
    void delPet();
    /// The two halves of the ready handshake: the player actor and the HUD.
    static constexpr int READY_ACTOR = 1;
    static constexpr int READY_UI = 2;
    /// One half is in (`READY_ACTOR` or `READY_UI`); with both, the HUD brings the actor online.
    static void ready(int id);
    void clickStartBtn();
    void initCloud(const std::string& callBack = "");
    static void delChilds(platform::GameObject* obj);
    static float disFromActor(platform::GameObject* obj);
    platform::GameObject* initObj(const std::string& path);
    static double GetTimeStamp();

    /// Whether the game proper has started (the logo phase is over).
    bool started() const { return gameStarted_; }
    /// Back to the state of a fresh process (tests).
    static void resetShared();

private:
    void startUpSequence();
    void startGame();
    void stepProfileTimers();
    /// The scene the level state points at, or "" when it points at none.
    std::string chooseNextScene() const;
    bool gameStarted_ = false;
    /// Loads the tables and checks those the game needs; false (start-up error set) when not.
    static bool loadGameData();
};
