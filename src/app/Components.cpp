#include "app/Components.h"

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "core/LocalText.h"
#include "core/Root.h"
#include "core/StateManage.h"
#include "platform/Resources.h"
#include "ui/LoadingCameraStory.h"
#include "ui/UIManager.h"
#include "world/LoadingCamera.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

void registerGameComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    done = true;
    // core
    ComponentRegistry::add<Root>("Root");
    ComponentRegistry::add<LocalText>("LocalText");
    ComponentRegistry::add<StateManage>("StateManage");
    // combat
    ComponentRegistry::add<GameActor>("GameActor");
    // world
    ComponentRegistry::add<SceneManager>("SceneManager");
    ComponentRegistry::add<SceneMap>("SceneMap");
    ComponentRegistry::add<LoadingCamera>("LoadingCamera");
    // ui
    ComponentRegistry::add<UIManager>("UIManager");
    ComponentRegistry::add<LoadingCameraStory>("LoadingCameraStory");
    // audio
    ComponentRegistry::add<SoundManager>("SoundManager");
}
