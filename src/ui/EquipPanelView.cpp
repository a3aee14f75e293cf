/*
 * Runs the equipment bag and the worn slots on the lists in `StoreManager::actorInfo`. A cell
 * click reaches `selectItem`, which sets `selected` and `selectedBody` and fills the detail cards;
 * the wear, take-off and sell handlers then work on those two. Each such change moves shared
 * pointers between or out of `equipList` and `equipOnList`, rebuilds the cells with `reset`,
 * reloads the properties of actor and pet, and saves. Selling takes two steps: `sellItem` asks
 * through the confirm box, whose yes calls `confirmSell`.
 */
#include "ui/EquipPanelView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "combat/GamePet.h"
#include "combat/GunManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "ui/EffectTexts.h"
#include "ui/EquipCellView.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/MaskManager.h"

EquipPanelView* EquipPanelView::inst = nullptr;

namespace {

// `prefix` goes into the field names: "Bag" reads `dtlBagEquipIcon`, "Body" reads
// `dtlBodyEquipIcon`. The card's root does not follow that scheme and is named by `rootField`.
void readCard(const platform::FieldReader& f, const std::string& prefix, EquipPanelView::DetailCard& card,
              const std::string& rootField) {
    f.objectRef(rootField, card.root);
    f.componentRef("dtl" + prefix + "EquipIcon", card.icon);
    f.componentRef("dtl" + prefix + "Equipbg", card.bg);
    f.componentRef("dtl" + prefix + "EquipName", card.name);
    f.componentRef("dtl" + prefix + "EquipDesc", card.desc);
    f.componentRef("dtl" + prefix + "EquipRank", card.rank);
}

} // namespace

void EquipPanelView::read(const platform::FieldReader& f) {
    f.objectRef("cRoot", cRoot);
    f.objectRef("equipRoot", equipRoot);
    f.objectRef("noneTips", noneTips);
    f.objectRef("btnEquip", btnEquip);
    itemPref = f.getString("itemPref", itemPref);
    f.componentRef("roleIcon", roleIcon);
    f.componentRef("txtBagUsage", txtBagUsage);
    for (size_t i = 0; i < equipList.size(); ++i) f.componentRef("slot" + std::to_string(i + 1), equipList[i]);
    readCard(f, "Bag", bagEquipDetail, "bagEquipDetail");
    readCard(f, "Body", bodyEquipDetail, "bodyEquipDetail");
}

const platform::Operations& EquipPanelView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"closePanel", &UIManager::closeOpenPanel},
                         {"equipOn", Ops::call(&EquipPanelView::equipOn)},
                         {"equipOff", Ops::call(&EquipPanelView::equipOff)},
                         {"sellItemBody", Ops::call(&EquipPanelView::sellItemBody)},
                         {"sellItemBag", Ops::call(&EquipPanelView::sellItemBag)},
                         {"confirmSell", Ops::call(&EquipPanelView::confirmSell)}};
    return ops;
}

int EquipPanelView::slotOf(const Equip& piece) {
    const ModelEquip* me = DataTableManager::equipTable.get(piece.id);
    // 0 stands for a piece without a record, which `resetEquip` then leaves out of the worn cells.
    return me != nullptr ? me->div : 0;
}

void EquipPanelView::sortEquip(std::vector<std::shared_ptr<Equip>>& list) {
    // First pass: by slot, ascending. `i + 1 < size` also copes with an empty list, where `size()
    // - 1` would wrap around.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (slotOf(*list[j]) < slotOf(*list[i])) std::swap(list[i], list[j]);
        }
    }
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            // Swaps only within one slot, so the slot order from the first pass holds and the
            // strongest comes first. Slot/power 2/5, 1/3, 1/9 become 1/3, 1/9, 2/5 after the first
            // pass and 1/9, 1/3, 2/5 after this one.
            if (slotOf(*list[i]) == slotOf(*list[j]) && list[i]->power < list[j]->power) std::swap(list[i], list[j]);
        }
    }
}

int EquipPanelView::getSellValue(const Equip& piece) {
    const ModelEquip* me = DataTableManager::equipTable.get(piece.id);
    if (me == nullptr) return 0;
    static const float factors[5] = {0.4f, 0.7f, 1.1f, 1.6f, 2.2f};
    // Qualities outside 0 to 4 take the nearest factor, which keeps the index inside the table.
    const float f = factors[std::clamp(piece.qlt, 0, 4)];
    float grow = 1;
    // Compounds 8% per level of the record, not of the piece. Price 100, quality 2 and level 2
    // give 1.1 * 100 * 1.2 * 1.1664 = 153.96, returned as 153.
    for (int i = 0; i < me->level; ++i) grow *= 1.08f;
    return static_cast<int>(f * static_cast<float>(me->price) * 1.2f * grow);
}

std::string EquipPanelView::getEquipInfo(const Equip& piece) {
    struct Stat {
        double value;
        int text;
        const char* unit;
    };
    const Stat stats[] = {{piece.atk, 1095, "%"}, {piece.crit, 1097, "%"}, {piece.def, 1073, ""},
                          {piece.hit, 1105, "%"}, {piece.rec, 1320, ""},   {piece.spd, 1100, "%"}};
    std::string out;
    for (const Stat& s : stats) {
        if (s.value > 0) out += DEF::getLLStr(s.text) + "+" + DEF::formatFloat(s.value, 1) + s.unit + "\n";
    }
    if (piece.hp > 0) out += DEF::getLLStr(1077) + "+" + std::to_string(static_cast<int>(piece.hp)) + "\n";
    return out;
}

std::string EquipPanelView::getEquipExtInfo(const std::vector<ExtInfo>& list) {
    std::string out = EffectTexts::lines(list);
    // `lines` ends each line with a break; the last one goes, so the text has no empty line at its
    // end.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string EquipPanelView::equipTitle(const Equip& piece) {
    const ModelEquip* me = DataTableManager::equipTable.get(piece.id);
    return EffectTexts::gunTitle(me != nullptr ? me->name : "", piece.qlt, piece.power);
}

std::string EquipPanelView::equipDescription(const Equip& piece) {
    std::string out = DEF::getQualityString(getEquipInfo(piece), piece.qlt);
    // `extInfoList` must point to a list, which may be empty.
    if (!piece.extInfoList->empty()) out += DEF::getQualityString(getEquipExtInfo(*piece.extInfoList), piece.qlt);
    return out;
}

void EquipPanelView::DetailCard::fill(const Equip& piece, bool redRank) {
    if (platform::Image* i = icon.get()) i->sprite = "image/icon/equip/" + std::to_string(piece.id);
    if (platform::Image* i = bg.get()) i->sprite = "image/icon/q" + std::to_string(piece.qlt);
    if (platform::Text* t = name.get()) t->text = equipTitle(piece);
    if (platform::Text* t = desc.get()) t->text = equipDescription(piece);
    if (platform::Text* t = rank.get()) {
        const std::string text = "level " + std::to_string(piece.level);
        t->text = redRank ? DEF::getRedText(text) : text;
    }
}

void EquipPanelView::DetailCard::setShown(bool shown) {
    if (platform::GameObject* o = root.get()) o->setActive(shown);
}

void EquipPanelView::OnEnable() {
    // Comes before `sortEquip`, which orders by `power`.
    for (const std::shared_ptr<Equip>& e : StoreManager::actorInfo.equipList) GunManager::cacuEquipPower(*e);
    if (DEF::ON_TREASURE_INTRO && MaskManager::inst != nullptr) MaskManager::inst->clear();
    if (platform::GameObject* o = noneTips.get()) o->setActive(false);
    if (platform::GameObject* o = equipRoot.get()) o->setActive(true);
    tcv.reset();
    sortEquip(StoreManager::actorInfo.equipList);
    const int gender = StoreManager::actorInfo.gender;
    if (platform::Image* i = roleIcon.get()) {
        i->sprite = gender == 0 ? "image/icon/head/99" : gender == 2 ? "image/icon/head/97" : "image/icon/head/0";
    }
    inst = this;
    if (PopupManager* p = PopupManager::inst) {
        // The action holds `this`, so `OnDisable` has to clear it before the panel can go away.
        p->confirm.setAction(PopupManager::CONFIRM_MODE_SELL_ARTI, [this] { confirmSell(); });
    }
    bagEquipDetail.setShown(false);
    bodyEquipDetail.setShown(false);
    if (UIManager* ui = UIManager::inst) ui->openArtifact();
    reset();
}

void EquipPanelView::OnDisable() {
    if (inst == this) inst = nullptr;
    if (PopupManager* p = PopupManager::inst) p->confirm.clearAction(PopupManager::CONFIRM_MODE_SELL_ARTI);
    tcv.reset();
    cells.clear();
}

// Redraws from the saved lists. `selected` and `selectedBody` stay as they are, so a caller that
// has moved their pieces drops them itself.
void EquipPanelView::reset() {
    // The references to marked cells go before `initBag` clears the cells they may point to.
    tcv.reset();
    tcvBody.reset();
    sortEquip(StoreManager::actorInfo.equipList);
    bagEquipDetail.setShown(false);
    bodyEquipDetail.setShown(false);
    initBag();
    if (platform::Text* t = txtBagUsage.get()) {
        t->text = std::to_string(StoreManager::actorInfo.equipList.size()) + "/" +
                  std::to_string(DEF::MAX_EQUIP_BAG_SIZE);
    }
}

// A null `piece` makes an empty cell. Returns null when the prefab gives no object or has no cell
// component.
EquipCellView* EquipPanelView::initCell(const std::shared_ptr<Equip>& piece) {
    platform::GameObject* o = cells.add(cRoot.get(), itemPref);
    EquipCellView* cell = o != nullptr ? o->getComponent<EquipCellView>() : nullptr;
    if (cell == nullptr) return nullptr;
    cell->tmode = EquipCellView::MODE_BAG;
    cell->setEquip(piece);
    return cell;
}

void EquipPanelView::initBag() {
    cells.clear();
    const std::vector<std::shared_ptr<Equip>>& bag = StoreManager::actorInfo.equipList;
    for (const std::shared_ptr<Equip>& piece : bag) initCell(piece);
    // Pads with empty cells up to the limit; a bag already at or over it gets none, and its pieces
    // all keep a cell.
    for (int i = static_cast<int>(bag.size()); i < DEF::MAX_EQUIP_BAG_SIZE; ++i) initCell(nullptr);
    resetEquip();
}

void EquipPanelView::resetEquip() {
    for (const platform::Ref<EquipCellView>& c : equipList) {
        if (EquipCellView* cell = c.get()) {
            cell->tmode = EquipCellView::MODE_BODY;
            cell->unSelect();
            // The slots are emptied first, since the loop below touches only those with a worn
            // piece.
            cell->setEquip(nullptr);
        }
    }
    for (const std::shared_ptr<Equip>& piece : StoreManager::actorInfo.equipOnList) {
        GunManager::cacuEquipPower(*piece);
        const int slot = slotOf(*piece);
        // Slot 0 would otherwise turn into a huge index after the subtraction.
        if (slot < 1 || slot > 7) continue;
        if (EquipCellView* cell = equipList[static_cast<size_t>(slot - 1)].get()) cell->setEquip(piece);
    }
}

std::shared_ptr<Equip> EquipPanelView::getBodyEquip(int div) const {
    for (const std::shared_ptr<Equip>& piece : StoreManager::actorInfo.equipOnList) {
        if (slotOf(*piece) == div) return piece;
    }
    return nullptr;
}

void EquipPanelView::selectItem(EquipCellView* cell, const std::shared_ptr<Equip>& piece, bool inBody) {
    // The clicked cell has lit its frame before this call, so it is left out here.
    if (EquipCellView* old = tcv.get(); old != nullptr && old != cell) old->unSelect();
    if (EquipCellView* old = tcvBody.get(); old != nullptr && old != cell) old->unSelect();
    if (!piece) return;
    if (inBody) {
        // A worn piece stands alone: clearing `selected` keeps `equipOn` from acting on an earlier
        // bag choice.
        selectedBody = piece;
        tcvBody.reset(cell);
        selected.reset();
        tcv.reset();
        bagEquipDetail.setShown(false);
        bodyEquipDetail.setShown(true);
        bodyEquipDetail.fill(*piece, false);
        return;
    }
    selected = piece;
    tcv.reset(cell);
    selectedBody.reset();
    tcvBody.reset();
    bagEquipDetail.setShown(true);
    const bool tooLow = StoreManager::actorInfo.level < piece->level;
    bagEquipDetail.fill(*piece, tooLow);
    if (platform::GameObject* o = btnEquip.get()) o->setActive(!tooLow);
    // The worn piece of the same slot is shown beside the bag piece for comparison. It also
    // becomes `selectedBody`, so `equipOff` and `sellItemBody` act on it and `equipOn` swaps with
    // it.
    selectedBody = getBodyEquip(slotOf(*piece));
    if (!selectedBody) {
        bodyEquipDetail.setShown(false);
        return;
    }
    bodyEquipDetail.setShown(true);
    bodyEquipDetail.fill(*selectedBody, false);
}

void EquipPanelView::reloadStats() {
    if (GameActor* a = Root::actor.get()) a->loadProperty();
    if (GamePet* p = Root::pet.get()) p->loadProperty();
    if (UIManager* ui = UIManager::inst) ui->updatePower();
}

void EquipPanelView::equipOn() {
    SoundManager::playButton();
    ActorInfo& info = StoreManager::actorInfo;
    // `selectItem` hides the button for a piece of too high a level; the test here keeps the rule
    // from resting on the layout.
    if (!selected || StoreManager::actorInfo.level < selected->level) return;
    const auto inBag = std::find(info.equipList.begin(), info.equipList.end(), selected);
    // A piece no longer in the bag ends it here, before either list is changed.
    if (inBag == info.equipList.end()) return;
    // The worn piece of the slot goes to the end of the bag: the two swap.
    const std::shared_ptr<Equip> worn = selectedBody ? selectedBody : getBodyEquip(slotOf(*selected));
    if (worn) {
        info.equipOnList.erase(std::remove(info.equipOnList.begin(), info.equipOnList.end(), worn),
                               info.equipOnList.end());
    }
    info.equipList.erase(std::find(info.equipList.begin(), info.equipList.end(), selected));
    // Goes in after the erase above, so a swap leaves the bag's size unchanged and works with a
    // full bag.
    if (worn) info.equipList.push_back(worn);
    info.equipOnList.push_back(selected);
    reset();
    reloadStats();
    selected.reset();
    selectedBody.reset();
    StoreManager::save();
}

bool EquipPanelView::checkBagFull() {
    if (static_cast<int>(StoreManager::actorInfo.equipList.size()) < DEF::MAX_EQUIP_BAG_SIZE) return false;
    // The test also tells the player, so call it only when an action needs a free place.
    if (PopupManager* p = PopupManager::inst) p->showBagFull();
    return true;
}

void EquipPanelView::equipOff() {
    SoundManager::playButton();
    ActorInfo& info = StoreManager::actorInfo;
    // The bag is tested first: with a full bag the notice appears even if nothing is selected.
    if (checkBagFull() || !selectedBody) return;
    const auto worn = std::find(info.equipOnList.begin(), info.equipOnList.end(), selectedBody);
    if (worn == info.equipOnList.end()) return;
    info.equipOnList.erase(worn);
    info.equipList.push_back(selectedBody);
    selectedBody.reset();
    reset();
    reloadStats();
    StoreManager::save();
}

void EquipPanelView::sellItemBody() {
    // Kept until the answer: `confirmSell` reads it to know which of the two selections was meant.
    sellModeBody = true;
    SoundManager::playButton();
    sellItem();
}

void EquipPanelView::sellItemBag() {
    sellModeBody = false;
    SoundManager::playButton();
    sellItem();
}

void EquipPanelView::sellItem() {
    const std::shared_ptr<Equip>& piece = sellModeBody ? selectedBody : selected;
    if (!piece) return;
    // Only asks; nothing is sold until yes. The price comes from `getSellValue` here and again in
    // `confirmSell`.
    if (PopupManager* p = PopupManager::inst) p->showConfirmSellArti(getSellValue(*piece));
}

void EquipPanelView::confirmSell() {
    const std::shared_ptr<Equip> piece = sellModeBody ? selectedBody : selected;
    if (!piece) return;
    ActorInfo& info = StoreManager::actorInfo;
    StoreManager::addCoin(getSellValue(*piece));
    // Removing from a list that doesn't hold the piece changes nothing, so bag and worn pieces
    // share this code.
    info.equipList.erase(std::remove(info.equipList.begin(), info.equipList.end(), piece), info.equipList.end());
    info.equipOnList.erase(std::remove(info.equipOnList.begin(), info.equipOnList.end(), piece),
                           info.equipOnList.end());
    (sellModeBody ? selectedBody : selected).reset();
    // With the selection dropped above, a second yes finds no piece and pays nothing.
    StoreManager::save();
    reloadStats();
    reset();
}
