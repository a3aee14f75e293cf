/*
 * Shows the talents with their steps, spends free points on them and resets them for diamonds. The
 * steps live in the profile's talentList, indexed by talent number, and the panel and its rows
 * read them from there on each redraw. A row's press adds a step and has the panel redraw
 * everything; a reset first asks through PopupManager, which calls back into confirmReset. Both
 * changes end by making the actor reload its properties.
 */
#include "ui/TalentPanelView.h"


#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "profile/StoreManager.h"
#include "services/AnalyticsManager.h"
#include "ui/PopupManager.h"
#include "platform/Resources.h"
#include "ui/PopupWidgets.h"
#include "ui/UIManager.h"

TalentPanelView* TalentPanelView::inst = nullptr;

namespace {

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would find it forever. The whole
// pattern goes, percent sign included: "S%" with 5 becomes "5", and "S%%" becomes "5%".
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Without an actor there is nothing to reload.
void reloadActor() {
    if (GameActor* actor = Root::actor.get()) actor->loadProperty();
}

} // namespace

// ---- the panel ----

void TalentPanelView::read(const platform::FieldReader& f) {
    f.objectRef("cRoot", cRoot);
    f.componentRef("textPoint", textPoint);
    f.componentRef("resetCost", resetCost);
}

const platform::Operations& TalentPanelView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickReset", Ops::call(&TalentPanelView::clickReset)},
                         {"closePanel", &UIManager::closeOpenPanel}};
    return ops;
}

void TalentPanelView::Awake() {
    talents.clear();
    if (platform::GameObject* root = cRoot.get()) {
        std::vector<TalentCellView*> found;
        root->getComponentsInChildren<TalentCellView>(found, true);
        // The order in which the rows are found decides which talent each one shows, because reset
        // passes this position on as the talent number.
        for (TalentCellView* row : found) talents.emplace_back(row);
    }
}

void TalentPanelView::OnDestroy() {
    // The stored action captures this panel, so it is removed before the panel goes; a later
    // confirmation would otherwise call a destroyed object.
    if (PopupManager::inst != nullptr) PopupManager::inst->confirm.clearAction(PopupManager::CONFIRM_MODE_CLEAR_TALENT);
    if (inst == this) inst = nullptr;
}

void TalentPanelView::OnEnable() {
    inst = this;
    if (PopupManager::inst != nullptr) {
        // Set at each opening, so the confirmation acts on the panel that is now in use.
        PopupManager::inst->confirm.setAction(PopupManager::CONFIRM_MODE_CLEAR_TALENT, [this] { confirmReset(); });
    }
    if (UIManager::inst != nullptr) UIManager::inst->hideRedPoint();
    reset();
}

void TalentPanelView::OnDisable() {
    // A panel closed while a row is held down may get no release, so the description is hidden
    // here too.
    if (PopupManager::inst != nullptr) PopupManager::inst->hideSkillInfo();
}


void TalentPanelView::reset() {
    // Runs before the free points and the rows are read, so both show the state after the check.
    checkPoint();
    freePoint = getFreePoint();
    // Stops at the smaller of the two counts: surplus rows are left alone, and talents without a
    // row are not shown.
    for (size_t t = 0; t < talents.size() && t < static_cast<size_t>(TALENT_COUNT); ++t) {
        if (TalentCellView* row = talents[t].get()) row->setPoint(static_cast<int>(t));
    }
    PopupWidgets::setText(textPoint, DEF::getLLStr(1037) + " : " + std::to_string(freePoint));
    PopupWidgets::setText(resetCost, std::to_string(getResetValue()));
}

void TalentPanelView::clickReset() {
    SoundManager::playButton();
    // Only asks, with the price shown; nothing is paid or cleared until confirmReset runs.
    if (PopupManager::inst != nullptr) PopupManager::inst->showConfirmClearTalent(getResetValue());
}

void TalentPanelView::confirmReset() {
    // The cost is worked out again at the moment of confirming and before the list is cleared. If
    // the payment fails, the talents stay.
    if (!StoreManager::costDiamond(getResetValue())) return;
    StoreManager::actorInfo.talentList.clear();
    // Comes after the clearing, so the rows, the free points and the next reset cost are all drawn
    // from the emptied list.
    reset();
    reloadActor();
    AnalyticsManager::resetTalent();
}

// ---- one row ----

void TalentCellView::read(const platform::FieldReader& f) {
    tid = f.getInt("tid", tid);
    f.componentRef("point", point);
    f.componentRef("txtName", txtName);
    f.objectRef("btnAdd", btnAdd);
    f.objectRef("condition", condition);
}

const platform::Operations& TalentCellView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickAdd", Ops::call(&TalentCellView::clickAdd)},
                         {"onPressDown", Ops::call(&TalentCellView::onPressDown)},
                         {"onPressUp", Ops::call(&TalentCellView::onPressUp)}};
    return ops;
}

// A talent number outside the list counts as step 0, so rows can be drawn while the list is empty
// or short.
int TalentCellView::step() const {
    const std::vector<int>& list = StoreManager::actorInfo.talentList;
    return tid >= 0 && tid < static_cast<int>(list.size()) ? list[static_cast<size_t>(tid)] : 0;
}

void TalentCellView::setPoint(int t) {
    tid = t;
    // Talents count from 0 and the table's ids from 1: talent 0 reads record 1.
    const ModelPoint* record = DataTableManager::pointTable.get(t + 1);
    const int s = step();
    const int m = record != nullptr ? record->max : 0;
    // The add button needs both a free point and a step below the maximum. A missing record has a
    // maximum of 0, so its row shows no button.
    PopupWidgets::show(btnAdd, Talents::getFreePoint() > 0 && s < m);
    PopupWidgets::show(condition, false);
    PopupWidgets::setText(point, std::to_string(s) + "/" + std::to_string(m));
    PopupWidgets::setText(txtName, record != nullptr ? record->name : "");
}

void TalentCellView::clickAdd() {
    SoundManager::playButton();
    if (Talents::getFreePoint() <= 0) return;
    // Comes before the bounds test, so that the test sees the list as checkPoint leaves it.
    Talents::checkPoint();
    std::vector<int>& list = StoreManager::actorInfo.talentList;
    if (tid < 0 || tid >= static_cast<int>(list.size())) return;
    list[static_cast<size_t>(tid)] += 1;
    // Spending a point changes the free count, and with it the add buttons of other rows, so the
    // whole panel redraws. Without a panel only this row can be refreshed.
    if (TalentPanelView::inst != nullptr) TalentPanelView::inst->reset();
    else setPoint(tid);
    StoreManager::save();
    // Comes after the step is stored, so the actor's properties are loaded with the new value.
    reloadActor();
}

std::string TalentCellView::getTalentDesc() const {
    const ModelPoint* record = DataTableManager::pointTable.get(tid + 1);
    if (record == nullptr) return "";
    const int s = step();
    const int current = Talents::bonusAtStep(*record, s);
    const int next = Talents::bonusAtStep(*record, s + 1);
    // A bonus of 0 leaves out the current part, and the text then holds only the next step's line.
    std::string text = current != 0 ? replaceAll(record->desc, "S%", std::to_string(current)) : "";
    // Left out at the maximum: with max 5, step 4 still previews the bonus of step 5, while step 5
    // shows only its own.
    if (s < record->max) text += " \n" + DEF::getLLStr(1326) + ": " + replaceAll(record->desc, "S%", std::to_string(next));
    return text;
}

// The description stays up while the row is held and onPressUp takes it down. A talent without a
// record opens nothing.
void TalentCellView::onPressDown() {
    const ModelPoint* record = DataTableManager::pointTable.get(tid + 1);
    if (record == nullptr || PopupManager::inst == nullptr) return;
    PopupManager::inst->showSkillInfo(DEF::getGoldText(DEF::upperCase(record->name) + " \n") + getTalentDesc());
}

void TalentCellView::onPressUp() {
    if (PopupManager::inst != nullptr) PopupManager::inst->hideSkillInfo();
}
