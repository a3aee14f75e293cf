/*
 * Makes the screen's component types known to the platform's registry and tells SharedState how to
 * put the statics of the screen's classes back. The work runs through once, types first and reset
 * callbacks after. The callbacks capture nothing and work on statics alone, so they need no live
 * panel. They are grouped by name, with the hall panels sharing one entry.
 */
#include "ui/UIComponents.h"

#include "core/SharedState.h"
#include "platform/LocalAdNetworks.h"
#include "platform/Resources.h"
#include "ui/BagCellView.h"
#include "ui/BagPanelView.h"
#include "ui/ChapterCellView.h"
#include "ui/ChapterPanelView.h"
#include "ui/DesktopControls.h"
#include "ui/EquipCellView.h"
#include "ui/EquipPanelView.h"
#include "ui/EquipShopView.h"
#include "ui/GambleCellView.h"
#include "ui/GamblePanelView.h"
#include "ui/GunBagCellView.h"
#include "ui/GunBagView.h"
#include "ui/GunShopView.h"
#include "ui/LoadingCameraStory.h"
#include "ui/MenuPanelView.h"
#include "ui/NpcDialogPanel.h"
#include "ui/PetBagCellView.h"
#include "ui/PetBagView.h"
#include "ui/PetShopView.h"
#include "ui/PetSkillView.h"
#include "ui/PopupManager.h"
#include "ui/RankUpView.h"
#include "ui/RelifeVedio.h"
#include "ui/RewardVedio.h"
#include "ui/SaleItemView.h"
#include "ui/SettingRow.h"
#include "ui/SettingsPage.h"
#include "ui/ShopCellView.h"
#include "ui/ShopPanelView.h"
#include "ui/StoryUIManager.h"
#include "ui/TalentPanelView.h"
#include "ui/UIManager.h"

void registerUIComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    // Set before the work, so a call made from within it would return at once rather than register
    // twice.
    done = true;
    ComponentRegistry::add<UIManager>();
    ComponentRegistry::add<LoadingCameraStory>();
    ComponentRegistry::add<PopupManager>();
    ComponentRegistry::add<RankUpView>();
    ComponentRegistry::add<ChapterPanelView>();
    ComponentRegistry::add<ChapterCellView>();
    ComponentRegistry::add<NpcDialogPanel>();
    ComponentRegistry::add<StoryUIManager>();
    ComponentRegistry::add<GunBagView>();
    ComponentRegistry::add<GunShopView>();
    ComponentRegistry::add<GunBagCellView>();
    ComponentRegistry::add<PetBagView>();
    ComponentRegistry::add<PetShopView>();
    ComponentRegistry::add<PetBagCellView>();
    ComponentRegistry::add<PetSkillView>();
    ComponentRegistry::add<PetSkillPreview>();
    ComponentRegistry::add<EquipPanelView>();
    ComponentRegistry::add<EquipShopView>();
    ComponentRegistry::add<EquipCellView>();
    ComponentRegistry::add<EquipShopCellView>();
    ComponentRegistry::add<RewardVedio>();
    ComponentRegistry::add<RelifeVedio>();
    ComponentRegistry::add<BagPanelView>();
    ComponentRegistry::add<BagCellView>();
    ComponentRegistry::add<ShopPanelView>();
    ComponentRegistry::add<ShopCellView>();
    ComponentRegistry::add<GamblePanelView>();
    ComponentRegistry::add<GambleCellView>();
    ComponentRegistry::add<SaleItemView>();
    ComponentRegistry::add<TalentPanelView>();
    ComponentRegistry::add<TalentCellView>();
    ComponentRegistry::add<MenuPanelView>();
    ComponentRegistry::add<SettingsPage>();
    ComponentRegistry::add<SettingRow>();
    ComponentRegistry::add<DesktopControls>();
    // The pointer is nulled here and the other statics are left to resetShared; nulling the
    // pointer does not delete the object.
    SharedState::join("UIManager", [] {
        UIManager::inst = nullptr;
        UIManager::resetShared();
    });
    // The local ad networks are reset together with the offer, so that neither keeps state about a
    // video the other has forgotten.
    SharedState::join("RewardVedio", [] {
        RewardVedio::resetShared();
        platform::resetLocalAds();
    });
    SharedState::join("RelifeVedio", [] { RelifeVedio::resetShared(); });
    SharedState::join("PopupManager", [] { PopupManager::resetShared(); });
    // These pointers are nulled one by one. onshow goes down with the bag's pointer, otherwise the
    // flag could stay true with no panel behind it. A further panel class with a static pointer
    // needs its line in such a block, or the pointer outlives the reset.
    SharedState::join("HallPanels", [] {
        GunBagView::inst = nullptr;
        GunShopView::inst = nullptr;
        PetBagView::inst = nullptr;
        PetShopView::inst = nullptr;
        EquipPanelView::inst = nullptr;
        EquipShopView::inst = nullptr;
        BagPanelView::inst = nullptr;
        BagPanelView::onshow = false;
        ShopPanelView::inst = nullptr;
        TalentPanelView::inst = nullptr;
    });
    SharedState::join("StoryUIManager", [] { StoryUIManager::resetShared(); });
    SharedState::join("ChapterPanelView", [] { ChapterPanelView::inst = nullptr; });
    // capturing points at a row, so dropping it with the menu keeps it from dangling once the row
    // is gone; -1 is a frame mark that no count starting at 0 can match.
    SharedState::join("MenuPanelView", [] {
        MenuPanelView::inst = nullptr;
        SettingRow::capturing = nullptr;
        SettingRow::captureEndedFrame = -1;
    });
}
