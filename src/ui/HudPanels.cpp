/*
 * Opens and hides the HUD's panels by id, reports whether one covers the screen, can blank the
 * world's cameras meanwhile, and keeps the new-content markers. Ids and enum values serve as array
 * indexes, so the field name tables must keep the same order as the ids. Opening a panel leaves
 * the others as they are, whereas closePanel hides all of them.
 */
#include "ui/HudPanels.h"

#include "combat/GameActor.h"
#include "core/Root.h"
#include "input/UIJoyStick.h"
#include "platform/Resources.h"
#include "platform/UI.h"

// An entry's position is the panel id: the object found under the first name is what popupPanel(0)
// shows.
const std::array<const char*, PanelIds::PANEL_COUNT> HudPanels::PANEL_FIELDS{
    "panelChapter", "gunBagPanel", "petPanel", "bagPanel", "menuPanel",
    "talentPanel", "panelPetShop", "panelGunShop", "panelEquipShop", "coinTrader", "panelEquip",
    "goodsShopPanel", "gamblePanel"};

void HudPanels::read(const platform::FieldReader& f) {
    for (size_t i = 0; i < panels.size(); ++i) f.objectRef(PANEL_FIELDS[i], panels[i]);
    f.objectRef("btnTalent", talentButton);
    // Listed in the order of Marker, so GUN_BAG (0) gets redGunBag and TALENT (4) gets redPoint.
    static const std::array<const char*, 5> markerFields{"redGunBag", "redPetBag", "redArtBag", "redBagBag",
                                                         "redPoint"};
    for (size_t i = 0; i < markerObjects_.size(); ++i) f.objectRef(markerFields[i], markerObjects_[i]);
}

platform::GameObject* HudPanels::panel(int id) const {
    // The range is tested before the cast, since -1, the value for no panel, would become a huge
    // index.
    if (id < 0 || id >= PANEL_COUNT) return nullptr;
    return panels[static_cast<size_t>(id)].get();
}

void HudPanels::popupPanel(int id) {
    // The request is recorded and the controls are released before the lookup, so this happens
    // even for an id that has no panel object.
    openedPanel = id;
    ++panelRequests;
    if (GameActor* a = Root::actor.get()) a->fireBtnUp();
    UIJoyStick::onMove = false;
    platform::GameObject* shown = panel(id);
    if (shown == nullptr) return;
    shown->setActive(true);
}

bool HudPanels::anyOpen() const {
    for (const platform::Ref<platform::GameObject>& p : panels) {
        // Activity in the hierarchy is what counts: a panel switched on beneath a hidden parent is
        // not open.
        if (const platform::GameObject* o = p.get(); o != nullptr && o->activeInHierarchy()) return true;
    }
    return false;
}

bool HudPanels::coversScreen() const {
    for (const platform::Ref<platform::GameObject>& p : panels) {
        const platform::GameObject* o = p.get();
        if (o == nullptr || !o->activeInHierarchy()) continue;
        const platform::Image* backdrop = o->getComponent<platform::Image>();
        const platform::RectTransform* rt = o->getComponent<platform::RectTransform>();
        // A backdrop that is even slightly transparent, such as alpha 0.9, does not cover the
        // world.
        if (backdrop == nullptr || rt == nullptr || backdrop->color.a < 1) continue;
        // Anchors at opposite corners with a zero size delta make the rectangle exactly as large
        // as its parent.
        if (rt->anchorMin == glm::vec2(0, 0) && rt->anchorMax == glm::vec2(1, 1) && rt->sizeDelta == glm::vec2(0, 0)) {
            return true;
        }
    }
    return false;
}

void HudPanels::restWorldCameras(bool rest) {
    // Acts only on a change. A second pass with true would store the zeroed masks as if they were
    // the originals, and the cameras could not be restored.
    if (rest == worldResting_) return;
    worldResting_ = rest;
    if (rest) {
        for (platform::Camera* c : platform::Camera::allCameras()) {
            if (!c->targetTexture.empty()) continue;
            // The old settings are stored before they are overwritten. A mask of 0 selects no
            // layer, and the solid colour replaces whatever clearing the camera did before.
            resting_.push_back({platform::Ref<platform::Camera>(c), c->cullingMask, c->clearFlags});
            c->cullingMask = 0;
            c->clearFlags = platform::CameraClear::SolidColor;
        }
        return;
    }
    for (const RestingCamera& r : resting_) {
        // A camera may have been destroyed while it rested, so each reference is checked again.
        if (platform::Camera* c = r.camera.get()) {
            c->cullingMask = r.cullingMask;
            c->clearFlags = r.clearFlags;
        }
    }
    resting_.clear();
}

void HudPanels::closePanel() {
    for (const platform::Ref<platform::GameObject>& p : panels) {
        if (platform::GameObject* o = p.get()) o->setActive(false);
    }
    openedPanel = -1;
}

bool& HudPanels::flag(Marker which) {
    switch (which) {
        case Marker::GUN_BAG: return redGunBag;
        case Marker::PET_BAG: return redPetBag;
        case Marker::ART_BAG: return redArtBag;
        case Marker::BAG_BAG: return redBagBag;
        // TALENT leaves the switch and shares the final return, which also gives the function a
        // result for a value outside the enum.
        case Marker::TALENT: break;
    }
    return redPoint;
}

platform::Ref<platform::GameObject>& HudPanels::markerObject(Marker which) {
    return markerObjects_[static_cast<size_t>(which)];
}

void HudPanels::setMarker(Marker which, bool shown) {
    // The flag is set even if the layout has no picture for it, so marker() still answers
    // correctly.
    flag(which) = shown;
    if (platform::GameObject* o = markerObject(which).get()) o->setActive(shown);
}

bool HudPanels::marker(Marker which) const {
    switch (which) {
        case Marker::GUN_BAG: return redGunBag;
        case Marker::PET_BAG: return redPetBag;
        case Marker::ART_BAG: return redArtBag;
        case Marker::BAG_BAG: return redBagBag;
        case Marker::TALENT: break;
    }
    return redPoint;
}
