#include "ui/UIComponents.h"

#include "core/SharedState.h"
#include "platform/LocalAdNetworks.h"
#include "platform/Resources.h"
#include "ui/ChapterPanel.h"
#include "ui/LoadingCameraStory.h"
#include "ui/PopupManager.h"
#include "ui/RankUpView.h"
#include "ui/RelifeVedio.h"
#include "ui/RewardVedio.h"
#include "ui/UIManager.h"

void registerUIComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::add<UIManager>();
    ComponentRegistry::add<LoadingCameraStory>();
    ComponentRegistry::add<PopupManager>();
    ComponentRegistry::add<RankUpView>();
    ComponentRegistry::add<ChapterPanel>();
    ComponentRegistry::add<RewardVedio>();
    ComponentRegistry::add<RelifeVedio>();
    SharedState::join("UIManager", [] {
        UIManager::inst = nullptr;
        UIManager::resetShared();
    });
    SharedState::join("RewardVedio", [] {
        RewardVedio::resetShared();
        platform::resetLocalAds();
    });
    SharedState::join("RelifeVedio", [] { RelifeVedio::resetShared(); });
    SharedState::join("PopupManager", [] { PopupManager::resetShared(); });
}
