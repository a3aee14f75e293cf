#include "ui/GamblePanelView.h"

#include <algorithm>
#include <utility>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "data/WeightItems.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/GambleCellView.h"
#include "platform/Resources.h"
#include "ui/PopupWidgets.h"
#include "ui/UIManager.h"

void GamblePanelView::read(const platform::FieldReader& f) {
    f.objectRef("cRoot", cRoot);
    f.objectRef("btnGo", btnGo);
}

const platform::Operations& GamblePanelView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"roll", Ops::call(&GamblePanelView::roll)},
                         {"closePanel", &UIManager::closeOpenPanel}};
    return ops;
}

void GamblePanelView::Awake() {
    reward.clear();
    for (const ModelGamele& record : std::as_const(DataTableManager::gamebleTable)) {
        reward.emplace_back(record.id, record.test * 10);
    }
    items.clear();
    if (platform::GameObject* root = cRoot.get()) {
        std::vector<GambleCellView*> found;
        root->getComponentsInChildren<GambleCellView>(found, true);
        for (GambleCellView* cell : found) items.emplace_back(cell);
    }
}

void GamblePanelView::OnEnable() { reset(); }

void GamblePanelView::OnDisable() {
    // The diamonds are spent when the wheel starts: closing mid-roll still pays the prize.
    if (startRoll) {
        startRoll = false;
        rollEnd();
    }
}


void GamblePanelView::reset() {
    for (size_t i = 0; i < items.size(); ++i) {
        if (GambleCellView* cell = items[i].get()) {
            cell->setModel(DataTableManager::gamebleTable.get(static_cast<int>(i) + 1));
        }
    }
}

bool GamblePanelView::prizesFit() const {
    for (const auto& [id, weight] : reward) {
        const ModelGamele* record = DataTableManager::gamebleTable.get(id);
        if (weight > 0 && record != nullptr && !StoreManager::checkItemBagRoom({record->type})) return false;
    }
    return true;
}

void GamblePanelView::roll() {
    SoundManager::playButton();
    if (startRoll) return;  // the button is hidden while the wheel turns
    // Checked before paying: any slot may come up, and a full bag would hide a new stack.
    if (!prizesFit()) return;
    int total = 0;
    for (const auto& entry : reward) total += std::max(0, entry.second);
    if (total <= 0) {
        platform::Log::error("gamble: the gamble table holds no prize with a chance; nothing is spent");
        return;
    }
    if (!StoreManager::costDiamond(ROLL_COST)) return;
    PopupWidgets::show(btnGo, false);
    rollItem = WeightItems::pick(reward);
    startRoll = true;
    startRollTime = platform::Time::time;
    rollstep = 0;
}

void GamblePanelView::selectOnly(int index) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (GambleCellView* cell = items[i].get()) cell->select(static_cast<int>(i) == index);
    }
}

void GamblePanelView::Update() {
    if (!startRoll || platform::Time::time - startRollTime < ROLL_STEP) return;
    rollstep += 1;
    if (rollstep >= ROLL_STEPS) {
        startRoll = false;
        rollEnd();
        return;
    }
    // Kept to the step's cadence rather than to the frame that noticed it, so frames that do not
    // divide 0.2 s do not stretch the ten steps; a long stall starts afresh.
    startRollTime += ROLL_STEP;
    if (platform::Time::time - startRollTime >= ROLL_STEP) startRollTime = platform::Time::time;
    selectOnly(DEF::randomInt(0, static_cast<float>(items.size())));
}

void GamblePanelView::rollEnd() {
    selectOnly(rollItem - 1);
    const ModelGamele* record = DataTableManager::gamebleTable.get(rollItem);
    if (record != nullptr) StoreManager::addItem(record->type, GambleCellView::prizeValue(*record));
    PopupWidgets::show(btnGo, true);
    AnalyticsManager::rollGamble();
}
