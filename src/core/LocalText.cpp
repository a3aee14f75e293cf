/*
 * Labels fill themselves from the text table on start and can be refilled later by running that
 * same step again.
 */
#include "core/LocalText.h"

#include "core/DEF.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/UI.h"

void LocalText::read(const platform::FieldReader& f) { id = f.getInt("id", id); }

void LocalText::Start() {
    if (platform::Text* label = gameObject().getComponent<platform::Text>()) DEF::getLL(*label, id);
}

void LocalText::refreshAll() {
    std::vector<LocalText*> labels;
    // The `true` takes in inactive labels, so hidden panels change language too.
    for (platform::GameObject* root : platform::Engine::roots()) root->getComponentsInChildren<LocalText>(labels, true);
    for (LocalText* l : labels) l->Start();
}
