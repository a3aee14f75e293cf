#include "app/Components.h"

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/GunFire.h"
#include "core/LocalText.h"
#include "core/Root.h"
#include "core/StateManage.h"
#include "input/MouseControl.h"
#include "input/UIJoyStick.h"
#include "input/UIPointerBinding.h"
#include "platform/Resources.h"
#include "ui/LoadingCameraStory.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/BornPoint.h"
#include "world/HallManager.h"
#include "world/LoadingCamera.h"
#include "world/MaskManager.h"
#include "world/RoomItem.h"
#include "world/SceneEntry.h"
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
    ComponentRegistry::add<GamePet>("GamePet");
    ComponentRegistry::add<GunFire>("GunFire");
    // world
    ComponentRegistry::add<SceneManager>("SceneManager");
    ComponentRegistry::add<SceneMap>("SceneMap");
    ComponentRegistry::add<LoadingCamera>("LoadingCamera");
    ComponentRegistry::add<SceneEntry>("SceneEntry");
    ComponentRegistry::add<HallManager>("HallManager");
    ComponentRegistry::add<MaskManager>("MaskManager");
    ComponentRegistry::add<BornPoint>("BornPoint");
    ComponentRegistry::add<RoomItem>("RoomItem");
    // input
    ComponentRegistry::add<MouseControl>("MouseControl");
    ComponentRegistry::add<UIJoyStick>("UIJoyStick");
    ComponentRegistry::add<UIPointerBinding>("UIPointerBinding");
    // ui
    ComponentRegistry::add<UIManager>("UIManager");
    ComponentRegistry::add<LoadingCameraStory>("LoadingCameraStory");
    ComponentRegistry::add<PopupManager>("PopupManager");
    // audio
    ComponentRegistry::add<SoundManager>("SoundManager");
}
