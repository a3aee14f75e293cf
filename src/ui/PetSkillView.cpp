/*
 * Shows a skill's popup while its icon is held. Both icon components look up their skill in
 * setSkill and pass press, release and disable events to a SkillInfoPress, whose flag remembers
 * whether this icon has a press open. Until setSkill has found a record, a press does nothing.
 */
#include "ui/PetSkillView.h"

#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "ui/PopupManager.h"

void SkillInfoPress::press(const ModelPetSkill* skill) {
    if (skill == nullptr) return;
    pressed_ = true;
    if (PopupManager::inst != nullptr) PopupManager::inst->showSkillInfo(PetSkillView::infoText(*skill));
}

void SkillInfoPress::release() {
    // Without this test, an icon that is merely disabled would close a popup opened by another
    // one.
    if (!pressed_) return;
    pressed_ = false;
    if (PopupManager::inst != nullptr) PopupManager::inst->hideSkillInfo();
}

std::string PetSkillView::infoText(const ModelPetSkill& skill) {
    return DEF::getGoldText(DEF::upperCase(skill.name) + " \n") + skill.desc;
}

void PetSkillView::read(const platform::FieldReader& f) {
    f.componentRef("skillIcon", skillIcon);
    f.componentRef("desc", desc);
}

void PetSkillView::setSkill(int id, int /*petLevel*/, int /*skillLevel*/, bool visible) {
    // An unknown id leaves model null: the description is empty and a press is ignored, though the
    // picture path is still built from the id.
    model = DataTableManager::petSkillTable.get(id);
    visable = visible;
    if (platform::Image* i = skillIcon.get()) {
        i->sprite = visible ? "image/icon/petSkill/" + std::to_string(id) : "image/icon/petSkill/mask";
    }
    if (platform::Text* t = desc.get()) t->text = model != nullptr ? DEF::getGoldText(DEF::upperCase(model->name)) : "";
}

void PetSkillView::onPointerDown(const platform::PointerEvent&) {
    // A masked skill keeps its record in model, so the flag has to be tested here to keep its text
    // hidden.
    if (visable) info_.press(model);
}

void PetSkillView::onPointerUp(const platform::PointerEvent&) { info_.release(); }

// A panel closed under the finger takes its popup with it.
void PetSkillView::OnDisable() { info_.release(); }

void PetSkillPreview::read(const platform::FieldReader& f) { f.componentRef("skillIcon", skillIcon); }

void PetSkillPreview::setSkill(int id) {
    model = DataTableManager::petSkillTable.get(id);
    if (platform::Image* i = skillIcon.get()) i->sprite = "image/icon/petSkill/" + std::to_string(id);
}

void PetSkillPreview::onPointerDown(const platform::PointerEvent&) { info_.press(model); }

void PetSkillPreview::onPointerUp(const platform::PointerEvent&) { info_.release(); }

// A list rebuilt under the finger takes the popup with it.
void PetSkillPreview::OnDisable() { info_.release(); }
